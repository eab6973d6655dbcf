#include "foundation/ui/windows_in_front.h"

#include "platform/x11_windows.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <utility>
#include <vector>

namespace WindowsInFront {

namespace {

constexpr Qt::WindowFlags kOnTop = Qt::WindowStaysOnTopHint;
// The program whose window stays on top to show new mail (its WM_CLASS).
const QByteArray kPopUpProgram = QByteArrayLiteral("QOR_POPUP");
// What a window waits to have done once the window manager shows it.
const char* const kOnceShown = "kivoOnceShown";
// What a shown window has been asked to have done next.
const char* const kAsked = "kivoFrontAsked";
// Shown in front of the window it was asked from and not chosen since.
const char* const kNotYetChosen = "kivoNotYetChosen";
enum OnceShown { kNothing, kPlaceIfInUse, kPlace, kRaise };

// The widget whose top-level window this is; null for a window of no widget.
QWidget* WidgetOf(QWindow* window) {
    while (window && window->parent()) window = window->parent();
    if (!window) return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window) return widget;
    return nullptr;
}

bool IsPopup(const QWidget* widget) {
    return widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip;
}

// The window a menu, a drop-down list or a tip was opened from; the window
// itself for any other; null when none is known.
QWidget* WindowItBelongsTo(QWidget* widget) {
    while (widget && IsPopup(widget)) {
        if (QWidget* parent = widget->parentWidget()) {
            widget = parent->window();
        } else {
            QWindow* own = widget->windowHandle();
            widget = own ? WidgetOf(own->transientParent()) : nullptr;
        }
    }
    return widget;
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

// In the always-on-top layer by this rule rather than by its own flag.
bool JoinedByRule(const QWidget* widget) {
    const QWindow* window = widget->windowHandle();
    return window && widget->isVisible() && window->flags() & kOnTop && !(widget->windowFlags() & kOnTop);
}

bool KeepsItselfOnTop(const QWidget* widget) {
    const Qt::WindowType type = widget->windowType();
    return (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) && widget->windowFlags() & kOnTop &&
           !(widget->windowFlags() & Qt::X11BypassWindowManagerHint);
}

// The program's own connection to the X display: what it asks of the window
// manager there comes after the layers it set; null without X.
void* OwnDisplay() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? static_cast<void*>(x11->connection()) : nullptr;
}

// Whether a place was asked for since the focus last left the program.
bool placeAsked = false;

// The program's shown top-level windows, as the X server knows them.
std::vector<quint64> OwnWindows() {
    std::vector<quint64> own;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowHandle()) own.push_back(widget->windowHandle()->winId());
    return own;
}

// The window manager puts a window that joins the layer at its top, but a
// window mapped without the focus under the window in use, and raises a
// window clicked to its layer's top, over the windows that keep themselves
// on top (the station's boxes, the pet, the paste target); it takes no
// sibling for a restack. The window is raised to the top of the layer, so
// in front of the new-mail pop-up and of the window it was asked from, and
// those windows are raised again over it. A window that joined as it was
// chosen is placed only while the focus is still on one of the program's
// windows: a place asked for late would otherwise overtake the family's
// choice of another window (the pop-up).
void Place(QWidget* widget, bool onlyIfInUse) {
    QWindow* joined = widget->windowHandle();
    if (!joined || !JoinedByRule(widget)) return;
    void* display = OwnDisplay();
    if (onlyIfInUse && !X11Windows::FocusIsOn(OwnWindows(), display)) return;
    X11Windows::RaiseUnderKeptOnTop(joined->winId(), kPopUpProgram, display);
    placeAsked = true;
}

// The focus left the program for another's window while a place it asked for
// may still be on its way: the family's choice can reach the window manager
// between the look at the focus and the place, which then lays the window
// and the windows kept on top over the window chosen (the pop-up under the
// picker's paste target). The window chosen is raised again, after the
// place. A window of the program hidden or closed gives the focus away
// without a choice: the window the manager gives it to stays where it is.
void KeepTheChoiceInFront(QWidget* leftWindow) {
    if (!std::exchange(placeAsked, false) || !leftWindow || !leftWindow->isVisible() || leftWindow->isMinimized())
        return;
    X11Windows::RaiseChosenElsewhere(OwnWindows(), kPopUpProgram, OwnDisplay());
}

// A place asked for before the window manager shows the window is lost: it
// is asked once the window is shown (exposed). Asked again before it is
// done, it is done once.
void OnceShownDo(QWidget* widget, OnceShown what) {
    QWindow* window = widget->windowHandle();
    if (window && window->isExposed()) {
        if (widget->property(kAsked).toInt() != kNothing) {
            if (what == kPlace) widget->setProperty(kAsked, int(kPlace));
            return;
        }
        widget->setProperty(kAsked, int(what));
        QTimer::singleShot(0, widget, [widget] {
            const int what = widget->property(kAsked).toInt();
            widget->setProperty(kAsked, int(kNothing));
            if (what == kRaise) widget->raise();
            else if (what != kNothing) Place(widget, what == kPlaceIfInUse);
        });
        return;
    }
    const int waiting = widget->property(kOnceShown).toInt();
    // An unconditional place is never weakened to a conditional one.
    if (!(waiting == kPlace && what == kPlaceIfInUse)) widget->setProperty(kOnceShown, int(what));
}

void DoWhatWaits(QWidget* widget) {
    const int what = widget->property(kOnceShown).toInt();
    if (what == kNothing) return;
    widget->setProperty(kOnceShown, int(kNothing));
    OnceShownDo(widget, static_cast<OnceShown>(what));
}

// The layer is set on the native window alone, which tells the window
// manager at once (a shown window is neither hidden nor made again; one not
// yet shown is shown in it); the widget's own flags keep what the program
// asked for, so a window on top by this rule is told from one on top by its
// own flag. A window already in the layer is placed again only when asked
// for (`place`).
void Join(QWidget* widget, OnceShown place) {
    QWindow* window = widget->windowHandle();
    if (!window || !Takes(widget)) return;
    if (window->flags() & kOnTop) {
        if (place == kPlace) OnceShownDo(widget, place);
        return;
    }
    X11Windows::MarkInFront(window->winId(), true, OwnDisplay());
    window->setFlags(window->flags() | kOnTop);
    OnceShownDo(widget, place);
}

void Leave(QWidget* widget) {
    QWindow* window = widget->windowHandle();
    if (!window || widget->windowFlags() & kOnTop || !(window->flags() & kOnTop)) return;
    window->setFlags(window->flags() & ~kOnTop);
    X11Windows::MarkInFront(window->winId(), false, OwnDisplay());
}

// A window is chosen as its focus events reach it, before its widgets hear
// of their activation: it is in front by the time they act on it. A window
// shown while one of the program's windows is in use was asked for from it
// and is shown in front at once, as is a modal dialog. The others leave
// once the choice is made, the window a modal dialog holds too: the pop-up
// that new mail brings forward stands below the dialog the family answers,
// and the window manager keeps a dialog's window with it in its layer. A
// menu, a drop-down list or a tip belongs to its window.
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
                if (QWidget* widget = WidgetOf(static_cast<QWindow*>(watched))) Join(widget, kPlaceIfInUse);
            break;
        case QEvent::Expose:
            if (watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed())
                if (QWidget* widget = WidgetOf(static_cast<QWindow*>(watched))) DoWhatWaits(widget);
            break;
        case QEvent::MouseButtonPress:
            // The window manager raises a window clicked to its layer's top,
            // over the windows on top by their own flag: one in the layer by
            // this rule is placed again.
            if (watched->isWidgetType() && event->spontaneous()) {
                QWidget* window = static_cast<QWidget*>(watched)->window();
                if (JoinedByRule(window)) OnceShownDo(window, kPlaceIfInUse);
            }
            break;
        case QEvent::Show:
        case QEvent::Hide:
            if (watched->isWidgetType()) {
                auto* widget = static_cast<QWidget*>(watched);
                if (!widget->isWindow()) break;
                if (event->type() == QEvent::Hide) {
                    widget->setProperty(kOnceShown, int(kNothing));
                    widget->setProperty(kAsked, int(kNothing));
                    widget->setProperty(kNotYetChosen, false);
                    Leave(widget);
                } else if (KeepsItselfOnTop(widget)) {
                    // Shown without the focus, it is stacked below the
                    // window in use; raised once shown, it is above it.
                    OnceShownDo(widget, kRaise);
                } else if (widget->isModal() || AskedFromWindowInUse(widget)) {
                    // The show event comes before the window is mapped: it
                    // is mapped in front.
                    widget->setProperty(kNotYetChosen, true);
                    Join(widget, kPlace);
                }
            }
            break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // One of the program's other windows is in use: it stands in the
    // layer by this rule (the focus itself may be on its way back from a
    // menu that closed).
    static bool AskedFromWindowInUse(const QWidget* widget) {
        for (QWidget* other : QApplication::topLevelWidgets())
            if (other != widget && JoinedByRule(other)) return true;
        return false;
    }

    // A window asked for stays in front of the program's window in use
    // until it is chosen once: the focus may go back to the window it was
    // asked from before the window manager gives it the focus (a menu that
    // closes, a click that came as it was shown), and the window asked for
    // would fall behind it. Another program chosen ends that.
    void chosen(QWindow* now) {
        QWidget* chosenWidget = WidgetOf(now);
        QWidget* inUse = WindowItBelongsTo(chosenWidget);
        // A menu of no window the program knows changes nothing.
        if (chosenWidget && !inUse) return;
        if (inUse) inUse->setProperty(kNotYetChosen, false);
        const QPointer<QWidget> left = std::exchange(lastInUse_, inUse);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget == inUse) continue;
            if (inUse && widget->isVisible() && widget->property(kNotYetChosen).toBool()) {
                Join(widget, kPlace);
                continue;
            }
            widget->setProperty(kNotYetChosen, false);
            Leave(widget);
        }
        if (!now) KeepTheChoiceInFront(left);
    }

    // The window in use when the focus last moved.
    QPointer<QWidget> lastInUse_;
};

// The window manager raises a window clicked anywhere, its title too, to
// its layer's top, over the windows that keep themselves on top: when it
// restacks, the program's window in use that stands over one of them is
// placed again.
class RestackWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || checkAsked_ || !X11Windows::IsRestack(message, OwnDisplay()))
            return false;
        checkAsked_ = true;
        QTimer::singleShot(0, qApp, [this] {
            checkAsked_ = false;
            QWidget* inUse = WindowItBelongsTo(WidgetOf(QGuiApplication::focusWindow()));
            if (inUse && JoinedByRule(inUse) && inUse->windowHandle()->isExposed() &&
                X11Windows::KeptOnTopBelow(inUse->windowHandle()->winId(), kPopUpProgram, OwnDisplay()))
                OnceShownDo(inUse, kPlaceIfInUse);
        });
        return false;
    }

private:
    bool checkAsked_ = false;
};

}  // namespace

void Install() {
    static QObject* installed = nullptr;
    if (!qApp || installed) return;
    installed = new FrontRule(qApp);
    qApp->installEventFilter(installed);
    if (OwnDisplay()) qApp->installNativeEventFilter(new RestackWatch);
}

void Bring(QWidget* window) {
    if (!window) return;
    Join(window, kPlace);
    window->raise();
    window->activateWindow();
}

}  // namespace WindowsInFront
