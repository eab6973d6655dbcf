// The settings lists of the mailbox window: accounts (with the account
// nodes under "アカウント設定" and the users of an account in the sub list),
// users, groups, mail clients, the address book and the mails held on the
// servers. Each filler empties its list, gives it its kind's columns and
// copies the rows from the shared tables.
#pragma once

#include <QString>

class FolderTree;
class Table;

namespace SettingsLists {

// What the account list shows in the ﾊﾟｽﾜｰﾄﾞ column: the list's copy never
// holds the password, so no search or sort of the list can reveal it. No
// "*" or "?": the list search reads cells as patterns.
inline const QString kPasswordMask = QStringLiteral("●●●●●●●●");

// The account node's key of an account id ("0001" gives TI-20001).
QString AcountNodeKey(const QString& acountId);

// nodeKey is "アカウント設定"'s key (the master accounts), a master's node
// (its child accounts) or a child's node (that account). fill -1 fills main
// (sorted on ﾕｰｻﾞｰ名) and sub with the first account's users; 0 only brings
// the account nodes below nodeKey in step with the account table.
// subTag is the main list's marker of the account the sub list shows.
void AcountListSet(FolderTree& tree, const QString& nodeKey, int fill, Table& main, Table& sub, QString& subTag);
// The users of the account in row of main into sub, sorted on ﾆｯｸﾈｰﾑ, the
// first highlighted, current and in sight; then main asks for the keyboard
// focus. Nothing when that account is shown already.
void AcountUserListSet(Table& main, int row, Table& sub, QString& subTag);

// Every user and group for "ユーザー設定", else the users filed in the
// user-tree folder node or below it; sorted on ﾆｯｸﾈｰﾑ.
void UserListSet(const FolderTree& tree, int node, Table& main);
// The groups (users without an address); leaves the user table sorted on ﾕｰｻﾞｰ名.
void GroupListSet(Table& main);
// The address book: everything for "アドレス帳設定", the addresses no user
// has for "未登録", the others for "登録済" (compared without case).
void AddressListSet(const FolderTree& tree, int node, Table& main);
void MailerListSet(Table& main);
void MeiwakuListSet(Table& main);

}  // namespace SettingsLists
