#include "foundation/controls/node_tree.h"
#include "foundation/tables/image_list.h"
#include "foundation/ui/node_tree_model.h"

#include <QPixmap>

#include <gtest/gtest.h>

namespace {

QPixmap NodeTreeSwatch(Qt::GlobalColor colour) {
    QPixmap p(16, 16);
    p.fill(colour);
    return p;
}

// A view over the model: rows follow the screen order through adds, sorting,
// removals and renumbering, the picture follows the image key of the node's
// state, and the view's expand and selection reach the tree.
TEST(NodeTreeModel, FollowsTheTreeInAView) {
    ImageList images;
    images.add(QStringLiteral("CLOSEHOLDER"), NodeTreeSwatch(Qt::red));
    images.add(QStringLiteral("OPENHOLDER"), NodeTreeSwatch(Qt::blue));
    NodeTree tree;
    const int root = tree.add(0, QStringLiteral("TR-0001"), QStringLiteral("root"), QStringLiteral("CLOSEHOLDER"));
    tree.setExpandedImage(root, QStringLiteral("OPENHOLDER"));
    NodeTreeView view(&tree, &images);
    NodeTreeModel& model = *view.nodeModel();
    view.resize(200, 300);
    view.show();

    for (const char* text : {"さ", "か", "あ"}) tree.add(root, QString::fromUtf8(text), QString::fromUtf8(text));
    const QModelIndex rootItem = model.index(0, 0);
    ASSERT_EQ(model.rowCount(rootItem), 3);
    auto rowTexts = [&] {
        QStringList out;
        for (int r = 0; r < model.rowCount(rootItem); ++r) out << model.index(r, 0, rootItem).data().toString();
        return out.join(u' ');
    };
    EXPECT_EQ(rowTexts(), QStringLiteral("さ か あ"));
    const QPersistentModelIndex ka = model.index(1, 0, rootItem);

    auto colourOf = [&](const QModelIndex& i) { return i.data(Qt::DecorationRole).value<QPixmap>().toImage().pixelColor(0, 0); };
    EXPECT_EQ(colourOf(rootItem), QColor(Qt::red));
    view.expand(rootItem);  // the user opens it
    EXPECT_TRUE(tree.isExpanded(root));
    EXPECT_EQ(rowTexts(), QStringLiteral("あ か さ"));
    EXPECT_EQ(ka.row(), 1);
    EXPECT_EQ(model.nodeOf(ka), tree.indexOfKey(QStringLiteral("か")));
    EXPECT_EQ(colourOf(rootItem), QColor(Qt::blue));

    tree.remove(tree.indexOfKey(QStringLiteral("さ")));  // renumbers か and あ
    EXPECT_EQ(rowTexts(), QStringLiteral("あ か"));
    ASSERT_TRUE(ka.isValid());
    EXPECT_EQ(model.nodeOf(ka), tree.indexOfKey(QStringLiteral("か")));

    view.setCurrentIndex(ka);  // the user clicks
    EXPECT_EQ(tree.selected(), tree.indexOfKey(QStringLiteral("か")));
    tree.select(tree.indexOfKey(QStringLiteral("あ")));  // the program selects
    EXPECT_EQ(model.nodeOf(view.currentIndex()), tree.indexOfKey(QStringLiteral("あ")));
    tree.setExpanded(root, false);
    EXPECT_FALSE(view.isExpanded(rootItem));
    tree.clear();
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
