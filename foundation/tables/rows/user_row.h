// The cells of a user row (kinds 1 and 10, "user.ini"): a correspondent
// paired with a family member's address, or a group, named by their column
// headers.
#pragma once

namespace UserRow {
constexpr int kNickName = 0;         // "ﾆｯｸﾈｰﾑ": of a group row the group's name
constexpr int kUserName = 1;         // "ﾕｰｻﾞｰ名": the correspondent's address; empty in a group row
constexpr int kMasterNickName = 2;   // "ﾏｽﾀｰﾆｯｸﾈｰﾑ"
constexpr int kMasterHost = 3;       // "ﾏｽﾀｰﾎｽﾄ名": the family member's own address
constexpr int kPetName = 4;          // "PostPet名前"
constexpr int kPetKind = 5;          // "PostPet種類": also the row's picture; "KING" for a group
constexpr int kSubPetName = 6;       // "ｻﾌﾞPostPet名前"
constexpr int kSubPetKind = 7;       // "ｻﾌﾞPostPet種類"
constexpr int kAcountId = 8;         // "ｱｶｳﾝﾄID"
constexpr int kMailerId = 9;         // "ﾒｲﾗｰID"
constexpr int kUserId = 10;          // "ﾕｰｻﾞｰID"
constexpr int kRecvTreeId = 11;      // "受信ﾂﾘｰID"
constexpr int kSendTreeId = 12;      // "送信ﾂﾘｰID"
constexpr int kUserTreeId = 13;      // "ﾕｰｻﾞｰﾂﾘｰID"
constexpr int kGroupInfo = 14;       // "ｸﾞﾙｰﾌﾟ情報": a group's members
constexpr int kOriginalHost = 15;    // "ｵﾘｼﾞﾅﾙﾎｽﾄ名"
constexpr int kMailingList = 16;     // "ﾒｰﾘﾝｸﾞﾘｽﾄ情報"
constexpr int kAutoDelete = 17;      // "自動削除情報"
constexpr int kAutoHtml = 18;        // "自動HTMLﾓｰﾄﾞ"
constexpr int kHtmlInfo = 19;        // "HTML化情報"
constexpr int kColumns = 20;
}  // namespace UserRow
