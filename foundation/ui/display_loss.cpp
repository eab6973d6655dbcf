#include "foundation/ui/display_loss.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <glib.h>

#include <cstdio>
#include <unistd.h>

namespace DisplayLoss {

namespace {

// What Qt says when the connection broke, from its own look at the
// connection and from the X library's error handler; both exit right after.
bool isLossWarning(QtMsgType type, const QString& message) {
    return type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"));
}

// Finds the main loop's source of the display's events: the first event of
// the display is handled while that source is being dispatched.
class LossWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void*, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        if (GSource* current = g_main_current_source()) {
            displaySource = g_source_ref(current);
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
        return false;
    }

    GSource* displaySource = nullptr;
    End end;
    QtMessageHandler previous = nullptr;
    bool ending = false;
};

// Kept to the process's end: the loss may come at any moment of the run.
LossWatch* lossWatch = nullptr;

[[noreturn]] void leaveNow() {
    std::fflush(nullptr);
    ::_exit(kExitCode);
}

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    LossWatch& watch = *lossWatch;
    // The log keeps why the program ends.
    if (watch.previous) watch.previous(type, context, message);
    if (watch.ending || !isLossWarning(type, message)) return;
    // Only the main thread runs the end; another thread's notice takes Qt's way.
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    watch.ending = true;
    // Without its own source (an event loop other than GLib's) the display's
    // events cannot be parted from the loops: the first loop the end ran
    // would meet the loss again and Qt's exit with it, half way through.
    if (!watch.displaySource || g_source_is_destroyed(watch.displaySource)) leaveNow();
    g_source_destroy(watch.displaySource);
    if (watch.end && watch.end()) {
        QEventLoop untilQuit;
        QTimer::singleShot(kEndLimitMs, &untilQuit, &QEventLoop::quit);
        untilQuit.exec();
    }
    leaveNow();
}

}  // namespace

void Watch(End end) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || lossWatch) return;
    lossWatch = new LossWatch;
    lossWatch->end = std::move(end);
    app->installNativeEventFilter(lossWatch);
    lossWatch->previous = qInstallMessageHandler(onMessage);
}

}  // namespace DisplayLoss
