// The cells of a mail's index row (kinds 3, 6 and 7; the index file of each
// mail box), named by their column headers.
#pragma once

namespace MailRow {
constexpr int kTitle = 0;            // "ﾀｲﾄﾙ"
constexpr int kDate = 1;             // "日付"
constexpr int kFrom = 2;             // "差出人"
constexpr int kTo = 3;               // "宛先"
constexpr int kCc = 4;               // "CC"
constexpr int kRelayTo = 5;          // "Relay-TO": the Reply-To
constexpr int kSize = 6;             // "ｻｲｽﾞ"
constexpr int kPetName = 7;          // "PostPet名前"
constexpr int kPetKind = 8;          // "PostPet種類"
constexpr int kMessageId = 9;        // "ﾒｯｾｰｼﾞID": the MSID, also the file's name
constexpr int kType = 10;            // "ﾀｲﾌﾟ": the X-Mailer
constexpr int kBoundary = 11;        // "区切り"
constexpr int kUserInfo = 12;        // "ﾕｰｻﾞｰ情報": the user's id
constexpr int kTreeInfo = 13;        // "ﾂﾘｰ情報": the key of the folder that shows the mail
constexpr int kState = 14;           // "状態"
constexpr int kLastAccess = 15;      // "最終ｱｸｾｽ時刻"
constexpr int kMasterAcountId = 16;  // "ﾏｽﾀｰｱｶｳﾝﾄID"
constexpr int kPartId = 17;          // "分割ID": of a message/partial piece
constexpr int kPartNumber = 18;      // "ﾅﾝﾊﾞｰ"
constexpr int kPartTotal = 19;       // "ﾄｰﾀﾙ"
constexpr int kAttachments = 20;     // "添付ﾌｧｲﾙ数": "1" for a multipart mail
constexpr int kAutoDelete = 21;      // "自動削除情報"
constexpr int kAutoHtml = 22;        // "自動HTML情報"
constexpr int kOriginalBox = 23;     // "ｵﾘｼﾞﾅﾙﾒｰﾙ番号": the box the row was made in or moved from
constexpr int kUidl = 24;            // "UIDL"
constexpr int kColumns = 25;
}  // namespace MailRow
