// The HTML-conversion definition as the preferences dialog edits it: three
// groups of marker slots, four switches and a count, read from and built
// back into the definition text (HTMLInfo).
#pragma once

#include <QString>

#include <array>
#include <vector>

namespace HtmlPrefModule {

inline constexpr std::array<int, 3> kSlotCounts = {20, 15, 20};

// Captions and texts of the dialog and its picker.
inline const QString kFormCaption = QStringLiteral("HTML変換");
inline const QString kPickerCaption = QStringLiteral("チェック文字選択");
inline const QString kEmptyMark = QStringLiteral("未");
inline const QString kEmptyTip = QStringLiteral("未定義");
inline const std::array<QString, 3> kGroupCaptions = {
    QStringLiteral("特定の文字が行頭の時に、前の行の行末に改行を付加"),
    QStringLiteral("特定の文字が行末の時に、行末に改行を付加"),
    QStringLiteral("特定の文字が行頭の時に、行末に改行を付加（ﾘﾝｸﾃｰﾌﾞﾙ作成に使用）")};
inline const std::array<QString, 4> kSwitchCaptions = {
    QStringLiteral("行頭の不可視文字を削除"), QStringLiteral("改行だけの行を特別扱い"),
    QStringLiteral("URL行を独立"), QStringLiteral("単一文字だけの行を独立")};
inline const QString kCountCaption = QStringLiteral("文字以上連続したときに処理");
inline const QString kPreset = QStringLiteral("既定値");
inline const QString kMail = QStringLiteral("ﾒｰﾙ");
inline const QString kConfirm = QStringLiteral("確定");
inline const QString kCancel = QStringLiteral("ｷｬﾝｾﾙ");
inline const QString kPickerSet = QStringLiteral("セット");
inline const QString kPickerCancel = QStringLiteral("キャンセル");

// One slot: its code character (empty: 未), the mark it shows and the
// description of its tool tip.
struct HtmlPrefSlot {
    QString code;
    QString mark;
    QString description;
    bool checked = false;
};

struct HtmlPrefState {
    std::array<std::vector<HtmlPrefSlot>, 3> groups;
    std::array<bool, 4> switches{};  // CheckFS, CheckCR, CheckURL, CheckChar
    QString count;                   // TextChar
};

// The slot a code character fills. A character outside the code table keeps
// its code (so that 確定 gives it back) and shows itself, described as
// "未定義".
HtmlPrefSlot HtmlPrefSlotOf(QChar code);

// The controls for a definition; an empty one is the station's default.
HtmlPrefState HtmlPrefLoad(const QString& definition);
// 確定: the codes of the checked slots of each group, "+", the four switches
// as digits and the count as typed.
QString HtmlPrefBuild(const HtmlPrefState& state);

// The picker's 59 entries: the 50 alphabet cells, then the nine special
// entries.
inline constexpr int kPickerAlphabet = 50;
inline constexpr int kPickerEntries = 59;
struct HtmlPickerEntry {
    QString mark;     // the entry's character (its Tag)
    QString caption;  // what the entry shows
    QString code;
    QString description;
};
HtmlPickerEntry HtmlPickerEntryAt(int index);
// The entry whose character is mark, alphabet first; -1 when none.
int HtmlPickerIndexOf(const QString& mark);

}  // namespace HtmlPrefModule
