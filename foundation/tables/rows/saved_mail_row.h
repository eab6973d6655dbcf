// The cells of a row of a save folder's file list (kind 19).
#pragma once

namespace SavedMailRow {
constexpr int kTitle = 0;     // "ﾀｲﾄﾙ"
constexpr int kDate = 1;      // "日付"
constexpr int kFrom = 2;      // "差出人"
constexpr int kTo = 3;        // "宛先"
constexpr int kFileSize = 4;  // "ﾌｧｲﾙｻｲｽﾞ"
constexpr int kFileName = 5;  // "ﾌｧｲﾙ名"
constexpr int kFileDate = 6;  // "ﾌｧｲﾙ日付"
constexpr int kColumns = 7;
}  // namespace SavedMailRow
