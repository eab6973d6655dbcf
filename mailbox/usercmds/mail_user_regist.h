// "ﾕｰｻﾞｰ登録（編集）" of a mail list: the user dialog for the correspondent
// of the selected mail; the saved user's columns that differ are copied into
// the mail row, its box table and the shown list follow, and the change may
// then go to the user's other mails.
#pragma once

#include "mailbox/usercmds/user_change_apply.h"

#include <QString>

#include <functional>

class FolderTree;
class Table;

struct MailUserRegistScene {
    Table* list = nullptr;       // the shown mail list
    FolderTree* tree = nullptr;  // the mailbox tree
    QString openNodeKey;         // the shown node
    bool underUntreated = false; // the shown list lies under 未処理
    // Whether the shown list lies under 受信済 or 送信済.
    bool underStoredBoxes = false;
    // The user's node under ユーザー別: op 1 add, 0 retitle.
    std::function<void(int op, int userRow)> userNodeSet;
    std::function<void()> saveTreeLists;
    UserChangeLinks change;
};

namespace MailUserRegisting {

// Bits of the change set, one per pair of the mail-to-user column map.
constexpr int kUserIdBit = 1 << 1;
constexpr int kFolderBit = 1 << 2;

// direction 0 received, 1 sent; box: the box whose table holds the mail (12
// afterwards when the list lies under 未処理). False when the dialog was
// cancelled.
bool MailUserRegist(MailUserRegistScene& scene, int row, int direction, int& box, bool apply);

}  // namespace MailUserRegisting
