#include "face/ui/face_paste.h"

#include "platform/event_wait.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>

#include <memory>

namespace {

// The face on the clipboard, telling when another program has read it: the
// paste waits for that before the clipboard is given back.
class WatchedText : public QMimeData {
public:
    explicit WatchedText(std::shared_ptr<bool> taken) : taken_(std::move(taken)) {}

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        *taken_ = true;
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    std::shared_ptr<bool> taken_;
};

}  // namespace

FacePaste::FacePaste() = default;

bool FacePaste::FacePasteExe(bool restore, const QString& face, QWidget* target) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString kept = restore ? clipboard->text() : QString();
    auto taken = std::make_shared<bool>(false);
    // The face goes on as a text the paste can watch being read.
    auto* data = new WatchedText(taken);
    data->setText(restore ? face : clipboard->text());
    clipboard->setMimeData(data);

    bool pasted = false;
    if (available() && target) {
        const quint64 under = x11_.windowUnder(target->winId());
        if (under != 0) {
            // Without a window under the target the keys go wherever the focus is.
            x11_.bringToFront(under);
        }
        if (x11_.sendCtrlV()) {
            pasted = EventWait::until([&] { return *taken; }, takeTimeoutMs_);
            // The rest of a large transfer is served from the event loop.
            EventWait::pumpFor(50);
        }
    }
    if (restore && available()) clipboard->setText(kept);
    return pasted;
}
