/*
 * Pumps window events, fills the clipboard and tests keys through one shared source, which is
 * empty, and so gives kFalse, until KeyStateSourceSet fills it.
 */
#include "foundation/base_events.h"

#include "foundation/base_module_texts.h"
#include "foundation/truth.h"
#include "platform/event_wait.h"

#include <QClipboard>
#include <QGuiApplication>

namespace BaseModule {

namespace {

KeyStateSource& keyStateSource() {
    static KeyStateSource source;
    return source;
}

constexpr int kDownAndPressed = 0x8001;

}  // namespace

void DoEventsCount(int n) {
    for (int i = 0; i < n; ++i) EventWait::pumpOnce();
}

void KeyStateSourceSet(KeyStateSource source) { keyStateSource() = std::move(source); }

int KeyPressChk(int virtualKey) {
    const KeyStateSource& source = keyStateSource();
    if (!source) return kFalse;
    // Both bits must be set: 0x8001 passes, 0x8000 (held since an earlier query) does not. The
    // mask drops sign bits above the 16-bit state.
    return Truth((source(virtualKey) & 0xFFFF) == kDownAndPressed);
}

void ClipboardTextSet(const QString& text, int format) {
    if (format != Texts::kClipText && format != Texts::kClipOemText && format != Texts::kClipUnicodeText)
        return;
    // QGuiApplication::clipboard() needs a GUI application; without one the call changes nothing.
    QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::clipboard()
                                : nullptr;
    if (!clipboard) return;
    clipboard->clear();
    clipboard->setText(text);
}

}  // namespace BaseModule
