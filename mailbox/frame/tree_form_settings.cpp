/*
 * Reads the mailbox window's settings from the store into a TreeFormSettings and writes them back
 * under the same keys. The small helpers fix the application and section, so Load and Save deal
 * only in keys and values. Load starts from the struct's own initial values and passes them as
 * fallbacks, while the column texts come through a table that both directions walk in the same
 * order. Save relies on the list kinds that Load puts into the column array. The two view
 * functions at the end touch no settings; they translate between stored view values and view
 * modes.
 */
#include "mailbox/frame/tree_form_settings.h"

#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "foundation/text/search_text.h"

namespace {

// One stored pair of column texts; list kind 8 has two, the second wins.
struct ColumnKeys {
    int listKind;
    const char16_t* visibilityKey;
    const char16_t* orderKey;
    // Used when the visibility text is missing; one digit a column, so "1111" stands for four
    // columns. The order text needs no such field, as empty already means the design order.
    const char16_t* visibilityDefault;
};

// In the order the window reads and writes them.
constexpr ColumnKeys kColumnKeys[] = {
    {7, u"ツリーメール表示項目", u"ツリーメール列表示順番", u"1111"},
    {9, u"ツリーアカウント表示項目", u"ツリーアカウント列表示順番", u"111"},
    {10, u"ツリーユーザー表示項目", u"ツリーユーザー列表示順番", u"111"},
    {11, u"ツリーメーラー表示項目", u"ツリーメーラー列表示順番", u"111"},
    {8, u"ツリーインポート表示項目", u"ツリーインポート列表示順番", u"1111"},
    {16, u"迷惑メール表示項目", u"迷惑メール列表示順番", u"11111"},
    {8, u"インポートメール表示項目", u"インポートメール列表示順番", u"11111"},
    {17, u"アドレス表示項目", u"アドレス列表示順番", u"11"},
    {19, u"保存ホルダー表示項目", u"保存ホルダー列表示順番", u"111"},
};
// Gives each slot of TreeFormSettings::columns its kind, so it needs as many entries as that
// array, eight. Every kind in kColumnKeys must appear here too: Load and Save use the pointer
// columnsOf returns without a null test.
constexpr int kColumnKinds[] = {7, 9, 10, 11, 16, 8, 17, 19};

QString Text(const QString& key, const QString& fallback) {
    return SettingsStore::GetSetting(SettingsNames::kAppOstrel, TreeFormStore::kSection, key, fallback);
}
qint64 Number(const QString& key, qint64 fallback) {
    return SettingsStore::GetNumberSetting(SettingsNames::kAppOstrel, TreeFormStore::kSection, key, fallback);
}
// A stored number that is no number counts as missing.
double Single(const QString& key, double fallback) {
    // The empty fallback text makes a missing key fail the conversion just as "12abc" does, so
    // both end in the caller's fallback.
    bool ok = false;
    const double value = Text(key, QString()).trimmed().toDouble(&ok);
    return ok ? value : fallback;
}
// True only for the exact text "True".
bool Truth(const QString& key, bool fallback) {
    // The fallback counts only for a missing key. A stored "true" or "1" reads as false even where
    // the fallback is true.
    return Text(key, fallback ? QStringLiteral("True") : QStringLiteral("False")) == QStringLiteral("True");
}

void Put(const QString& key, const QString& value) {
    SettingsStore::SaveSetting(SettingsNames::kAppOstrel, TreeFormStore::kSection, key, value);
}
// Seven significant digits: a splitter at 1234.5678 is stored as "1234.568", and whole numbers of
// up to seven digits stay exact.
void PutNumber(const QString& key, double value) { Put(key, QString::number(value, 'g', 7)); }
void PutTruth(const QString& key, bool value) { Put(key, value ? QStringLiteral("True") : QStringLiteral("False")); }

const QString kCrossX = QStringLiteral("CrossX");
const QString kCrossY = QStringLiteral("CrossY");
const QString kRangeStart = QStringLiteral("メール開始日");
const QString kRangeDays = QStringLiteral("メール終了日");
const QString kPackedMonths = QStringLiteral("圧縮表示数");
// Same order as chartUnitCounts (days, weeks, months), since one index serves both arrays.
const QString kChartKeys[3] = {QStringLiteral("チャート日数"), QStringLiteral("チャート週数"), QStringLiteral("チャート月数")};
const QString kSpeedMode = QStringLiteral("ツリー表示スピードモード");
const QString kFindOutMode = QStringLiteral("検索結果画面表示モード");
const QString kViewMode = QStringLiteral("表示モード");
const QString kToolbarShown = QStringLiteral("ツールバー表示");
const QString kStatusBarShown = QStringLiteral("ステータスバー表示");
const QString kHistorySeparator = QStringLiteral(";");

}  // namespace

// The pointer leads into this object's own array, so a change through it changes the settings, and
// it lasts only as long as they do.
ListColumnChoice* TreeFormSettings::columnsOf(int listKind) {
    for (ListColumnChoice& choice : columns)
        if (choice.listKind == listKind) return &choice;
    return nullptr;
}

const ListColumnChoice* TreeFormSettings::columnsOf(int listKind) const {
    // Casting const away is harmless here because the search only reads, and the result becomes
    // const again on return.
    return const_cast<TreeFormSettings*>(this)->columnsOf(listKind);
}

namespace TreeFormStore {

TreeFormSettings Load(double clientWidth, double clientHeight, double toolbarHeight) {
    TreeFormSettings s;
    // Worked out in doubles: a client width of 12000 gives 3600, and a height of 9000 with a tool
    // bar of 600 gives 8400 * 2 / 5 = 3360.
    s.crossX = Single(kCrossX, clientWidth * 3 / 10);
    s.crossY = Single(kCrossY, (clientHeight - toolbarHeight) * 2 / 5);
    s.mailShowRange[0] = int(Number(kRangeStart, s.mailShowRange[0]));
    s.mailShowRange[1] = int(Number(kRangeDays, s.mailShowRange[1]));
    s.packedShowMonths = int(Number(kPackedMonths, s.packedShowMonths));
    for (int i = 0; i < 3; ++i) {
        const int count = int(Number(kChartKeys[i], s.chartUnitCounts[size_t(i)]));
        // A stored 0 leaves the initial count, such as 30 days, in place; a negative count is
        // taken as it is.
        if (count != 0) s.chartUnitCounts[size_t(i)] = count;
    }
    // Must come before the next loop, which finds each slot by its kind; until then every slot has
    // kind 0.
    for (size_t i = 0; i < s.columns.size(); ++i) s.columns[i].listKind = kColumnKinds[i];
    for (const ColumnKeys& keys : kColumnKeys) {
        ListColumnChoice* choice = s.columnsOf(keys.listKind);
        // Kind 8 passes here twice. The second pass replaces both texts even when its keys are
        // missing, so the kind then gets "11111" and an empty order.
        choice->visibility = Text(QString::fromUtf16(keys.visibilityKey), QString::fromUtf16(keys.visibilityDefault));
        choice->order = Text(QString::fromUtf16(keys.orderKey), QString());
    }
    s.treeSpeedMode = Truth(kSpeedMode, s.treeSpeedMode);
    s.findOutWindowMode = Truth(kFindOutMode, s.findOutWindowMode);
    s.viewValue = int(Number(kViewMode, s.viewValue));
    s.toolbarShown = Truth(kToolbarShown, s.toolbarShown);
    s.statusBarShown = Truth(kStatusBarShown, s.statusBarShown);
    s.findHistory = FindModule::HistoryLoad(Text(SettingsNames::kKeyFindHistory, QString()));
    return s;
}

void Save(const TreeFormSettings& s) {
    PutNumber(kCrossX, s.crossX);
    PutNumber(kCrossY, s.crossY);
    PutNumber(kPackedMonths, s.packedShowMonths);
    for (int i = 0; i < 3; ++i) PutNumber(kChartKeys[i], s.chartUnitCounts[size_t(i)]);
    PutNumber(kRangeStart, s.mailShowRange[0]);
    PutNumber(kRangeDays, s.mailShowRange[1]);
    for (const ColumnKeys& keys : kColumnKeys) {
        // Both key pairs of kind 8 get the same texts, as there is one choice for the two.
        const ListColumnChoice* choice = s.columnsOf(keys.listKind);
        Put(QString::fromUtf16(keys.visibilityKey), choice->visibility);
        Put(QString::fromUtf16(keys.orderKey), choice->order);
    }
    PutNumber(kViewMode, s.viewValue);
    PutTruth(kSpeedMode, s.treeSpeedMode);
    PutTruth(kFindOutMode, s.findOutWindowMode);
    PutTruth(kToolbarShown, s.toolbarShown);
    PutTruth(kStatusBarShown, s.statusBarShown);
    Put(SettingsNames::kKeyFindHistory, FindModule::HistoryJoin(s.findHistory, kHistorySeparator));
}

int ViewModeOfStored(int viewValue) {
    if (viewValue == 0) return 0;
    if (viewValue == 2) return 1;
    // Small icons (1) also land here, so a stored 1 opens as report and goes back as 3.
    return 2;
}

int ViewValueOfMode(int viewMode) {
    static constexpr int kValues[] = {0, 2, 3};
    // A mode outside 0 to 2 gives 3, the report view, matching the fallback of ViewModeOfStored.
    return viewMode >= 0 && viewMode <= 2 ? kValues[viewMode] : 3;
}

}  // namespace TreeFormStore
