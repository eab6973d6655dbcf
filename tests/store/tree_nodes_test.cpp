// The folder tree's look-ups and bracketed counts, and the status text.
#include "store/status/status_msg.h"
#include "store/tree/tree_nodes.h"
#include "tests/store/store_window.h"

#include <gtest/gtest.h>

namespace {

// root > メール (top mail node) > 受信 > user folder > sub folder
struct Tree {
    // Nodes are added from the top down, because each call needs the index of its parent; parent 0
    // makes the root. The third argument is the shown text with its count, the last the bare name
    // that captions use.
    FolderTree t;
    int root, mail, receive, user, sub;
    Tree() {
        root = t.addNode(0, QStringLiteral("RT-0000"), QStringLiteral("KivoMail"), QStringLiteral("KivoMail"));
        mail = t.addNode(root, QStringLiteral("ML-0000"), QStringLiteral("メール[5]"), QStringLiteral("メール"));
        receive = t.addNode(mail, QStringLiteral("RV-0000"), QStringLiteral("受信[3]"), QStringLiteral("受信"));
        user = t.addNode(receive, QStringLiteral("UF-1000"), QStringLiteral("家族[2]"), QStringLiteral("家族"));
        sub = t.addNode(user, QStringLiteral("UF-1001"), QStringLiteral("太郎"), QStringLiteral("太郎"));
        // Marks where the walk towards the root ends, both for the look-up of ancestors and for
        // the counts.
        t.setTopMailNode(mail);
    }
    QStringList texts() const {
        QStringList all;
        // Node indexes run from 1 to nodeCount, and 0 stands for no node.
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

    // The window installs itself in the store's ports, so it must come after the check that
    // expects none.
    kivotest::LoadedTreeWindow window;
    // -1 means inside and 0 not. A key is inside itself, and the top mail node still counts as an
    // ancestor, but the root above it does not. An unknown key is inside nothing.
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
    // The last argument carries the change upward: 家族 goes from 2 to 3 and 受信 from 3 to 4, even
    // though the node it starts from shows no count.
    TreeModule::AddNodeCount(tree.t, tree.sub, 1, 0, -1);
    EXPECT_EQ(tree.t.text(tree.sub), QStringLiteral("太郎")) << "a node showing no count keeps its text";
    EXPECT_EQ(tree.t.text(tree.user), QStringLiteral("家族[3]"));
    EXPECT_EQ(tree.t.text(tree.receive), QStringLiteral("受信[4]"));
    EXPECT_EQ(tree.t.text(tree.mail), QStringLiteral("メール[5]")) << "the top mail node is not counted";
    EXPECT_EQ(tree.t.text(tree.root), QStringLiteral("KivoMail"));

    // 3 less 7 would be -4 and is held at 0. With the last argument 0 the parents keep their
    // counts.
    TreeModule::AddNodeCount(tree.t, tree.user, -7, -1, 0);
    EXPECT_EQ(tree.t.text(tree.user), QStringLiteral("家族[0]")) << "never below 0";
    EXPECT_EQ(tree.t.text(tree.receive), QStringLiteral("受信[4]")) << "not upward";
    // The caption joins the bare names from the root down to the node and ends with the new count.
    EXPECT_EQ(window.calls.last(), QStringLiteral("caption 詳細表示［KivoMail\\メール\\受信\\家族\\ ： 0］"));

    Table list;
    list.addRow(QStringLiteral("a"));
    list.addRow(QStringLiteral("b"));
    // With -1 the count is taken from the list's two rows and the 0 is ignored; with 0, as in the
    // next call, the given number 9 is shown whatever the list holds.
    TreeModule::SetNodeCount(tree.t, tree.receive, &list, 0, -1);
    EXPECT_EQ(tree.t.text(tree.receive), QStringLiteral("受信[2]"));
    TreeModule::SetNodeCount(tree.t, tree.receive, &list, 9, 0);
    EXPECT_EQ(tree.t.text(tree.receive), QStringLiteral("受信[9]"));

    // No such node: no text changes and the window hears nothing.
    const QStringList before = tree.texts();
    const qsizetype calls = window.calls.size();
    // The tree has five nodes, so 99 and 0 both name none. The -1 arguments ask for updates, so
    // the silence is due to the node alone.
    TreeModule::SetNodeCount(tree.t, 99, &list, 9, -1);
    TreeModule::AddNodeCount(tree.t, 0, 1, -1, -1);
    TreeModule::AddNodeCount(tree.t, 99, 1, -1, -1);
    EXPECT_EQ(tree.texts(), before);
    EXPECT_EQ(window.calls.size(), calls);
}

// Mode 0 keeps the text and shows it unless the panel is locked. Mode 1 shows it and locks without
// keeping it, mode 2 only keeps it, and mode 3 shows the kept text and unlocks. The other values
// tried, 4 and -1, change nothing.
TEST(StatusMsgSet, LockModes) {
    // From a panel showing and keeping "前" (locked or not), one call of the
    // mode; then what the panel shows, and what a release (mode 3) shows.
    struct Case {
        bool locked;
        int mode;
        const char16_t* shown;     // nullptr: the call shows nothing
        const char16_t* released;  // the kept text mode 3 brings back
    } cases[] = {
        {false, 0, u"新", u"新"}, {true, 0, nullptr, u"新"},   {false, 1, u"新", u"前"}, {true, 1, u"新", u"前"},
        {false, 2, nullptr, u"新"}, {true, 2, nullptr, u"新"}, {false, 3, u"前", u"前"}, {true, 3, u"前", u"前"},
        {false, 4, nullptr, u"前"}, {true, -1, nullptr, u"前"},
    };
    for (const Case& c : cases) {
        kivotest::LoadedTreeWindow window;
        // The panel's state outlives the window of one case, so it is reset before each.
        TreeModule::StatusMsgReset();
        TreeModule::StatusMsgSet(0, QStringLiteral("前"));
        // The lock text is shown but does not replace the kept "前", which mode 3 can therefore
        // bring back.
        if (c.locked) TreeModule::StatusMsgSet(1, QStringLiteral("処理中"));
        window.calls.clear();
        TreeModule::StatusMsgSet(c.mode, QStringLiteral("新"));
        const QStringList shown = c.shown ? QStringList{QStringLiteral("status ") + QString::fromUtf16(c.shown)}
                                          : QStringList{};
        EXPECT_EQ(window.calls, shown) << "locked " << c.locked << " mode " << c.mode;
        window.calls.clear();
        // The empty text passed here is not shown; mode 3 takes the kept one.
        TreeModule::StatusMsgSet(3, QString());
        EXPECT_EQ(window.calls, QStringList{QStringLiteral("status ") + QString::fromUtf16(c.released)})
            << "locked " << c.locked << " mode " << c.mode;
        // A locked panel would swallow a mode 0 text, so seeing it proves the release.
        TreeModule::StatusMsgSet(0, QStringLiteral("後"));
        EXPECT_EQ(window.calls.last(), QStringLiteral("status 後")) << "mode 3 unlocked the panel";
    }
    TreeModule::StatusMsgReset();
}

}  // namespace
