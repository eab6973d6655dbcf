#include "mailbox/tree/mailbox_folder_tree.h"
#include "mailbox/ui/tree/folder_tree_view.h"
#include "store/tree/tree_nodes.h"
#include "tests/support/temp_program_folder.h"

#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// The built tree shows in the widget in its own order, and a node the user
// picks is announced by its index, saying whether the tree's keys walked
// to it.
TEST(FolderTreeView, ShowsTheBuiltTreeAndAnnouncesPickedNodes) {
    kivotest::TempProgramFolder folder;
    MailboxFolderTree m;
    m.build(QDate(2002, 5, 20));
    FolderTreeView view(&m.tree());
    view.resize(240, 480);
    view.show();
    QList<int> picked;
    QList<bool> byKeys;
    QObject::connect(&view, &FolderTreeView::nodePicked, [&](int node, bool keys) {
        picked << node;
        byKeys << keys;
    });
    const QModelIndex root = view.model()->index(0, 0);
    EXPECT_EQ(root.data().toString().left(9), QStringLiteral("Kivo Mail"));
    ASSERT_EQ(view.model()->rowCount(root), 2);
    const QModelIndex mail = view.model()->index(0, 0, root);
    EXPECT_EQ(view.model()->index(2, 0, mail).data().toString(), QStringLiteral("迷惑"));

    view.setCurrentIndex(view.model()->index(0, 0, mail));
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.at(0), m.tree().fixedIndex(FixedNodes::kReceive));

    // Down walks to the next node; a click on a node picks it.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &down);
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked.at(1), m.tree().fixedIndex(FixedNodes::kSend));
    const QPoint at = view.visualRect(view.model()->index(0, 0, mail)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &click);
    }
    ASSERT_EQ(picked.size(), 3);
    EXPECT_EQ(picked.at(2), m.tree().fixedIndex(FixedNodes::kReceive));
    EXPECT_EQ(byKeys, (QList<bool>{false, true, false}));

    // The program opens and selects a node: the view follows without
    // announcing it as the user's pick.
    const int packed = m.tree().fixedIndex(FixedNodes::kPacked);
    TreeModule::ExpandSelectNode(m.tree(), packed);
    EXPECT_TRUE(view.isExpanded(view.nodeModel()->indexOfNode(packed)));
    EXPECT_EQ(view.nodeModel()->nodeOf(view.currentIndex()), packed);
    EXPECT_EQ(picked.size(), 3);
}

}  // namespace
