/*
 * Carries window geometry between Qt, in pixels, and the settings store, in twips. Saving writes
 * the state and, for a normal window, its place and size; loading reads the place first, checks it
 * against the work area, and applies the state after it. Windows without a stored place can
 * instead be put beside an opener by pure rectangle arithmetic, which shares one clamping function
 * with the final placing. The replaceable work area source is the one piece of state kept here.
 */
#include "foundation/ui/form_place.h"

#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "platform/x11_front_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <limits>

namespace BaseModule {
namespace {

constexpr qint64 kEdgeTwips = 300;
constexpr qint64 kCascadeLeftTwips = 400;
constexpr qint64 kCascadeTopTwips = 300;
// The offsets were 16-bit values: 81 × 400 is the last step that fits.
constexpr int kCascadeMax = 81;

// These numbers go into the settings, so changing them would misread stored states; storedState
// also relies on their running without a gap from normal to maximised.
constexpr int kStateNormal = 0;
constexpr int kStateMinimised = 1;
constexpr int kStateMaximised = 2;

// A static inside the function is built at the first call, so a source can be set whatever the
// order in which static objects start.
WorkAreaSource& workAreaSource() {
    static WorkAreaSource source;
    return source;
}

// Minimised is tested first: a window that carries both flags counts as minimised.
int stateOf(const QWidget* form) {
    if (form->windowState() & Qt::WindowMinimized) return kStateMinimised;
    if (form->windowState() & Qt::WindowMaximized) return kStateMaximised;
    return kStateNormal;
}

// Both flags are cleared before one is set, so normal needs no branch; other flags, such as full
// screen, stay.
void setState(QWidget* form, qint64 state) {
    Qt::WindowStates flags = form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == kStateMinimised) flags |= Qt::WindowMinimized;
    if (state == kStateMaximised) flags |= Qt::WindowMaximized;
    form->setWindowState(flags);
}

qint64 stored(const QString& application, const QString& section, const QString& key, qint64 present) {
    return SettingsStore::GetNumberSetting(application, section, key, present);
}

// The division drops the part of a pixel: 2300 twips give 153 pixels.
int toPixels(qint64 twips) { return static_cast<int>(twips / kTwipsPerPixel); }

// Passed as the fallback value to tell a missing entry from a stored one; no real place in twips
// comes near it.
constexpr qint64 kNotStored = std::numeric_limits<qint64>::min();

// The frame of the window active on the display; empty without one.
QRect activeWindowFrame() {
    X11FrontWindow display;
    if (!display.connected()) return {};
    const quint64 active = display.active();
    return active ? display.frameRect(active).value_or(QRect()) : QRect();
}

// A stored number outside 0 to 2 counts as normal.
qint64 storedState(const QString& application, const QString& section) {
    const qint64 state = stored(application, section, SettingsNames::kKeyWindowState, kStateNormal);
    return state >= kStateNormal && state <= kStateMaximised ? state : kStateNormal;
}

// The place (and with withSize 1 the size) a window had when it closed, each
// coordinate kept only where it lies on the present work area.
void placeFromStore(const QString& application, QWidget* form, int withSize, int cascadeNo) {
    using namespace SettingsNames;
    const QString section = FormSectionName(form);
    // A minimised or maximised form is not moved or resized, so this has to run before a stored
    // state is applied.
    if (stateOf(form) != kStateNormal) return;
    const QRect area = WorkArea(form);
    const qint64 cascade = qBound(0, cascadeNo, kCascadeMax);
    // The form's present place is the fallback, so without an entry the twips turn back into the
    // same pixels. A stored 1500 with cascade 2 gives 1500 + 800 = 2300 twips.
    const qint64 left = stored(application, section, kKeyLeft, form->x() * kTwipsPerPixel) + cascade * kCascadeLeftTwips;
    const qint64 top = stored(application, section, kKeyTop, form->y() * kTwipsPerPixel) + cascade * kCascadeTopTwips;
    QPoint place = form->pos();
    // Each coordinate on its own: a place off the present screen keeps the
    // designed one, so the window stays visible.
    if (kTwipsPerPixel * area.left() + kEdgeTwips < left &&
        left < kTwipsPerPixel * (area.left() + area.width()) - kEdgeTwips)
        place.setX(toPixels(left));
    // Both bounds are exclusive: a work area from 0 with height 1080 takes tops from 301 to 15899
    // twips. Just the corner is tested, so the window's far edges may still lie outside.
    if (kTwipsPerPixel * area.top() + kEdgeTwips < top && top < kTwipsPerPixel * (area.top() + area.height()) - kEdgeTwips)
        place.setY(toPixels(top));
    form->move(place);
    if (withSize == 1) {
        const qint64 width = stored(application, section, kKeyWidth, form->width() * kTwipsPerPixel);
        const qint64 height = stored(application, section, kKeyHeight, form->height() * kTwipsPerPixel);
        form->resize(toPixels(width), toPixels(height));
    }
}

}  // namespace

void SetWorkAreaSource(WorkAreaSource source) { workAreaSource() = std::move(source); }

QRect WorkArea(const QWidget* form) {
    if (workAreaSource()) return workAreaSource()(form);
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Forms of one class without object names share one section, and so one stored place. The class
// name comes from the meta-object: a class without Q_OBJECT gives its base's name.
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
    placeFromStore(application, form, withSize, cascadeNo);
    setState(form, storedState(application, FormSectionName(form)));
}

void FormPlaceSaveIn(const QString& application, QWidget* form) {
    if (!form) return;
    using namespace SettingsNames;
    const QString section = FormSectionName(form);
    const int state = stateOf(form);
    SettingsStore::SaveNumberSetting(application, section, kKeyWindowState, state);
    // Leaving here keeps the last normal place and size in the store, instead of overwriting them
    // with those of a maximised or minimised window.
    if (state != kStateNormal) return;
    // x() and y() include the frame while width() and height() do not; loading uses move() and
    // resize(), which count the same way.
    SettingsStore::SaveNumberSetting(application, section, kKeyLeft, form->x() * kTwipsPerPixel);
    SettingsStore::SaveNumberSetting(application, section, kKeyTop, form->y() * kTwipsPerPixel);
    SettingsStore::SaveNumberSetting(application, section, kKeyWidth, form->width() * kTwipsPerPixel);
    SettingsStore::SaveNumberSetting(application, section, kKeyHeight, form->height() * kTwipsPerPixel);
}

QPoint PlaceInside(const QPoint& place, const QSize& frame, const QRect& work) {
    if (work.isEmpty()) return place;
    // right() is the last pixel inside, hence the + 1: in a work area 1920 wide from 0, a frame
    // 400 wide asked for at 1900 goes to 1520. The outer qMax lets the left edge win for a frame
    // that is too wide.
    const int x = qMax(work.left(), qMin(place.x(), work.right() + 1 - frame.width()));
    const int y = qMax(work.top(), qMin(place.y(), work.bottom() + 1 - frame.height()));
    return {x, y};
}

// For example, with a work area of 1920 × 1080, an opener 800 × 600 at (100, 100) and a frame of
// 1200 × 400, no side has room. Pulled inside, the right place covers 180 × 400 = 72000 pixels of
// the opener, the one below 800 × 20 = 16000, and left and above cover more, so the result is
// (100, 680).
QPoint PlaceBeside(const QSize& frame, const QRect& opener, const QRect& work) {
    if (!opener.isEmpty()) {
        const QPoint candidates[] = {
            {opener.right() + 1, opener.top()},
            {opener.left() - frame.width(), opener.top()},
            {opener.left(), opener.bottom() + 1},
            {opener.left(), opener.top() - frame.height()},
        };
        // Along the opener's edge it may slide to stay on the screen; where
        // no side has room, the side that covers the least of the opener.
        QPoint best;
        // Below 0 means no candidate was measured yet. The strict comparison keeps the earlier
        // candidate on a tie, which gives the order right, left, below, above.
        qint64 bestCover = -1;
        for (const QPoint& at : candidates) {
            const QPoint inside = PlaceInside(at, frame, work);
            const QRect covered = QRect(inside, frame).intersected(opener);
            const qint64 cover = qint64(covered.width()) * covered.height();
            if (bestCover < 0 || cover < bestCover) {
                best = inside;
                bestCover = cover;
            }
        }
        return best;
    }
    const QPoint centred((work.width() - frame.width()) / 2, (work.height() - frame.height()) / 2);
    return PlaceInside(work.topLeft() + centred, frame, work);
}

void FormPlaceLoadBeside(QWidget* form, int withSize, int cascadeNo, const QRect& opener) {
    if (!form) return;
    using namespace SettingsNames;
    const QString section = FormSectionName(form);
    // Both coordinates must be stored; a single one counts as no place.
    const bool placed = stored(kAppOstrel, section, kKeyLeft, kNotStored) != kNotStored &&
                        stored(kAppOstrel, section, kKeyTop, kNotStored) != kNotStored;
    // Called even without a stored place, because it also restores the size, which the frame below
    // is computed from. The cascade is then 0 here and is added to the place beside the opener
    // instead.
    placeFromStore(kAppOstrel, form, withSize, placed ? cascadeNo : 0);
    const QRect work = WorkArea(form);
    const QSize frame = form->size() + QSize(kFrameWidth, kFrameHeight);
    QPoint place = form->pos();
    if (!placed) {
        place = PlaceBeside(frame, opener.isEmpty() ? activeWindowFrame() : opener, work);
        const int cascade = qBound(0, cascadeNo, kCascadeMax);
        // One step is 26 pixels right and 20 down, from 400 and 300 twips.
        place += QPoint(toPixels(cascade * kCascadeLeftTwips), toPixels(cascade * kCascadeTopTwips));
    }
    // This clamp applies to both ways: a stored place was tested by its corner alone, and a
    // cascade step may have pushed the window over the edge.
    form->move(PlaceInside(place, frame, work));
    // Asked for, it is shown: a window minimised when it last closed opens
    // normal. The state comes last: a state set before the first show makes
    // the window, and a move after that places its inside, not its frame.
    if (storedState(kAppOstrel, section) == kStateMaximised) setState(form, kStateMaximised);
}

}  // namespace BaseModule
