#include "foundation/ui/window_routines.h"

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
    const Qt::WindowFlags flags = window->windowFlags();
    window->setWindowFlags(flags | Qt::WindowStaysOnTopHint);
    QCoreApplication::processEvents();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    QCoreApplication::processEvents();
    window->setWindowFlags(flags & ~Qt::WindowStaysOnTopHint);
    window->show();
    QCoreApplication::processEvents();
    window->raise();
    window->activateWindow();
    window->setFocus();
}

void MailboxWindowSet(QWidget* window) { g_mailboxWindow = window; }

void RefreshKeySend() {
    if (!g_mailboxWindow) return;
    QCoreApplication::postEvent(g_mailboxWindow, new QKeyEvent(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier));
}

bool StartComExec(QWidget* form, int mode) {
    if (!form) return false;
    auto* button = form->findChild<QAbstractButton*>(QStringLiteral("Start_Com"));
    if (!button) return false;
    button->setProperty("tag", mode);
    button->click();
    return true;
}

}  // namespace AllDEF
