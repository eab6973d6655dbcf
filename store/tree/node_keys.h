// Node keys of the folder trees: a two-letter prefix naming the node's kind,
// "-", then a number of at least four digits or an id text (TH-0003,
// TU-25000, MA-0001, TA-2002/04/30, TN-NONSHOW). Stored in the tree files and
// in the folder cells of mail, user and address rows; compared exactly.
#pragma once

#include <QString>

#include <cstdint>

namespace NodeKinds {
constexpr int kTop = 0;            // "TR": the root, "メール", any unknown prefix
constexpr int kHolder = 1;         // "TH": mail holders, ranges, mail-tree folders, groupings
constexpr int kSettings = 2;       // "TS"
constexpr int kPostPetBox = 3;     // "TP"
constexpr int kOutlookBox = 4;     // "TM"
constexpr int kPacked = 5;         // "TA"
constexpr int kDeleted = 6;        // "TZ"
constexpr int kUntreated = 7;      // "TN"
constexpr int kMemo = 8;           // "TO"
constexpr int kAccounts = 9;       // "TI"
constexpr int kUsers = 10;         // "TU"
constexpr int kMailers = 11;       // "TE"
constexpr int kSaveFolder = 12;    // "TD"
constexpr int kJunk = 17;          // "TW"
constexpr int kOutMail = 18;       // "TT"
constexpr int kAddressBook = 19;   // "TB"
constexpr int kByUser = 20;        // "MU"
constexpr int kByAccount = 21;     // "MA"
constexpr int kByMailer = 22;      // "MM"
constexpr int kCount = 23;
}  // namespace NodeKinds

namespace TreeModule {

// The two-letter prefix of a kind; "" for 13..16 and outside 0..22.
QString NodeKindPrefix(int kind);
// The kind whose prefix the key starts with (case-sensitive); 0 when none.
int NodeKindOfKey(const QString& key);
// prefix + "-" + the number with at least four digits.
QString MakeNodeKey(int kind, std::int16_t number);
// prefix + "-" + id.
QString MakeNodeKeyOfId(int kind, const QString& id);
// The decimal number that starts the key's text after "XX-" (0 when none or
// for a key of 3 characters or fewer); saturates at 32767.
std::int16_t NodeKeyNumber(const QString& key);
// The text after "XX-"; "" for a key of 3 characters or fewer.
QString NodeKeyId(const QString& key);
// 1 for a PostPet-type external mailbox key, 0 for an Outlook Express one, -1 otherwise.
int OutMailerTypeOfKey(const QString& key);

}  // namespace TreeModule
