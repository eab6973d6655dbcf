/*
 * Brings the counts on the mailbox tree's nodes up to date. One path hands a single box to the
 * tree module; the other counts the rows behind a kind of setting and writes the number to each
 * node whose tag matches. Both leave quietly when the window is not loaded or has no tree.
 */
#include "proxy/notice/box_counts.h"

#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "proxy/notice/new_mail_notify.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_nodes.h"
#include "store/tree/tree_window.h"

#include <QStringList>

namespace NewMailNotice {

namespace {


// Users with no user name are the groups.
int GroupCount() {
    const Table* users = TableList(MailBoxes::kUsers);
    int n = 0;
    for (int row = 1; users && row <= users->rowCount(); ++row)
        if (users->cell(row, UserRow::kUserName).isEmpty()) ++n;
    return n;
}

}  // namespace

void MailBoxCountSet(int box, int boxNode) {
    if (!((box >= 0 && box <= MailBoxes::kLastMail) || box == MailBoxes::kSpam)) return;
    TreeWindow& window = TreeModule::Window();
    FolderTree* tree = window.loaded() ? window.tree() : nullptr;
    if (!tree) return;
    // The box's nodes from its table; the shown node from its list when asked.
    TreeModule::BoxCountsAfterChange(*tree, {box}, window.shownNode(), boxNode != 0 ? nullptr : window.shownList());
}

void SettingCountSet(int kind) {
    QStringList names;
    int count = 0;
    switch (kind) {
    // These strings are compared with the nodes' tags as they stand: one that differs from its tag
    // leaves that node's count stale.
    case 0: names = {QStringLiteral("アカウント設定"), QStringLiteral("アカウント別")}; count = BoxRowCount(MailBoxes::kAcounts); break;
    case 1: names = {QStringLiteral("ユーザー設定"), QStringLiteral("ユーザー別")}; count = BoxRowCount(MailBoxes::kUsers); break;
    case 2:
        names = {QStringLiteral("メーラー設定"), QStringLiteral("外部メール"), QStringLiteral("メーラー別")};
        count = BoxRowCount(MailBoxes::kMailers);
        break;
    case 3: names = {QStringLiteral("アドレス帳設定")}; count = BoxRowCount(MailBoxes::kAddressBook); break;
    // Groups are rows of the users' table, so this counts a part of what kind 1 counts.
    case 4: names = {QStringLiteral("グループ設定")}; count = GroupCount(); break;
    default: return;
    }
    TreeWindow& window = TreeModule::Window();
    FolderTree* tree = window.loaded() ? window.tree() : nullptr;
    if (!tree) return;
    // Several nodes may carry one of the names, so the search goes on after a match.
    for (int node = 1; node <= tree->nodeCount(); ++node)
        if (names.contains(tree->tag(node))) TreeModule::SetNodeCount(*tree, node, nullptr, count, 0);
}

}  // namespace NewMailNotice
