// The file, folder and date helpers' own texts and fixed values, in one place.
#pragma once

#include <array>

namespace BaseModule::Texts {

// Refusal of a folder move onto a folder that is already there.
inline constexpr char16_t kFolderAlreadyExists[] = u"既にフォルダーが存在しています。処理を中断します。";

// A settings file that could not be written: told once, until the file is
// written again; its path and the cause follow.
inline constexpr char16_t kSettingsNotSaved[] =
    u"設定ファイルを保存できません。ディスクの空きと書き込みの権限を確かめてください：";

// Weekday kanji, Sunday first.
inline constexpr std::array<const char16_t*, 7> kWeekdays = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};

// The date patterns chosen by the low four bits of the mode.
inline constexpr char kPatternDateTime[] = "yyyy/MM/dd HH:mm:ss";
inline constexpr char kPatternMonth[] = "yyyy/MM";
inline constexpr char kPatternDate[] = "yyyy/MM/dd";

// Clipboard formats that carry text: CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT.
inline constexpr int kClipText = 1;
inline constexpr int kClipOemText = 7;
inline constexpr int kClipUnicodeText = 13;

}  // namespace BaseModule::Texts
