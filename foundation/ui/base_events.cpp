/*
 * Runs pending window events, tells whether a key was just pressed, and puts text on the
 * clipboard. Key queries go through one replaceable function kept for the whole process; the
 * default one asks Qt for the modifiers and remembers what it saw, so a query can change the
 * answer to the next.
 */
#include "foundation/ui/base_events.h"

#include "foundation/text/base_module_texts.h"
#include "foundation/truth.h"
#include "platform/event_wait.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSet>

namespace BaseModule {

namespace {

KeyStateSource& keyStateSource() {
    static KeyStateSource source = ModifierKeyState;
    return source;
}

// Left and right codes share one Qt modifier, so 160 and 161 both read as down whichever Shift is
// held.
Qt::KeyboardModifier modifierOf(int virtualKey) {
    switch (virtualKey) {
    case 16: case 160: case 161: return Qt::ShiftModifier;
    case 17: case 162: case 163: return Qt::ControlModifier;
    case 18: case 164: case 165: return Qt::AltModifier;
    default: return Qt::NoModifier;
    }
}

constexpr int kDownAndPressed = 0x8001;

}  // namespace

void DoEventsCount(int n) {
    for (int i = 0; i < n; ++i) EventWait::pumpOnce();
}

void KeyStateSourceSet(KeyStateSource source) {
    keyStateSource() = source ? std::move(source) : KeyStateSource(ModifierKeyState);
}

int ModifierKeyState(int virtualKey) {
    const Qt::KeyboardModifier modifier = modifierOf(virtualKey);
    if (modifier == Qt::NoModifier || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    // The "pressed since the previous query" bit: set on the first query that
    // sees the key down, as callers of the key state expect.
    static QSet<int> downAtLastQuery;
    const bool down = QGuiApplication::queryKeyboardModifiers().testFlag(modifier);
    // The memory is per key code: asking for 16 does not use up the new press of 160.
    const bool wasDown = downAtLastQuery.contains(virtualKey);
    if (down)
        downAtLastQuery.insert(virtualKey);
    else
        downAtLastQuery.remove(virtualKey);
    if (!down) return 0;
    // While Shift is held the first query gives 0x8001 and the next 0x8000, so KeyPressChk is true
    // once per press seen.
    return wasDown ? 0x8000 : kDownAndPressed;
}

int KeyPressChk(int virtualKey) {
    const KeyStateSource& source = keyStateSource();
    if (!source) return kFalse;
    // The mask lets a source answer with a sign-extended 16-bit value: -32767 becomes 0x8001.
    return Truth((source(virtualKey) & 0xFFFF) == kDownAndPressed);
}

void ClipboardTextSet(const QString& text, int format) {
    if (format != Texts::kClipText && format != Texts::kClipOemText && format != Texts::kClipUnicodeText)
        return;
    QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::clipboard()
                                : nullptr;
    if (!clipboard) return;
    clipboard->clear();
    clipboard->setText(text);
}

}  // namespace BaseModule
