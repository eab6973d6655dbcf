// Answers the dialogs a test opens: the code under test shows a modal box and
// waits in it, so the answer has to come from a timer of the event loop.
#pragma once

#include <functional>

class QString;
class QWidget;

namespace kivotest {

// When the next modal widget shows, act on it (once). Gives up after
// timeoutMs without a modal widget.
void OnNextModal(const std::function<void(QWidget*)>& act, int timeoutMs = 10000);

// Sends a key press (and release) to the widget that has the focus in window,
// or to window itself.
void PressKey(QWidget* window, int key);

// Gives field the focus and sends it one key press per character, carrying
// the character, as a user types it.
void TypeText(QWidget* field, const QString& text);

}  // namespace kivotest
