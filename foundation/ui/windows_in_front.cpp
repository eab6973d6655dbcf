#include "foundation/ui/windows_in_front.h"

#include "platform/x11_windows.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace WindowsInFront {

namespace {

constexpr Qt::WindowFlags kOnTop = Qt::WindowStaysOnTopHint;
// The program whose window stays on top to show new mail (its WM_CLASS).
const QByteArray kPopUpProgram = QByteArrayLiteral("QOR_POPUP");

// The widget whose top-level window this is; null for a window of no widget.
QWidget* WidgetOf(QWindow* window) {
    while (window && window->parent()) window = window->parent();
    if (!window) return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window) return widget;
    return nullptr;
}

// Windows and dialogs the window manager takes and stacks by the flags the
// program gave them; one that asked to stay on top or at the bottom keeps
// its own layer.
bool Takes(const QWidget* widget) {
    const Qt::WindowType type = widget->windowType();
    if (type != Qt::Window && type != Qt::Dialog) return false;
    return !(widget->windowFlags() &
             (Qt::WindowStaysOnTopHint | Qt::WindowStaysOnBottomHint | Qt::X11BypassWindowManagerHint));
}

// The layer is set on the native window alone, which tells the window
// manager at once (a shown window is neither hidden nor made again); the
// widget's own flags keep what the program asked for, so a window on top
// by this rule is told from one on top by its own flag. In that layer it
// stands just above the new-mail pop-up, else at the layer's bottom: the
// windows on top by their own flag (the station's boxes, the pet) stay in
// front of it. The program sends the layer change as it next flushes, so
// the place is asked for a moment later.
void Join(QWidget* widget) {
    QWindow* window = widget->windowHandle();
    if (!window || !Takes(widget) || window->flags() & kOnTop) return;
    window->setFlags(window->flags() | kOnTop);
    QTimer::singleShot(0, widget, [widget] {
        QWindow* joined = widget->windowHandle();
        if (!joined || !widget->isVisible() || !(joined->flags() & kOnTop)) return;
        const quint64 popUp = X11Windows::KeptOnTopWindowOf(kPopUpProgram);
        if (popUp == 0 || !X11Windows::StackAbove(joined->winId(), popUp)) joined->lower();
    });
}

void Leave(QWidget* widget) {
    QWindow* window = widget->windowHandle();
    if (!window || widget->windowFlags() & kOnTop || !(window->flags() & kOnTop)) return;
    window->setFlags(window->flags() & ~kOnTop);
}

bool KeepsItselfOnTop(const QWidget* widget) {
    const Qt::WindowType type = widget->windowType();
    return (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) && widget->windowFlags() & kOnTop &&
           !(widget->windowFlags() & Qt::X11BypassWindowManagerHint);
}

// A window on top by its own flag that shows up by itself (a box of another
// program, the pet) is mapped without the focus, which the window manager
// stacks below the window in use, in front by this rule: raised once it is
// mapped, it is above it.
void RaiseOnceMapped(QWidget* widget) {
    QTimer::singleShot(0, widget, [widget] {
        if (widget->isVisible()) widget->raise();
    });
}

// A window is chosen as its focus events reach it, before its widgets hear
// of their activation: it is in front by the time they act on it. The
// others leave once the choice is made (another program's window, or one
// of this program's own but a modal dialog, which stands in front of the
// window it asks for).
class FrontRule : public QObject {
public:
    explicit FrontRule(QObject* parent) : QObject(parent) {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &FrontRule::chosen);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (watched->isWindowType())
                if (QWidget* widget = WidgetOf(static_cast<QWindow*>(watched))) Join(widget);
            break;
        case QEvent::Show:
        case QEvent::Hide:
            if (watched->isWidgetType()) {
                auto* widget = static_cast<QWidget*>(watched);
                if (!widget->isWindow()) break;
                if (event->type() == QEvent::Hide) Leave(widget);
                else if (KeepsItselfOnTop(widget)) RaiseOnceMapped(widget);
                // A dialog's show event comes before it is mapped: it is
                // mapped in front.
                else if (widget->isModal()) Join(widget);
            }
            break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void chosen(QWindow* now) {
        QWidget* inUse = WidgetOf(now);
        if (inUse && inUse->isModal()) return;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget != inUse) Leave(widget);
    }
};

}  // namespace

void Install() {
    static QObject* installed = nullptr;
    if (!qApp || installed) return;
    installed = new FrontRule(qApp);
    qApp->installEventFilter(installed);
}

void Bring(QWidget* window) {
    if (!window) return;
    Join(window);
    window->raise();
    window->activateWindow();
}

}  // namespace WindowsInFront
