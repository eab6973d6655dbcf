/*
 * Keeps one settings object, built with its defaults on the first call and shared by reference,
 * and reads the mode for mail of no user from the settings store.
 */
#include "proxy/housekeeping/housekeeping_settings.h"

#include "foundation/settings/settings_store.h"
#include "proxy/core/proxy_settings_names.h"

namespace Housekeeping {

namespace {
const QString kUnownedDelete = QStringLiteral("未処理メール処理モード");
}

HousekeepingSettings& Settings() {
    static HousekeepingSettings settings;
    return settings;
}

int ReadUnownedDelete() {
    return static_cast<int>(
        SettingsStore::GetNumberSetting(ProxySettings::kApp, ProxySettings::kSection, kUnownedDelete, 0));
}

}  // namespace Housekeeping
