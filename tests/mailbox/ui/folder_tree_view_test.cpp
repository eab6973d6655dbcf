#include "mailbox/tree/mailbox_folder_tree.h"
#include "mailbox/ui/tree/folder_tree_view.h"
#include "store/tree/tree_nodes.h"
#include "tests/support/temp_program_folder.h"

#include <QFont>

#include <gtest/gtest.h>

namespace {

// The built tree shows in the widget in its own order, and a node the user
// picks is announced by its index.
TEST(FolderTreeView, ShowsTheBuiltTreeAndAnnouncesPickedNodes) {
    kivotest::TempProgramFolder folder;
    MailboxFolderTree m;
    m.build(QDate(2002, 5, 20));
    FolderTreeView view(&m.tree());
    view.resize(240, 480);
    view.show();
    QList<int> picked;
    QObject::connect(&view, &FolderTreeView::nodePicked, [&picked](int node) { picked << node; });
    const QModelIndex root = view.model()->index(0, 0);
    EXPECT_EQ(root.data().toString().left(9), QStringLiteral("Kivo Mail"));
    ASSERT_EQ(view.model()->rowCount(root), 2);
    const QModelIndex mail = view.model()->index(0, 0, root);
    EXPECT_EQ(view.model()->index(2, 0, mail).data().toString(), QStringLiteral("迷惑"));

    view.setCurrentIndex(view.model()->index(0, 0, mail));
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.at(0), m.tree().fixedIndex(FixedNodes::kReceive));

    // The program opens and selects a node: the view follows without
    // announcing it as the user's pick.
    const int packed = m.tree().fixedIndex(FixedNodes::kPacked);
    TreeModule::ExpandSelectNode(m.tree(), packed);
    EXPECT_TRUE(view.isExpanded(view.nodeModel()->indexOfNode(packed)));
    EXPECT_EQ(view.nodeModel()->nodeOf(view.currentIndex()), packed);
    EXPECT_EQ(picked.size(), 1);
}

}  // namespace
