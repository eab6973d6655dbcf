/*
 * Keeps the window's place as four separate numbers in the settings, each checked on its own when
 * loaded, so one bad number does not discard the others.
 */
#include "mailbox/board/board_place.h"

#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"

#include <QString>

namespace BoardPlace {

namespace {

const QString kBoardSection = QStringLiteral("ieobject");

int SavedNumber(const QString& key, int current) {
    bool ok = false;
    const int value =
        SettingsStore::GetSetting(SettingsNames::kAppOstrel, kBoardSection, key, QString::number(current)).trimmed().toInt(&ok);
    // Text that is no whole number counts as not saved.
    return ok ? value : current;
}

}  // namespace

QRect BoardPlaceLoad(const QRect& work, const QRect& current) {
    QRect place = current;
    const int left = SavedNumber(QStringLiteral("left"), current.left());
    const int top = SavedNumber(QStringLiteral("top"), current.top());
    const int width = SavedNumber(QStringLiteral("width"), current.width());
    const int height = SavedNumber(QStringLiteral("height"), current.height());
    // On a work area 1920 wide from 0, right() is 1919, so lefts 0 to 1888 are taken and at least
    // 32 columns stay on it. moveLeft keeps the size, where setLeft would stretch the window.
    if (left >= work.left() && left < work.right() - 30) place.moveLeft(left);
    if (top >= work.top() && top < work.bottom() - 30) place.moveTop(top);
    // The minimum also holds for the current size; setWidth moves the right edge and leaves the
    // left where it was.
    place.setWidth(width > 200 ? width : 200);
    place.setHeight(height > 150 ? height : 150);
    return place;
}

void BoardPlaceSave(const QRect& work, const QRect& place) {
    // A window whose left lies across the work area, or whose top lies on
    // its height; a minimized one lies far outside.
    const bool onScreen = (place.left() >= 0 && place.left() <= work.right()) ||
                          (place.top() >= 0 && place.top() <= work.bottom());
    // One coordinate in range is enough to save all four numbers.
    if (!onScreen) return;
    const auto save = [](const QString& key, int value) {
        SettingsStore::SaveSetting(SettingsNames::kAppOstrel, kBoardSection, key, QString::number(value));
    };
    save(QStringLiteral("left"), place.left());
    save(QStringLiteral("top"), place.top());
    save(QStringLiteral("width"), place.width());
    save(QStringLiteral("height"), place.height());
}

}  // namespace BoardPlace
