// The texts of the table store: the column headers of every row layout, the
// mail state that a purging save drops, and the folders and files of the
// shared tables. Generated once from the station's texts; never retype them.
#pragma once

#include <cstddef>

namespace TableTexts {

// AcountRow: 18 columns, in column order.
inline constexpr const char16_t* kAcountRowHeaders[] = {
    u"ﾕｰｻﾞｰ名",
    u"SMTPｻｰﾊﾞｰ名",
    u"POP3ｻｰﾊﾞｰ名",
    u"ﾄﾞﾒｲﾝ名",
    u"ﾊﾟｽﾜｰﾄﾞ",
    u"SMTPPortNo",
    u"POP3PortNo",
    u"PostPet用",
    u"ﾏｽﾀｰ情報",
    u"ｱｶｳﾝﾄID",
    u"ﾆｯｸﾈｰﾑ",
    u"ﾒﾗｰﾆｯｸﾈｰﾑ",
    u"設定情報",
    u"ｱｶｳﾝﾄ使用ﾌﾗｸﾞ",
    u"ｱｶｳﾝﾄ名",
    u"PBS有効時間",
    u"保存期間",
    u"ﾗｽﾄ通信",
};
inline constexpr std::size_t kAcountRowColumns = 18;

// UserRow: 20 columns, in column order.
inline constexpr const char16_t* kUserRowHeaders[] = {
    u"ﾆｯｸﾈｰﾑ",
    u"ﾕｰｻﾞｰ名",
    u"ﾏｽﾀｰﾆｯｸﾈｰﾑ",
    u"ﾏｽﾀｰﾎｽﾄ名",
    u"PostPet名前",
    u"PostPet種類",
    u"ｻﾌﾞPostPet名前",
    u"ｻﾌﾞPostPet種類",
    u"ｱｶｳﾝﾄID",
    u"ﾒｲﾗｰID",
    u"ﾕｰｻﾞｰID",
    u"受信ﾂﾘｰID",
    u"送信ﾂﾘｰID",
    u"ﾕｰｻﾞｰﾂﾘｰID",
    u"ｸﾞﾙｰﾌﾟ情報",
    u"ｵﾘｼﾞﾅﾙﾎｽﾄ名",
    u"ﾒｰﾘﾝｸﾞﾘｽﾄ情報",
    u"自動削除情報",
    u"自動HTMLﾓｰﾄﾞ",
    u"HTML化情報",
};
inline constexpr std::size_t kUserRowColumns = 20;

// MailerRow: 7 columns, in column order.
inline constexpr const char16_t* kMailerRowHeaders[] = {
    u"ﾆｯｸﾈｰﾑ",
    u"起動Dir",
    u"実行ﾌｧｲﾙ名",
    u"ﾒｲﾗｰﾀｲﾌﾟ",
    u"MailerID",
    u"ﾍﾟｯﾄ種別",
    u"Pexo",
};
inline constexpr std::size_t kMailerRowColumns = 7;

// MailRow: 25 columns, in column order.
inline constexpr const char16_t* kMailRowHeaders[] = {
    u"ﾀｲﾄﾙ",
    u"日付",
    u"差出人",
    u"宛先",
    u"CC",
    u"Relay-TO",
    u"ｻｲｽﾞ",
    u"PostPet名前",
    u"PostPet種類",
    u"ﾒｯｾｰｼﾞID",
    u"ﾀｲﾌﾟ",
    u"区切り",
    u"ﾕｰｻﾞｰ情報",
    u"ﾂﾘｰ情報",
    u"状態",
    u"最終ｱｸｾｽ時刻",
    u"ﾏｽﾀｰｱｶｳﾝﾄID",
    u"分割ID",
    u"ﾅﾝﾊﾞｰ",
    u"ﾄｰﾀﾙ",
    u"添付ﾌｧｲﾙ数",
    u"自動削除情報",
    u"自動HTML情報",
    u"ｵﾘｼﾞﾅﾙﾒｰﾙ番号",
    u"UIDL",
};
inline constexpr std::size_t kMailRowColumns = 25;

// ImportFolderRow: 6 columns, in column order.
inline constexpr const char16_t* kImportFolderRowHeaders[] = {
    u"ﾌｫﾙﾀﾞｰ",
    u"日付",
    u"ALIAS",
    u"ｲﾝﾃﾞｯｸｽﾌｧｲﾙ",
    u"ﾒｯｾｰｼﾞﾌｧｲﾙ",
    u"Type",
};
inline constexpr std::size_t kImportFolderRowColumns = 6;

// ImportMailRow: the 25 columns of MailRow, then these 8.
inline constexpr const char16_t* kImportMailRowExtraHeaders[] = {
    u"ｲﾝﾃﾞｯｸｽ名",
    u"ｲﾝﾃﾞｯｸｽ№",
    u"ﾒｯｾｰｼﾞ名",
    u"ﾒｯｾｰｼﾞ№",
    u"ﾍｯﾀﾞｰｽﾀｰﾄ",
    u"ﾍｯﾀﾞｰ長",
    u"ﾒｯｾｰｼﾞｽﾀｰﾄ",
    u"ﾒｾｰｼﾞ長",
};
inline constexpr std::size_t kImportMailRowColumns = 33;

// TreeNodeRow: 4 columns, in column order.
inline constexpr const char16_t* kTreeNodeRowHeaders[] = {
    u"表示名",
    u"MyKey",
    u"PrevKey",
    u"TmpPosittion",
};
inline constexpr std::size_t kTreeNodeRowColumns = 4;

// MailPartRow: 12 columns, in column order.
inline constexpr const char16_t* kMailPartRowHeaders[] = {
    u"タイトル",
    u"添付ﾌｧｲﾙ名",
    u"添付ﾌｧｲﾙID",
    u"ｻｲｽﾞ",
    u"Data STart P",
    u"Data End P",
    u"Msg STart P",
    u"Msg End P",
    u"変換ﾓｰﾄﾞ",
    u"ﾌｧｲﾙ名",
    u"ﾃﾞｰﾀ階層",
    u"ﾃﾞｰﾀ種別",
};
inline constexpr std::size_t kMailPartRowColumns = 12;

// FaceRow: 2 columns, in column order.
inline constexpr const char16_t* kFaceRowHeaders[] = {
    u"顔文字",
    u"呼び名",
};
inline constexpr std::size_t kFaceRowColumns = 2;

// WavRow: 4 columns, in column order.
inline constexpr const char16_t* kWavRowHeaders[] = {
    u"名称",
    u"ﾌｧｲﾙ名",
    u"WAVIDﾞ",
    u"ﾓｰﾄﾞ",
};
inline constexpr std::size_t kWavRowColumns = 4;

// MeiwakuRow: 8 columns, in column order.
inline constexpr const char16_t* kMeiwakuRowHeaders[] = {
    u"状態",
    u"ﾀｲﾄﾙ",
    u"差出人",
    u"ｻｲｽﾞ",
    u"日付",
    u"ﾄﾞﾒｲﾝ名",
    u"ﾏｽﾀｰID",
    u"UIDL",
};
inline constexpr std::size_t kMeiwakuRowColumns = 8;

// AddressRow: 7 columns, in column order.
inline constexpr const char16_t* kAddressRowHeaders[] = {
    u"ﾆｯｸﾈｰﾑ",
    u"ﾕｰｻﾞｰ名",
    u"受信ﾂﾘｰID",
    u"送信ﾂﾘｰID",
    u"ﾕｰｻﾞｰﾂﾘｰID",
    u"電話番号",
    u"住所",
};
inline constexpr std::size_t kAddressRowColumns = 7;

// PexoRow: 4 columns, in column order.
inline constexpr const char16_t* kPexoRowHeaders[] = {
    u"ペット名",
    u"ペット種類",
    u"ペットがいるホルダー",
    u"ファイル",
};
inline constexpr std::size_t kPexoRowColumns = 4;

// SavedMailRow: 7 columns, in column order.
inline constexpr const char16_t* kSavedMailRowHeaders[] = {
    u"ﾀｲﾄﾙ",
    u"日付",
    u"差出人",
    u"宛先",
    u"ﾌｧｲﾙｻｲｽﾞ",
    u"ﾌｧｲﾙ名",
    u"ﾌｧｲﾙ日付",
};
inline constexpr std::size_t kSavedMailRowColumns = 7;

// PetKindRow: 1 columns, in column order.
inline constexpr const char16_t* kPetKindRowHeaders[] = {
    u"ペット種類",
};
inline constexpr std::size_t kPetKindRowColumns = 1;

// The 状態 of a mail row that a purging save leaves out.
inline constexpr const char16_t* kDeletedState = u"削除";

// Folder (relative to the program folder, "" for the folder itself) and
// table file of each MailBox number 0 to 11.
inline constexpr const char16_t* kMailBoxFolders[] = {
    u"受信/",
    u"受信済/",
    u"送信/",
    u"送信済/",
    u"圧縮/",
    u"削除/",
    u"メモ帳/",
    u"",
    u"",
    u"",
    u"",
    u"迷惑/",
};
inline constexpr const char16_t* kTableFileNames[] = {
    u"RecvMail.inf",
    u"RecvedMail.inf",
    u"SendMail.inf",
    u"SendedMail.inf",
    u"PackedMail.inf",
    u"DelMail.inf",
    u"MemoMail.inf",
    u"acount.ini",
    u"user.ini",
    u"mailer.ini",
    u"address.ini",
    u"MeiwakuMail.inf",
};

// The box check record not written at the end (logged: the next start
// checks every box); the path and the cause follow.
inline constexpr char16_t kCheckRecordNotSaved[] = u"ボックスの点検記録を保存できません。次の起動ですべてのボックスを点検します：";
// A table file that could not be written: told once, until the file is
// written again; the path follows.
inline constexpr char16_t kNotSaved[] =
    u"一覧ファイルを保存できません。ディスクの空きと書き込みの権限を確かめてください：";

}  // namespace TableTexts
