/*
 * Registers the correspondent of one mail as a user and brings the mail into line with the saved
 * user. The differing columns are gathered as a bit set before they are copied; that set then
 * steers the copying, the user's tree node and whether the other mails get the change. The row is
 * finished in the shown list first and carried from there into its box table, so its removal from
 * the list has to come after both.
 */
#include "mailbox/usercmds/mail_user_regist.h"

#include "entities/users/mail_user_chk.h"
#include "entities/users/user_col_map.h"
#include "entities/users/user_form.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/rows/row_icons.h"
#include "store/tree/tree_nodes.h"

namespace MailUserRegisting {

namespace {

constexpr int kUntreatedBox = 12;

bool PackedBox(int box) { return box == MailBoxes::kPacked || box == MailBoxes::kDeleted; }

}  // namespace

bool MailUserRegist(MailUserRegistScene& scene, int row, int direction, int& box, bool apply) {
    if (!scene.list || row < 1 || row > scene.list->rowCount()) return false;
    Table& list = *scene.list;
    Table& users = UserTables::Users();
    // Taken before the dialog can add a user: a row number above this count, with the error bit
    // masked off, marks a new user below.
    const int before = users.rowCount();
    MailUserInfo info;
    const int u = MailModule::MailUserChk(info, 1, direction, row, list);
    if (u <= 0 || (u & MailModule::kMailUserError) != 0 || u > users.rowCount()) return false;

    const MailModule::UserColumnMap map = MailModule::UserColMapSet(info);
    int changes = 0;
    // Bit i stands for pair i of the map, and blanks at either end do not count. Differences in
    // pairs 1 and 2 give 2 + 4 = 6, which is kUserIdBit with kFolderBit.
    for (size_t i = 0; i < map.size(); ++i)
        if (list.cell(row, map[i].mailCell).trimmed() != users.cell(u, map[i].userCell).trimmed()) changes |= 1 << i;
    if (scene.saveTreeLists) scene.saveTreeLists();

    bool newUser = false;
    if (changes & kUserIdBit) {
        MailUserInfo again;
        const int e = MailModule::MailUserChk(again, 0, info.Kind, row, list);
        const QString id = users.cell(u, UserRow::kUserId);
        newUser = id.toInt() > 0 && (e & ~MailModule::kMailUserError) > before;
    }
    for (size_t i = 0; i < map.size(); ++i) {
        if ((changes & (1 << i)) == 0) continue;
        // A new user's id comes with the later identification.
        if (newUser && map[i].userCell == UserRow::kUserId) continue;
        list.setCell(row, map[i].mailCell, users.cell(u, map[i].userCell));
    }
    LVBaseModule::SetRowIcon(list, row, 1, -1);

    // Kept apart because box itself may become 12 further down.
    const int tableBox = box;
    Table* boxTable = tableBox >= MailBoxes::kReceive && tableBox <= MailBoxes::kDeleted ? TableList(tableBox) : nullptr;
    const bool turned = info.Kind != direction;
    // These two boxes mix both directions, so the state column has to follow when the dialog
    // returns the other one.
    if (turned && PackedBox(tableBox)) list.setCell(row, MailRow::kState, info.Kind == 1 ? QStringLiteral("3") : QStringLiteral("1"));
    if (boxTable) {
        const int mailRow = LVBaseModule::FindRow(*boxTable, MailRow::kMessageId, list.cell(row, MailRow::kMessageId), 0);
        if (mailRow > 0) LVModule::RowReplace(*boxTable, mailRow, list, row);
        if (mailRow > 0 || changes != 0 || turned) TableChangedFlags[tableBox] = -1;
    }
    if (scene.change.mailListSave) scene.change.mailListSave();
    if (scene.userNodeSet) scene.userNodeSet((changes & kUserIdBit) ? 1 : 0, u);

    bool stays = true;
    if (scene.underUntreated) {
        box = kUntreatedBox;
        stays = false;
    } else if ((changes & kFolderBit) && scene.underStoredBoxes &&
               (box == MailBoxes::kReceived || box == MailBoxes::kSent || box == MailBoxes::kPacked) && scene.tree) {
        const QString folder = list.cell(row, MailRow::kTreeInfo);
        stays = TreeModule::IsKeyInside(*scene.tree, scene.openNodeKey, folder) == -1;
    }
    const QString userId = users.cell(u, UserRow::kUserId);
    if (!stays) list.removeRow(row);

    // A changed user id keeps the other mails out of it, unless the list lies under the untreated
    // node. Passing stays as keepRows lets their shown rows share this row's fate.
    if (apply && changes != 0 && (!(changes & kUserIdBit) || scene.underUntreated))
        UserChangeApplying::UserChangeApply(&list, UserChangeApplying::kFromMailList, userId, stays, scene.change);
    return true;
}

}  // namespace MailUserRegisting
