/*
 * Creates, moves, renames and deletes user folders while keeping three things in step: the tree
 * node, its row in the area's table, and the cells of other tables that hold its key.
 * FolderAreaOfNode comes first, since its result picks the table, the changed mark and the number
 * counter. Rows name their parent by key alone, so a subtree is rebuilt or removed by scanning for
 * that key. Move, rename and delete save the tree tables themselves; CheckMoveTarget only judges a
 * target and changes no rows.
 */
#include "store/tree/user_folders.h"

#include "foundation/controls/msg_box_options.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/tree_node_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_registry.h"
#include "maillib/companions/main_program_hooks.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/node_keys.h"
#include "store/tree/tree_images.h"
#include "store/tree/tree_lists.h"
#include "store/tree/tree_nodes.h"
#include "store/tree/tree_window.h"

#include <vector>

namespace TreeModule {

QString ChosenFolderKey;

namespace {


Table& AreaRows(int area) { return area == 1 ? UserTreeRows() : MailTreeRows(); }

int RowOfMyKey(const Table& rows, const QString& key) {
    for (int row = 1; row <= rows.rowCount(); ++row)
        if (rows.cell(row, TreeNodeRow::kMyKey) == key) return row;
    return 0;
}

void Refuse(const QString& text) { MainProgramCall::MsgOk(text, MsgIcon::kCaution); }

// Empties the given cells of every row of a shared table that hold key.
void ClearKeyCells(int box, const QString& key, std::initializer_list<int> columns) {
    Table* table = TableList(box);
    if (!table) return;
    for (int row = 1; row <= table->rowCount(); ++row) {
        for (int column : columns) {
            if (table->cell(row, column) != key) continue;
            table->setCell(row, column, QString());
            // Marked only when a cell was really emptied, so a table that never named the key
            // stays unmarked.
            TableChangedFlags[box] = -1;
        }
    }
}

void ClearReferences(const QString& key) {
    for (int box = 0; box <= MailBoxes::kLastMail; ++box) ClearKeyCells(box, key, {MailRow::kTreeInfo});
    ClearKeyCells(MailBoxes::kUsers, key, {UserRow::kRecvTreeId, UserRow::kSendTreeId, UserRow::kUserTreeId});
    // The address book names folders too: a stale key there would point at
    // the next folder that reuses the number.
    ClearKeyCells(MailBoxes::kAddressBook, key,
                  {AddressRow::kRecvTreeId, AddressRow::kSendTreeId, AddressRow::kUserTreeId});
}

// Adds the folders below the node of parentKey from the area's rows again,
// depth first; a stack, so a long chain of rows cannot exhaust the call stack.
void AttachFolderRows(FolderTree& tree, const Table& rows, const QString& parentKey) {
    std::vector<QString> pending{parentKey};
    while (!pending.empty()) {
        const QString key = pending.back();
        pending.pop_back();
        const int parent = tree.indexOfKey(key);
        if (parent == 0) continue;
        for (int row = 1; row <= rows.rowCount(); ++row) {
            if (rows.cell(row, TreeNodeRow::kPrevKey) != key) continue;
            const QString name = rows.cell(row, TreeNodeRow::kDisplayName);
            const QString myKey = rows.cell(row, TreeNodeRow::kMyKey);
            // Only a row whose node was added is pushed, so an empty key or a refused node ends
            // its branch. With B under A and C under B, starting at A adds B, and B's turn then
            // adds C.
            if (!myKey.isEmpty() && tree.addNode(parent, myKey, name, name) != 0) pending.push_back(myKey);
        }
    }
}

// Puts the selection back on the source folder after a refusal; a source without a node leaves the
// selection as it is.
void SelectAgain(FolderTree& tree, const QString& source) {
    if (const int node = tree.indexOfKey(source)) tree.select(node);
}

bool IsMailHolderPosition(int position) {
    switch (position) {
    case FixedNodes::kReceive:
    case FixedNodes::kReceived:
    case FixedNodes::kSend:
    case FixedNodes::kSent:
    case FixedNodes::kDeleted:
    case FixedNodes::kPacked:
    case FixedNodes::kMemo:
    case FixedNodes::kSaveHolder: return true;
    default: return false;
    }
}

}  // namespace

int CreateUserFolder(FolderTree& tree, int parent, const QString& name) {
    if (parent == -1) parent = tree.selected();
    if (parent < 1 || parent > tree.nodeCount()) return 0;
    const QString parentKey = tree.key(parent);
    const int area = FolderAreaOfNode(tree, parentKey, 0);
    if (area == -1) {
        MainProgramCall::Beep();
        Refuse(QStringLiteral("ここにフォルダーを作成することはできません。"));
        return 0;
    }
    // The new key takes over the parent's kind, which CheckMoveTarget later reads from the key to
    // recognise packed folders.
    const QString key = MakeNodeKey(NodeKindOfKey(parentKey), NextFolderNumber[area]);
    // The counter moves on before the node is added, so a refused node still uses up its number.
    // It stops at 32767, the largest std::int16_t.
    if (NextFolderNumber[area] < 32767) ++NextFolderNumber[area];
    const int node = tree.addNode(parent, key, name, name);
    // Leaving before the row is written keeps the table from gaining a folder that the tree does
    // not show.
    if (node == 0) return 0;
    tree.setSelectedImage(node, TreeImages::kOpen);
    Table& rows = AreaRows(area);
    const int row = rows.addRow(name);
    rows.setCell(row, TreeNodeRow::kMyKey, key);
    rows.setCell(row, TreeNodeRow::kPrevKey, parentKey);
    TreeListChanged[area] = -1;
    if (name == kNewFolderName) {
        tree.select(node);
        // A dialog's copy of the tree edits its own label.
        if (Window().tree() == &tree) Window().startLabelEdit(node);
    }
    return node;
}

void DeleteFolderRefs(const QString& key, int area) {
    if (area < 0 || area > 1 || key.isEmpty()) return;
    Table& rows = AreaRows(area);
    // Children first, each with its own subtree; a stack instead of recursion.
    std::vector<QString> pending{key};
    // With B under A and C under B, the turn of A removes B's row and pushes B, and the turn of B
    // does the same for C. Each push costs a row, so the loop ends even if rows name each other in
    // a circle.
    while (!pending.empty()) {
        const QString current = pending.back();
        pending.pop_back();
        // Runs from the bottom, so a removal does not shift the rows still to be looked at.
        for (int row = rows.rowCount(); row >= 1; --row) {
            if (rows.cell(row, TreeNodeRow::kPrevKey) != current) continue;
            // The child's key has to be read before its row goes, or its own subtree could no
            // longer be found.
            pending.push_back(rows.cell(row, TreeNodeRow::kMyKey));
            rows.removeRow(row);
            TreeListChanged[area] = -1;
        }
        // Covers the starting key too, as it is the first one taken from the stack.
        ClearReferences(current);
    }
}

QString CheckMoveTarget(FolderTree& tree, int mode, const QString& target, const QString& source,
                        const QString& areaKey) {
    if (target == source) {
        Refuse(QStringLiteral("自分自身を選択することはできません！"));
        return {};
    }
    QString accepted = target;
    const int targetNode = tree.indexOfKey(target);
    if (NodeKindOfKey(target) == NodeKinds::kPacked) {
        if (NodeKindOfKey(source) == NodeKinds::kPacked) {
            Refuse(QStringLiteral("圧縮－圧縮間は選択することはできません！"));
            return {};
        }
        const QString packedKey = FixedNodes::Key(FixedNodes::kPacked);
        if (target != packedKey) {
            if (MainProgramCall::MsgYesNo(QStringLiteral("選択を圧縮保存のルートホルダーに変更します！"), 1,
                                          MsgIcon::kQuestion) != MsgResultValue::kYes) {
                SelectAgain(tree, source);
                return {};
            }
            // Only the result changes. The checks below still judge the target that was picked,
            // which is why accepted is kept apart from it.
            accepted = packedKey;
        }
    }
    if (NodeKindOfKey(target) == NodeKinds::kUntreated) {
        Refuse(QStringLiteral("未処理を選択することはできません！"));
        return {};
    }
    const QString fixedKey = FixedAncestorKey(tree, targetNode, QString());
    QString refusal;
    // A mode without a case here, such as 5, passes with the checks above alone.
    switch (mode) {
    case 1:
    case 12:
        if (!IsMailHolderPosition(FixedNodes::PositionOfKey(fixedKey)))
            refusal = QStringLiteral("メールホルダー以外は選択できません！");
        break;
    case 13:
    case 15:
        if (fixedKey != areaKey) refusal = QStringLiteral("登録元と登録先のモードが違います！");
        break;
    // These modes also refuse a target below the source, which modes 13 and 15 do not test.
    case 14:
    case 16:
        if (fixedKey != areaKey)
            refusal = QStringLiteral("移動元と移動先のモードが違います！");
        else if (IsKeyOutside(tree, source, target) == 0 && target != source)
            refusal = QStringLiteral("移動先に子供は選択できません！");
        break;
    default: break;
    }
    if (!refusal.isEmpty()) {
        Refuse(refusal);
        SelectAgain(tree, source);
        return {};
    }
    return accepted;
}

FolderMove MoveUserFolder(FolderTree& tree, const QString& target, const QString& source) {
    const int area = FolderAreaOfNode(tree, source, 0);
    if (area == -1) return FolderMove::NotMovable;
    Table& rows = AreaRows(area);
    const int row = RowOfMyKey(rows, source);
    if (row == 0) return FolderMove::NotMovable;
    const int targetNode = tree.indexOfKey(target);
    // Has to come before the next test, because IsKeyOutside also gives 0 for a key without a node
    // and a missing target would be reported as IntoItself.
    if (targetNode == 0) return FolderMove::NoTarget;
    // A folder under itself would leave the tree with a loop of rows.
    if (target == source || IsKeyOutside(tree, source, target) == 0) return FolderMove::IntoItself;
    // Only the moved folder's row changes. The rows below it name their parent by key, and the
    // keys stay the same.
    rows.setCell(row, TreeNodeRow::kPrevKey, target);
    TreeListChanged[area] = -1;
    SaveTreeLists();
    const int node = tree.indexOfKey(source);
    // Text and Tag are read before the node is removed. The moved node keeps the text it showed,
    // count included, while its subfolders come back from their rows with bare names.
    const QString text = tree.text(node);
    const QString tag = tree.tag(node);
    tree.remove(node);
    // The target is looked up again because removing the source may have shifted the node indexes,
    // so targetNode can no longer be relied on.
    const int moved = tree.addNode(tree.indexOfKey(target), source, text, tag);
    tree.setSelectedImage(moved, TreeImages::kOpen);
    AttachFolderRows(tree, rows, source);
    return FolderMove::Moved;
}

// Dots are refused only when they are the whole name: "a.b" passes, ".." does not.
QString FolderNameProblem(const QString& name) {
    bool bad = name.isEmpty() || name == u"." || name == u".." || name.contains(u'/');
    for (QChar c : name) bad = bad || c.unicode() < 0x20 || c.unicode() == 0x7F;
    return bad ? QStringLiteral("ホルダー名に「/」、「.」、「..」や制御文字は使えません！") : QString();
}

// Parent links and other tables refer to a folder by its key, which a rename leaves alone, so no
// references need updating.
bool RenameUserFolder(FolderTree& tree, int node, const QString& name) {
    const int area = FolderAreaOfNode(tree, tree.key(node), 0);
    if (area == -1 || node < 1 || node > tree.nodeCount()) {
        MainProgramCall::Beep();
        return false;
    }
    const QString problem = FolderNameProblem(name);
    if (!problem.isEmpty()) {
        Refuse(problem);
        return false;
    }
    Table& rows = AreaRows(area);
    // A node without a row still takes the new label; there is just nothing to mark for saving.
    if (const int row = RowOfMyKey(rows, tree.key(node))) {
        rows.setCell(row, TreeNodeRow::kDisplayName, name);
        TreeListChanged[area] = -1;
    }
    tree.setTag(node, name);
    // The bare name replaces the whole text, so a count shown as in "name[3]" disappears until it
    // is set again.
    tree.setText(node, name);
    SaveTreeLists();
    return true;
}

bool DeleteUserFolder(FolderTree& tree, int node) {
    const QString key = tree.key(node);
    const int area = FolderAreaOfNode(tree, key, 0);
    // A fixed node such as 受信済 lies in its own area, so the area test alone would let it through;
    // the number test in IsUserMadeNode is what holds it back.
    if (area == -1 || IsUserMadeNode(tree, node) != -1) return false;
    Table& rows = AreaRows(area);
    if (const int row = RowOfMyKey(rows, key)) rows.removeRow(row);
    DeleteFolderRefs(key, area);
    // The tables that named the folder go to disk before the tree: a kill
    // in between must not leave them naming a number the next folder reuses.
    LVModule::SaveDirtyTables(-1);
    // Removing the folder's own row above sets no mark, and DeleteFolderRefs sets one only when it
    // finds subfolders. Without this line the deletion of a folder with none would not be saved.
    TreeListChanged[area] = -1;
    SaveTreeLists();
    tree.remove(node);
    return true;
}

}  // namespace TreeModule
