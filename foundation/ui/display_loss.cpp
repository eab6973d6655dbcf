#include "foundation/ui/display_loss.h"

#include "foundation/ui/xlib_io_errors.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <glib.h>

#include <atomic>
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

// Set once the connection is known broken, from whichever thread met it.
std::atomic<bool> displayGone{false};

// Once the display is gone nothing of the program reaches it any more: an
// event still queued for a window or a widget would start a call to the
// platform (a window's expose or update flushes its picture through the GL
// library's X calls; the pointer's entry or move sets a cursor, which the
// cursor library loads through the X library; a key, a click, the focus or
// an activation raises, restacks and grabs; a widget's own timer redraws or
// shows a tip), and the X library meets the broken connection in the middle
// of its routines: the composer crashed before its memo was saved, the
// viewer on a cursor. They are let go. Painting into a window's own buffer,
// a window's show, hide and close and the program's own timers (no widget's)
// need no event of the display and go on: the end runs on them.
bool ReachesTheDisplay(QEvent::Type type) {
    switch (type) {
    case QEvent::Expose:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TabletMove:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::FocusAboutToChange:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ActivationChange:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::ContextMenu:
    case QEvent::ToolTip:
    case QEvent::WhatsThis:
    case QEvent::Timer: return true;
    default: return false;
    }
}

class NothingReachesALostDisplay : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (displayGone.load(std::memory_order_relaxed) && (watched->isWidgetType() || watched->isWindowType()) &&
            ReachesTheDisplay(event->type()))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

[[noreturn]] void leaveNow() {
    std::fflush(nullptr);
    ::_exit(kExitCode);
}

bool onMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Runs the program's end on the main thread, once, and leaves.
[[noreturn]] void endForLoss() {
    LossWatch& watch = *lossWatch;
    watch.ending = true;
    displayGone = true;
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

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    LossWatch& watch = *lossWatch;
    // The log keeps why the program ends.
    if (watch.previous) watch.previous(type, context, message);
    if (watch.ending || !isLossWarning(type, message)) return;
    displayGone = true;
    // Only the main thread runs the end; another thread's notice takes Qt's way.
    if (!onMainThread()) return;
    endForLoss();
}

// The X library met the broken connection. Its own handler would exit(1)
// right there: before the end, or, when Qt noticed the loss first, in the
// middle of the end, whose window work still calls the X library (the
// composer's memo unsaved). Here the call that met it just fails, and the end
// is started from the main loop: run inside the handler, it painted through
// the X library while the library was still half way through the call that
// met the loss (its request buffer not yet set back), and crashed.
void onXlibLoss() {
    displayGone = true;
    // The end under way goes on.
    if (onMainThread() && lossWatch->ending) return;
    // From any thread, to the main thread's loop; Qt's own look at the
    // connection may get there first, and then this is too late to matter.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            if (lossWatch->ending) return;
            // As Qt's own handler says it: the warning starts the end, or,
            // silenced by the logging rules, the end starts here.
            qWarning("The X11 connection broke: I/O error in the X library");
            endForLoss();
        },
        Qt::QueuedConnection);
}

}  // namespace

void Watch(End end) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || lossWatch) return;
    lossWatch = new LossWatch;
    lossWatch->end = std::move(end);
    app->installNativeEventFilter(lossWatch);
    app->installEventFilter(new NothingReachesALostDisplay);
    lossWatch->previous = qInstallMessageHandler(onMessage);
    CatchXlibIoErrors(onXlibLoss);
}

}  // namespace DisplayLoss
