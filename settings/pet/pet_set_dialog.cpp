/*
 * Turns the pet options into editable fields and, on confirm, writes them back with one bit mask
 * that says what changed. start has to run first, since it fills the fields confirm compares with
 * the options. The click handlers touch only the fields, so closing without confirm leaves the
 * options alone. The constructor and destructor keep PetSetFormOpen, which the mail-check dialog
 * reads before it opens this one.
 */
#include "settings/pet/pet_set_dialog.h"

#include "maillib/companions/main_options.h"
#include "settings/windows/settings_windows.h"

#include <utility>

namespace {

const QString kBear = QStringLiteral("BEAR");
const QString kOnlyBear = QStringLiteral("PostPetがインストールされていませんので[BEAR]のみ選択可能です。");

}  // namespace

PetSetDialog::PetSetDialog(ProxyOptions& options, SettingsCalls calls, bool postPet)
    : options_(options), calls_(std::move(calls)), postPet_(postPet) {
    SettingsWindows::PetSetFormOpen = -1;
}

PetSetDialog::~PetSetDialog() { SettingsWindows::PetSetFormOpen = 0; }

const QStringList& PetSetDialog::Kinds() {
    static const QStringList kinds{QStringLiteral("KAME"), QStringLiteral("RABI"), kBear,
                                   QStringLiteral("CAT"),  QStringLiteral("DOGY"), QStringLiteral("HAM"),
                                   QStringLiteral("PENG"), QStringLiteral("MECA"), QStringLiteral("UMA"),
                                   QStringLiteral("KING"), QStringLiteral("POST")};
    return kinds;
}

void PetSetDialog::start() {
    kind = options_.petKind;
    use = options_.petUse == 1;
    // A stored 0 means the pet follows the cursor; other values are the chosen corner.
    follow = options_.petCursorMode == 0;
    corner = follow ? 0 : options_.petCursorMode;
    roaming = options_.petTrainMode != 0;
    flicker = options_.petFlickerMode != 0;
    // The field shows tenths of the stored factor: 1.5 appears as "15", and confirm divides by ten
    // again.
    sizeText = QString::number(options_.petSize * 10);
    sizeTyped(sizeText);
    follow_();
}

void PetSetDialog::follow_() {
    detailsEnabled = use;
    cornersEnabled = use && !follow;
}

void PetSetDialog::useClicked(bool checked) {
    use = checked;
    follow_();
}

void PetSetDialog::followClicked(bool checked) {
    follow = checked;
    follow_();
}

void PetSetDialog::cornerChosen(int chosen) { corner = chosen; }

void PetSetDialog::sizeTyped(const QString& text) {
    sizeText = text;
    const qint64 value = SettingsNumbers::RoundedValue(text);
    // Text is kept as typed, but the up-down moves only for 2 to 30, so "1" leaves it in place.
    if (value > 1 && value <= kSizeMax) upDownPosition = int(value);
}

bool PetSetDialog::confirm() {
    const double size = SettingsNumbers::NumericValue(sizeText) / 10;
    if (!postPet_ && kind != kBear) {
        calls_.MsgOk(kOnlyBear, 4);
        return false;
    }
    const int newUse = use ? 1 : 0;
    const bool switched = newUse != options_.petUse;
    options_.petUse = newUse;
    int mask = 0;
    if (newUse == 1) {
        // A pet just switched on, or of another size or kind, starts again
        // with every value; otherwise each changed value sets its own bit.
        if (switched || size != options_.petSize || kind != options_.petKind) mask = PetMask::kStart;
        options_.petSize = size;
        options_.petKind = kind;
        const int newPlace = follow ? 0 : corner;
        // kStart (229) already contains these three bits (224), so a restart mask stays as it is.
        // Without a restart, a changed place and flicker give 0x20 | 0x80 = 160. The comparisons
        // come before the stores below, which would hide the changes.
        if ((roaming ? 1 : 0) != options_.petTrainMode) mask |= PetMask::kRoaming;
        if (newPlace != options_.petCursorMode) mask |= PetMask::kPlace;
        if ((flicker ? 1 : 0) != options_.petFlickerMode) mask |= PetMask::kFlicker;
        options_.petTrainMode = roaming ? 1 : 0;
        options_.petCursorMode = newPlace;
        options_.petFlickerMode = flicker ? 1 : 0;
    } else if (switched) {
        mask = PetMask::kHide;
    }
    if (mask > 0 && calls_.wandrelNotice)
        calls_.wandrelNotice(mask, options_.petSize, options_.petCursorMode, options_.petTrainMode,
                             options_.petFlickerMode, options_.petKind);
    return true;
}
