// Pumping of window events, the state of a key, and the clipboard.
#pragma once

#include <QString>

#include <functional>

namespace BaseModule {

// Processes the pending window events n times; nothing when n <= 0.
void DoEventsCount(int n);

// The asynchronous state of a key as a 16-bit value: 0x8000 down now, 0x0001
// pressed since the previous query. Linux has no global key state without a
// display server, so the state comes from a source that can be set; the
// default source answers 0 (no key down).
using KeyStateSource = std::function<int(int virtualKey)>;
void KeyStateSourceSet(KeyStateSource source);

// True only when the key is down now and went down since the previous query.
int KeyPressChk(int virtualKey);

// Replaces the clipboard's content with text. Only the text formats (1 text,
// 7 OEM text, 13 Unicode text) are taken; any other format changes nothing.
void ClipboardTextSet(const QString& text, int format = 1);

}  // namespace BaseModule
