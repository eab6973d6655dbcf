/*
 * Copies the options into HousekeepingSettings and TreeModule, and hands the mail library the
 * function that assigns users in the receive box. The targets hold copies, so a changed option has
 * no effect there until ApplyOptions runs again.
 */
#include "proxy/housekeeping/store_link.h"

#include "foundation/settings/settings_store.h"
#include "maillib/postpet/postpet_reply.h"
#include "proxy/core/proxy_options.h"
#include "proxy/core/proxy_settings_names.h"
#include "proxy/housekeeping/housekeeping_settings.h"
#include "proxy/housekeeping/mail_user_set.h"
#include "store/boxes/box_idou.h"
#include "store/dialup/dial_up.h"
#include "store/ports.h"
#include "store/requests/companion_asks.h"
#include "store/sound/event_sound.h"

namespace StoreLink {

namespace {
const QString kPetUse = QStringLiteral("気ままなペット使用フラグ");
}

void ApplyOptions(const ProxyOptions& options) {
    HousekeepingSettings& house = Housekeeping::Settings();
    house.unreadRule = options.unreadRule;
    house.packRule = options.packRule;
    house.eraseRule = options.eraseRule;
    house.statusMode = options.statusMode;
    // Not taken from the options passed in: this value and PetUse are read from the settings store
    // at each call.
    house.unownedDelete = Housekeeping::ReadUnownedDelete();

    TreeModule::WaveUse = options.wave;
    // Only the second character counts: "01" gives 1, "10" gives 0, and so does a text shorter
    // than two characters.
    TreeModule::AlwaysConnected = options.intervalMode.mid(1, 1) == QLatin1String("1") ? 1 : 0;
    TreeModule::PetUse = static_cast<int>(
        SettingsStore::GetNumberSetting(ProxySettings::kApp, ProxySettings::kSection, kPetUse, 0));
}

void InstallStoreHooks() {
    InstallReceiveUserAssigner(&ProxyModule::ReceiveUserAssign);
}

}  // namespace StoreLink
