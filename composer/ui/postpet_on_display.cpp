#include "composer/ui/postpet_on_display.h"

#include "companion/composer_builds.h"
#include "platform/event_wait.h"
#include "platform/x11_clipboard_offer.h"
#include "platform/x11_front_window.h"
#include "platform/x11_keys.h"
#include "platform/x11_windows.h"

#include <QApplication>
#include <QClipboard>
#include <QSet>
#include <QWidget>

#include <memory>

namespace PostPetOnTheDisplay {

namespace {

// How long PostPet's windows may take to come to the front, and how long a
// paste may take to fetch its text.
constexpr int kFrontWaitMs = 5000;
constexpr int kPasteWaitMs = 5000;
constexpr int kClipboardTries = 101;

// The composer's own windows on the display.
QSet<quint64> OwnWindows() {
    QSet<quint64> own;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->internalWinId()) own.insert(quint64(w->internalWinId()));
    return own;
}

}  // namespace

PostPetHandOver::Links Links() {
    PostPetHandOver::Links links;
    links.findWindow = [] {
        X11Windows::WindowList list = X11Windows::ListWindows();
        const QSet<quint64> own = OwnWindows();
        std::erase_if(list.windows, [&](const X11Windows::TopWindow& w) { return own.contains(w.handle); });
        return ComposerBuilds::WindowTitleFind(list, 0, PostPetHandOver::kWindowTitle);
    };
    links.focusWindow = [](quint64 window) {
        if (!X11Windows::ActivateWindow(window)) return false;
        X11FrontWindow front;
        return EventWait::until([&] { return front.active() == window; }, kFrontWaitMs);
    };
    links.waitOtherFront = [](quint64 window) {
        X11FrontWindow front;
        EventWait::until(
            [&] {
                const quint64 active = front.active();
                return active != 0 && active != window;
            },
            kFrontWaitMs);
    };
    // The offer's connection is made for the first paste.
    auto offer = std::make_shared<std::unique_ptr<X11ClipboardOffer>>();
    links.offer = [offer](const QString& text) {
        if (!*offer) *offer = std::make_unique<X11ClipboardOffer>();
        return (*offer)->offer(text);
    };
    links.waitTaken = [offer] { return *offer && (*offer)->waitTaken(kPasteWaitMs); };
    links.waitCut = [offer] { return *offer && (*offer)->waitLost(kPasteWaitMs); };
    links.clipboardSet = [offer](const QString& text) {
        // The offer gives the clipboard up, and the toolkit learns the
        // server's time through one of our windows, so its claim counts.
        if (*offer) {
            const QSet<quint64> own = OwnWindows();
            (*offer)->withdraw(own.isEmpty() ? 0 : *own.cbegin());
            EventWait::pumpFor(50);
        }
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(text);
        for (int i = 0; i < kClipboardTries && clipboard->text() != text; ++i) EventWait::pumpOnce();
    };
    links.type = [](const QList<X11Keys::Stroke>& keys) { return X11Keys::Type(keys); };
    return links;
}

}  // namespace PostPetOnTheDisplay
