/*
 * Carries the desktop pet's settings and two mail options between a ProxyOptions in memory and the
 * mailbox window's settings section. Read and Write use the same key names and helpers, so a value
 * stored by one is found again by the other. Nothing is kept here between calls.
 */
#include "maillib/companions/mailbox_options.h"

#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "maillib/companions/main_options.h"

namespace MailboxOptionStore {

namespace {

// These texts are the keys in the stored settings: a changed one no longer finds the value a user
// already has.
const QString kPackedShown = QStringLiteral("圧縮メール表示モード");
const QString kUnownedDelete = QStringLiteral("未処理メール処理モード");
const QString kPetUse = QStringLiteral("気ままなペット使用フラグ");
const QString kPetCursor = QStringLiteral("気ままなペットカーソルモード");
const QString kPetTrain = QStringLiteral("気ままなペット仕付けモード");
const QString kPetFlicker = QStringLiteral("気ままなペットちらつき対策");
const QString kPetKind = QStringLiteral("気ままなペット名");
const QString kPetSize = QStringLiteral("気ままなペット表示サイズ");
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

QString Text(const QString& key, const QString& fallback) {
    return SettingsStore::GetSetting(SettingsNames::kAppOstrel, kSection, key, fallback);
}
int Number(const QString& key, int fallback) {
    return int(SettingsStore::GetNumberSetting(SettingsNames::kAppOstrel, kSection, key, fallback));
}
void Put(const QString& key, const QString& value) {
    SettingsStore::SaveSetting(SettingsNames::kAppOstrel, kSection, key, value);
}

}  // namespace

void Read(ProxyOptions& o) {
    const ProxyOptions defaults;
    // Only the exact text "True" switches this on; "1" or "true" reads as off.
    o.packedShown = Text(kPackedShown, kFalse) == kTrue;
    o.unownedDelete = Number(kUnownedDelete, 0);
    // Without a stored value the pet counts as in use, whereas options that were never read start
    // with 0.
    o.petUse = Number(kPetUse, 1);
    o.petCursorMode = Number(kPetCursor, defaults.petCursorMode);
    o.petTrainMode = Number(kPetTrain, defaults.petTrainMode);
    o.petFlickerMode = Number(kPetFlicker, defaults.petFlickerMode);
    o.petKind = Text(kPetKind, defaults.petKind);
    // The size factor is a fraction ("2.5"); a text that is no number keeps 1.
    bool ok = false;
    const double size = Text(kPetSize, QString()).trimmed().toDouble(&ok);
    o.petSize = ok ? size : defaults.petSize;
}

void Write(const ProxyOptions& o) {
    Put(kPackedShown, o.packedShown ? kTrue : kFalse);
    Put(kUnownedDelete, QString::number(o.unownedDelete));
    Put(kPetUse, QString::number(o.petUse));
    Put(kPetCursor, QString::number(o.petCursorMode));
    Put(kPetTrain, QString::number(o.petTrainMode));
    Put(kPetFlicker, QString::number(o.petFlickerMode));
    Put(kPetKind, o.petKind);
    Put(kPetSize, QString::number(o.petSize, 'g', 7));
}

}  // namespace MailboxOptionStore
