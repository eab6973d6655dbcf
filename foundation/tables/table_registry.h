// The shared tables of a program by MailBox number (0 to 6 the mail boxes,
// 7 accounts, 8 users, 9 mail clients, 10 address book, 11 held spam), their
// files, and the flags that say which changed since it was last saved.
#pragma once

#include <QString>

#include <cstdint>

class Table;

constexpr int kMailBoxCount = 12;

// MailBox numbers.
namespace MailBoxes {
constexpr int kReceive = 0;
constexpr int kReceived = 1;  // 受信済
constexpr int kSend = 2;
constexpr int kSent = 3;
constexpr int kPacked = 4;
constexpr int kDeleted = 5;  // 削除
constexpr int kMemo = 6;
constexpr int kLastMail = 6;  // boxes 0 to 6 hold mail
constexpr int kNoMailBox = 7;  // "in no mail box", as the box searches answer
constexpr int kAcounts = 7;
constexpr int kUsers = 8;
constexpr int kMailers = 9;
constexpr int kAddressBook = 10;
constexpr int kSpam = 11;  // held mail (迷惑)
constexpr int kImportList = 12;  // no stored box: another client's mail, as its import rows name their box
}  // namespace MailBoxes

// The folder of a MailBox, ending in "/"; the program folder for 7 to 10; ""
// outside 0..11.
QString MailBoxPath(int box);
// The full path of a shared table's file; "" outside 0..11.
QString TableFileName(int box);

// The table registered under a MailBox number; null when none.
Table* TableList(int box);
void RegisterTable(int box, Table* table);

// -1 when the shared table changed since its last save, else 0.
extern std::int16_t TableChangedFlags[kMailBoxCount];
// A run's start: no table changed, none busy.
void TableRunFlagsClear();
