// Small window routines shared by the forms: bringing a window to the front,
// the refresh key to the mailbox window, and starting a dialog in a mode.
#pragma once

class QWidget;

namespace AllDEF {

// Restores, shows, brings forward (in front of the windows kept on top,
// WindowsInFront::Bring) and focuses the window; nothing for null.
void WindowFrontSet(QWidget* window);

// The mailbox window registers itself while it is loaded (null when it
// closes); RefreshKeySend sends it an F5 key-down then, and nothing otherwise.
void MailboxWindowSet(QWidget* window);
void RefreshKeySend();

// Sets the tag (property "tag") of the form's hidden button "Start_Com" to
// mode and presses it; the form's handler starts in that mode. False when
// the form has no such button.
bool StartComExec(QWidget* form, int mode);

}  // namespace AllDEF
