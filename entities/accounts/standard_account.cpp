/*
 * Writes one account id under both settings keys and reports success when both writes succeed.
 */
#include "entities/accounts/standard_account.h"

#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"

bool StandardAccount::AdoptFirst(const QString& id) {
    const bool standard = SettingsStore::SaveSetting(SettingsNames::kAppOstrel, kSection, kStandardKey, id);
    // Runs even when the first save failed.
    const bool polled = SettingsStore::SaveSetting(SettingsNames::kAppOstrel, kSection, kPolledKey, id);
    return standard && polled;
}
