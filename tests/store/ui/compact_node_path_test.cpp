// A folder's path for a dialog label starts at the node heading its area and
// is shortened in the middle when it does not fit.
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_lists.h"
#include "store/ui/compact_node_path.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QFont>

namespace {

TEST(CompactNodePath, ShortensPathsForDialogLabels) {
    kivotest::TempProgramFolder folder;
    TreeModule::LoadTreeLists();
    FolderTree t;
    TreeModule::FixedTreeMake(t, QStringLiteral("Kivo Mail"), QStringLiteral("[範囲]"));
    const int top = t.fixedIndex(FixedNodes::kUserSettings);
    const int a = t.addNode(top, QStringLiteral("TU-25000"), QStringLiteral("家族"), QStringLiteral("家族"));
    const int b = t.addNode(a, QStringLiteral("TU-25001"), QStringLiteral("とても長い名前のホルダー"), QStringLiteral("とても長い名前のホルダー"));
    const QFont font;
    EXPECT_EQ(TreeModule::CompactNodePath(t, b, top, 144000, font), QStringLiteral("ユーザー設定\\家族\\とても長い名前のホルダー"));
    const QString narrow = TreeModule::CompactNodePath(t, b, top, 1440, font);
    EXPECT_LT(narrow.size(), 20);
    EXPECT_TRUE(narrow.contains(QChar(0x2026)) || narrow.contains(QStringLiteral("..."))) << narrow.toStdString();
    EXPECT_EQ(TreeModule::CompactNodePath(t, b, 1, 144000, font), QString()) << "the root cannot head a path";
}

}  // namespace
