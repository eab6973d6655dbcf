/*
 * Answers modal dialogs from the event loop and feeds keys to widgets. OnNextModal has to be
 * called before the code that opens the dialog, since that code blocks in the dialog's own loop,
 * where the timer goes on firing. PressKey and TypeText deliver through sendEvent, so a key is
 * handled before they return.
 */
#include "tests/support/modal_driver.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace kivotest {

void OnNextModal(const std::function<void(QWidget*)>& act, int timeoutMs) {
    auto* timer = new QTimer(qApp);
    const QDeadlineTimer deadline(timeoutMs);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, deadline] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            if (deadline.hasExpired()) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        // Stopped before act runs: act may spin an event loop of its own, and a timer still
        // running would call it again.
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

void PressKey(QWidget* window, int key) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

void TypeText(QWidget* field, const QString& text) {
    field->setFocus();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
    }
}

}  // namespace kivotest
