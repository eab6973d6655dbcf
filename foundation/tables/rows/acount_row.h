// The cells of an account row (kinds 0 and 9, "acount.ini"): one provider
// account, named by their column headers.
#pragma once

namespace AcountRow {
constexpr int kUserName = 0;        // "ﾕｰｻﾞｰ名": local part of the address; the login unless kAcountUseFlag
constexpr int kSmtpServer = 1;      // "SMTPｻｰﾊﾞｰ名"
constexpr int kPop3Server = 2;      // "POP3ｻｰﾊﾞｰ名"
constexpr int kDomain = 3;          // "ﾄﾞﾒｲﾝ名"
constexpr int kPassword = 4;        // "ﾊﾟｽﾜｰﾄﾞ": protected in the table file
constexpr int kSmtpPortNo = 5;      // "SMTPPortNo"
constexpr int kPop3PortNo = 6;      // "POP3PortNo"
constexpr int kPostPet = 7;         // "PostPet用": "P" for a PostPet client's account, else "N"
constexpr int kMaster = 8;          // "ﾏｽﾀｰ情報": "0000" for a master, else the master's id
constexpr int kAcountId = 9;        // "ｱｶｳﾝﾄID"
constexpr int kNickName = 10;       // "ﾆｯｸﾈｰﾑ"
constexpr int kMailerNickName = 11;  // "ﾒﾗｰﾆｯｸﾈｰﾑ"
constexpr int kSettingInfo = 12;    // "設定情報": option bits: APOP 1, UIDL 2, headers only 4,
                                    // POP before SMTP 8, keep on the server 16
constexpr int kAcountUseFlag = 13;  // "ｱｶｳﾝﾄ使用ﾌﾗｸﾞ": log in with kAcountName
constexpr int kAcountName = 14;     // "ｱｶｳﾝﾄ名"
constexpr int kPbsTime = 15;        // "PBS有効時間": minutes a POP before SMTP login holds
constexpr int kKeepDays = 16;       // "保存期間": days fetched mail stays on the server
constexpr int kLastConnect = 17;    // "ﾗｽﾄ通信": the last completed check
constexpr int kColumns = 18;
}  // namespace AcountRow
