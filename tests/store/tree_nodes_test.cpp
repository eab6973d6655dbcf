// The folder tree's look-ups and bracketed counts, and the status text.
#include "foundation/tables/image_list.h"
#include "store/status/status_msg.h"
#include "store/tree/tree_nodes.h"
#include "tests/store/store_window.h"

#include <gtest/gtest.h>

namespace {

// root > メール (top mail node) > 受信 > user folder > sub folder
struct Tree {
    FolderTree t;
    int root, mail, receive, user, sub;
    Tree() {
        root = t.addNode(0, QStringLiteral("RT-0000"), QStringLiteral("KivoMail"), QStringLiteral("KivoMail"));
        mail = t.addNode(root, QStringLiteral("ML-0000"), QStringLiteral("メール[5]"), QStringLiteral("メール"));
        receive = t.addNode(mail, QStringLiteral("RV-0000"), QStringLiteral("受信[3]"), QStringLiteral("受信"));
        user = t.addNode(receive, QStringLiteral("UF-1000"), QStringLiteral("家族[2]"), QStringLiteral("家族"));
        sub = t.addNode(user, QStringLiteral("UF-1001"), QStringLiteral("太郎"), QStringLiteral("太郎"));
        t.setTopMailNode(mail);
    }
    QStringList texts() const {
        QStringList all;
        for (int node = 1; node <= t.nodeCount(); ++node) all << t.text(node);
        return all;
    }
};

TEST(TreeNodes, KeysAndAncestors) {
    Tree tree;
    EXPECT_EQ(TreeModule::NodeIndexOfKey(tree.t, QStringLiteral("UF-1001")), tree.sub);
    EXPECT_EQ(TreeModule::NodeIndexOfKey(tree.t, QStringLiteral("UF-9999")), 0);
    // Without a loaded window nothing is inside anything.
    EXPECT_EQ(TreeModule::IsKeyInside(tree.t, QStringLiteral("RV-0000"), QStringLiteral("UF-1001")), 0);

    kivotest::LoadedTreeWindow window;
    struct Case {
        const char* ancestor;
        const char* key;
        int expected;
    } cases[] = {
        {"RV-0000", "UF-1001", -1}, {"UF-1001", "UF-1001", -1}, {"UF-1000", "RV-0000", 0},
        {"RT-0000", "UF-1001", 0},  {"ML-0000", "UF-1000", -1}, {"RV-0000", "XX-0000", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TreeModule::IsKeyInside(tree.t, QString::fromLatin1(c.ancestor), QString::fromLatin1(c.key)),
                  c.expected)
            << c.ancestor << " " << c.key;
}

TEST(TreeNodes, CountsStayTrue) {
    kivotest::LoadedTreeWindow window;
    Tree tree;
    TreeModule::AddNodeCount(tree.t, tree.sub, 1, 0, -1);
    EXPECT_EQ(tree.t.text(tree.sub), QStringLiteral("太郎")) << "a node showing no count keeps its text";
    EXPECT_EQ(tree.t.text(tree.user), QStringLiteral("家族[3]"));
    EXPECT_EQ(tree.t.text(tree.receive), QStringLiteral("受信[4]"));
    EXPECT_EQ(tree.t.text(tree.mail), QStringLiteral("メール[5]")) << "the top mail node is not counted";
    EXPECT_EQ(tree.t.text(tree.root), QStringLiteral("KivoMail"));

    TreeModule::AddNodeCount(tree.t, tree.user, -7, -1, 0);
    EXPECT_EQ(tree.t.text(tree.user), QStringLiteral("家族[0]")) << "never below 0";
    EXPECT_EQ(tree.t.text(tree.receive), QStringLiteral("受信[4]")) << "not upward";
    EXPECT_EQ(window.calls.last(), QStringLiteral("caption 詳細表示［KivoMail\\メール\\受信\\家族\\ ： 0］"));

    Table list;
    list.addRow(QStringLiteral("a"));
    list.addRow(QStringLiteral("b"));
    TreeModule::SetNodeCount(tree.t, tree.receive, &list, 0, -1);
    EXPECT_EQ(tree.t.text(tree.receive), QStringLiteral("受信[2]"));
    TreeModule::SetNodeCount(tree.t, tree.receive, &list, 9, 0);
    EXPECT_EQ(tree.t.text(tree.receive), QStringLiteral("受信[9]"));

    // No such node: no text changes and the window hears nothing.
    const QStringList before = tree.texts();
    const qsizetype calls = window.calls.size();
    TreeModule::SetNodeCount(tree.t, 99, &list, 9, -1);
    TreeModule::AddNodeCount(tree.t, 0, 1, -1, -1);
    TreeModule::AddNodeCount(tree.t, 99, 1, -1, -1);
    EXPECT_EQ(tree.texts(), before);
    EXPECT_EQ(window.calls.size(), calls);
}

TEST(TreeNodes, FixedNodesAndImages) {
    EXPECT_EQ(TreeModule::NodeOfMailTable(0), -1) << "no window, no node";
    kivotest::LoadedTreeWindow window;
    window.fixed = {{0, 3}, {5, 8}, {6, 9}};
    EXPECT_EQ(TreeModule::NodeOfMailTable(0), 3);
    EXPECT_EQ(TreeModule::NodeOfMailTable(5), 8);
    EXPECT_EQ(TreeModule::NodeOfMailTable(6), -1) << "the memo box has no counted node";
    EXPECT_EQ(TreeModule::NodeOfMailTable(1), -1);

    ImageList images;
    images.add(QStringLiteral("MAIL0RECV"));
    images.add(QStringLiteral("MAILNRECV"));
    EXPECT_EQ(TreeModule::ImageIndexOfKey(images, QStringLiteral("MAILNRECV")), 2);
    EXPECT_EQ(TreeModule::ImageIndexOfKey(images, QStringLiteral("NONE")), 1);
}

TEST(StatusMsgSet, HeldTextWaitsForTheRelease) {
    kivotest::LoadedTreeWindow window;
    TreeModule::StatusMsgReset();
    TreeModule::StatusMsgSet(0, QStringLiteral("準備完了"));
    TreeModule::StatusMsgSet(1, QStringLiteral("メール受信中"));
    TreeModule::StatusMsgSet(0, QStringLiteral("エラー"));       // kept, not shown
    TreeModule::StatusMsgSet(2, QStringLiteral("受信完了"));     // kept only
    TreeModule::StatusMsgSet(3, QString());
    TreeModule::StatusMsgSet(0, QStringLiteral("次"));
    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("status 準備完了"), QStringLiteral("status メール受信中"),
                                         QStringLiteral("status 受信完了"), QStringLiteral("status 次")}));
}

}  // namespace
