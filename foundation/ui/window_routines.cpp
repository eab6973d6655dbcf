/*
 * Acts on windows and forms as plain widgets, through window state, posted events and properties.
 * The mailbox window is remembered in a guarded pointer, which turns null by itself if the window
 * is destroyed.
 */
#include "foundation/ui/window_routines.h"

#include "foundation/ui/windows_in_front.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> g_mailboxWindow;
}

namespace AllDEF {

void WindowFrontSet(QWidget* window) {
    if (!window) return;
    // Only the minimized bit is cleared, so a maximized window comes back maximized.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    WindowsInFront::Bring(window);
    window->setFocus();
}

void MailboxWindowSet(QWidget* window) { g_mailboxWindow = window; }

void RefreshKeySend() {
    if (!g_mailboxWindow) return;
    // The event queue takes ownership of a posted event and deletes it after delivery, so it must
    // be allocated with new.
    QCoreApplication::postEvent(g_mailboxWindow, new QKeyEvent(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier));
}

bool StartComExec(QWidget* form, int mode) {
    if (!form) return false;
    auto* button = form->findChild<QAbstractButton*>(QStringLiteral("Start_Com"));
    if (!button) return false;
    // click() runs directly connected handlers before it returns, so the tag must be set first.
    button->setProperty("tag", mode);
    button->click();
    return true;
}

}  // namespace AllDEF
