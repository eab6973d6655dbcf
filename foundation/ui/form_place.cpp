#include "foundation/ui/form_place.h"

#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace BaseModule {
namespace {

constexpr qint64 kEdgeTwips = 300;
constexpr qint64 kCascadeLeftTwips = 400;
constexpr qint64 kCascadeTopTwips = 300;
// The offsets were 16-bit values: 81 × 400 is the last step that fits.
constexpr int kCascadeMax = 81;

constexpr int kStateNormal = 0;
constexpr int kStateMinimised = 1;
constexpr int kStateMaximised = 2;

WorkAreaSource& workAreaSource() {
    static WorkAreaSource source;
    return source;
}


int stateOf(const QWidget* form) {
    if (form->windowState() & Qt::WindowMinimized) return kStateMinimised;
    if (form->windowState() & Qt::WindowMaximized) return kStateMaximised;
    return kStateNormal;
}

void setState(QWidget* form, qint64 state) {
    Qt::WindowStates flags = form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == kStateMinimised) flags |= Qt::WindowMinimized;
    if (state == kStateMaximised) flags |= Qt::WindowMaximized;
    form->setWindowState(flags);
}

qint64 stored(const QString& application, const QString& section, const QString& key, qint64 present) {
    return SettingsStore::GetNumberSetting(application, section, key, present);
}

int toPixels(qint64 twips) { return static_cast<int>(twips / kTwipsPerPixel); }

}  // namespace

void SetWorkAreaSource(WorkAreaSource source) { workAreaSource() = std::move(source); }

QRect WorkArea(const QWidget* form) {
    if (workAreaSource()) return workAreaSource()(form);
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QString FormSectionName(const QWidget* form) {
    return form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className())
                                        : form->objectName();
}

void FormPlaceLoad(QWidget* form, int withSize, int cascadeNo) {
    FormPlaceLoadIn(SettingsNames::kAppOstrel, form, withSize, cascadeNo);
}

void FormPlaceSave(QWidget* form) { FormPlaceSaveIn(SettingsNames::kAppOstrel, form); }

void FormPlaceLoadIn(const QString& application, QWidget* form, int withSize, int cascadeNo) {
    if (!form) return;
    using namespace SettingsNames;
    const QString section = FormSectionName(form);
    if (stateOf(form) == kStateNormal) {
        const QRect area = WorkArea(form);
        const qint64 cascade = qBound(0, cascadeNo, kCascadeMax);
        const qint64 left =
            stored(application, section, kKeyLeft, form->x() * kTwipsPerPixel) + cascade * kCascadeLeftTwips;
        const qint64 top =
            stored(application, section, kKeyTop, form->y() * kTwipsPerPixel) + cascade * kCascadeTopTwips;
        QPoint place = form->pos();
        // Each coordinate on its own: a place off the present screen keeps the
        // designed one, so the window stays visible.
        if (kTwipsPerPixel * area.left() + kEdgeTwips < left &&
            left < kTwipsPerPixel * (area.left() + area.width()) - kEdgeTwips)
            place.setX(toPixels(left));
        if (kTwipsPerPixel * area.top() + kEdgeTwips < top &&
            top < kTwipsPerPixel * (area.top() + area.height()) - kEdgeTwips)
            place.setY(toPixels(top));
        form->move(place);
        if (withSize == 1) {
            const qint64 width = stored(application, section, kKeyWidth, form->width() * kTwipsPerPixel);
            const qint64 height = stored(application, section, kKeyHeight, form->height() * kTwipsPerPixel);
            form->resize(toPixels(width), toPixels(height));
        }
    }
    const qint64 state = stored(application, section, kKeyWindowState, kStateNormal);
    setState(form, state >= kStateNormal && state <= kStateMaximised ? state : kStateNormal);
}

void FormPlaceSaveIn(const QString& application, QWidget* form) {
    if (!form) return;
    using namespace SettingsNames;
    const QString section = FormSectionName(form);
    const int state = stateOf(form);
    SettingsStore::SaveNumberSetting(application, section, kKeyWindowState, state);
    if (state != kStateNormal) return;
    SettingsStore::SaveNumberSetting(application, section, kKeyLeft, form->x() * kTwipsPerPixel);
    SettingsStore::SaveNumberSetting(application, section, kKeyTop, form->y() * kTwipsPerPixel);
    SettingsStore::SaveNumberSetting(application, section, kKeyWidth, form->width() * kTwipsPerPixel);
    SettingsStore::SaveNumberSetting(application, section, kKeyHeight, form->height() * kTwipsPerPixel);
}

}  // namespace BaseModule
