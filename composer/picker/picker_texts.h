// The recipient picker's texts, settings keys and list layout.
#pragma once

#include <QString>

namespace ComposePicker::Texts {

inline QString Text(const char16_t* text) { return QString::fromUtf16(text); }

// Captions of the picker while it lists for To or Cc, and at rest.
inline constexpr char16_t kCaption[] = u"宛先選択";
inline constexpr char16_t kCaptionTo[] = u"宛先：Ｔｏ";
inline constexpr char16_t kCaptionCc[] = u"宛先：Ｃｃ";
inline constexpr char16_t kCandidateCaption[] = u"候補選択";

inline constexpr char16_t kConfirm[] = u"確定";
inline constexpr char16_t kCancel[] = u"キャンセル";
inline constexpr char16_t kCandidateCancel[] = u"ｷｬﾝｾﾙ";
inline constexpr char16_t kNoCandidateChosen[] = u"宛先が選択されていません";

// The three columns a search looks in, and the word after the chosen one on
// the search button.
inline constexpr const char16_t* kFindColumns[] = {u"ﾆｯｸﾈｰﾑ", u"ｱﾄﾞﾚｽ", u"所属"};
inline constexpr char16_t kSearchWord[] = u"検索";

// The member frame of a group.
inline constexpr char16_t kMemberCaption[] = u"メンバー構成表";
inline constexpr char16_t kNoGroupData[] = u"グループデータが登録されていません？";

inline constexpr char16_t kToLabel[] = u"宛先";
inline constexpr char16_t kCcLabel[] = u"ＣＣ";

// Settings (application QOR_MailS, section of the compose window).
inline constexpr char16_t kKeyFindHistory[] = u"検索文字";
inline constexpr char16_t kHistorySeparator[] = u";";

// The list font and the widths of a line's first two columns.
inline constexpr char16_t kListFont[] = u"ＭＳ ゴシック";
inline constexpr int kListFontPoints = 9;
inline constexpr int kNameWidth = 38;
inline constexpr int kAddressWidth = 38;

// A line's number: its list (0 To, 1 Cc) in the low bits, and the mark of a
// line made from typed text that matched nothing.
inline constexpr int kTargetMask = 15;
inline constexpr int kTemporary = 128;

}  // namespace ComposePicker::Texts
