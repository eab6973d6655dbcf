// The cells of a row of an opened mail's part table (kind 13, the ".inf"
// display file).
#pragma once

namespace MailPartRow {
constexpr int kTitle = 0;        // "タイトル"
constexpr int kFileName = 1;     // "添付ﾌｧｲﾙ名": the part's file name
constexpr int kFileId = 2;       // "添付ﾌｧｲﾙID": its Content-ID
constexpr int kSize = 3;         // "ｻｲｽﾞ"
constexpr int kDataStart = 4;    // "Data STart P": where the part's header starts
constexpr int kDataEnd = 5;      // "Data End P"
constexpr int kMsgStart = 6;     // "Msg STart P": where its body starts
constexpr int kMsgEnd = 7;       // "Msg End P"
constexpr int kConvertMode = 8;  // "変換ﾓｰﾄﾞ": the transfer code
constexpr int kMailFile = 9;     // "ﾌｧｲﾙ名": the mail file
constexpr int kDataLevel = 10;   // "ﾃﾞｰﾀ階層"
constexpr int kDataKind = 11;    // "ﾃﾞｰﾀ種別"
constexpr int kColumns = 12;
}  // namespace MailPartRow
