// The cells of a row of another mail client's folder list (kind 4).
#pragma once

namespace ImportFolderRow {
constexpr int kFolder = 0;        // "ﾌｫﾙﾀﾞｰ"
constexpr int kDate = 1;          // "日付"
constexpr int kAlias = 2;         // "ALIAS"
constexpr int kIndexFile = 3;     // "ｲﾝﾃﾞｯｸｽﾌｧｲﾙ"
constexpr int kMessageFile = 4;   // "ﾒｯｾｰｼﾞﾌｧｲﾙ"
constexpr int kType = 5;          // "Type": the source folder the index file was found in
constexpr int kColumns = 6;
}  // namespace ImportFolderRow
