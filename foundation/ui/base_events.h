// Pumping of window events, the state of a key, and the clipboard.
#pragma once

#include <QString>

#include <functional>

namespace BaseModule {

// Processes the pending window events n times; nothing when n <= 0.
void DoEventsCount(int n);

// The asynchronous state of a key as a 16-bit value: 0x8000 down now, 0x0001
// pressed since the previous query. Linux has no global key state for every
// key, so the state comes from a source that can be set. The default source
// knows the modifier keys (Shift 16, Ctrl 17, Alt 18 and their left/right
// forms 160-165) from the display server and answers 0 for any other key.
using KeyStateSource = std::function<int(int virtualKey)>;
// An empty source brings the default back.
void KeyStateSourceSet(KeyStateSource source);

// The default source described above.
int ModifierKeyState(int virtualKey);

// True only when the key is down now and went down since the previous query.
int KeyPressChk(int virtualKey);

// Replaces the clipboard's content with text. Only the text formats (1 text,
// 7 OEM text, 13 Unicode text) are taken; any other format changes nothing.
void ClipboardTextSet(const QString& text, int format = 1);

}  // namespace BaseModule
