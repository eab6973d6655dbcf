// A window's place as the station stores it where the window last closed
// (twips, under the window's section of the window places), given in pixels.
#pragma once

#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"

#include <QRect>
#include <QString>

#include <utility>

namespace kivotest {

inline void StoreWindowPlace(const QString& section, const QRect& place) {
    const std::pair<const char*, int> keys[] = {
        {"left", place.left()}, {"top", place.top()}, {"width", place.width()}, {"height", place.height()}};
    for (const auto& [key, pixels] : keys)
        SettingsStore::SaveSetting(SettingsNames::kAppOstrel, section, QString::fromLatin1(key),
                                   QString::number(pixels * 15));
}

}  // namespace kivotest
