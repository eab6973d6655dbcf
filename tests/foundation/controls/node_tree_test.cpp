/*
 * Checks NodeTree, whose nodes are addressed by a number from 1 in order of adding and also by a
 * unique key, with 0 for no node. Two tests use the seven-node SmallNodeTree, built afresh where
 * it is needed, and the other two build their own. Numbers, keys, links and the selection have to
 * agree after a change: removing a subtree renumbers the nodes made later, whereas sorting alters
 * only the order in which child and next walk.
 */
#include "foundation/controls/node_tree.h"

#include <gtest/gtest.h>

namespace {

// root(1) ─┬─ a(2) ─┬─ a1(4)
//          │        └─ a2(5) ── a21(7)
//          └─ b(3) ── b1(6)
struct SmallNodeTree {
    NodeTree t;
    // The first argument is the parent's number, 0 for a root, so a parent has to be added before
    // its children. The tests name nodes by these numbers, and reordering the lines would change
    // them.
    SmallNodeTree() {
        t.add(0, QStringLiteral("R"), QStringLiteral("root"));
        t.add(1, QStringLiteral("A"), QStringLiteral("a"));
        t.add(1, QStringLiteral("B"), QStringLiteral("b"));
        t.add(2, QStringLiteral("A1"), QStringLiteral("a1"));
        t.add(2, QStringLiteral("A2"), QStringLiteral("a2"));
        t.add(3, QStringLiteral("B1"), QStringLiteral("b1"));
        t.add(5, QStringLiteral("A21"), QStringLiteral("a21"));
    }
    // Joins the keys in number order, so one string shows both which nodes are left and how they
    // are numbered.
    QString keys() const {
        QString out;
        for (int n = 1; n <= t.count(); ++n) out += t.key(n) + u' ';
        return out.trimmed();
    }
};

TEST(NodeTree, NavigatesInScreenOrderAndAddressesByCreationOrder) {
    SmallNodeTree s;
    // The calls in the table run while the array is built, on the untouched tree; the loop below
    // only compares.
    struct Case {
        const char* what;
        int got, want;
    } cases[] = {
        {"count", s.t.count(), 7},
        {"parent of a21", s.t.parent(7), 5},
        {"root has no parent", s.t.parent(1), 0},
        {"first child of a", s.t.child(2), 4},
        {"next of a1", s.t.next(4), 5},
        {"no next after the last", s.t.next(5), 0},
        {"children of a", s.t.children(2), 2},
        {"children of a leaf", s.t.children(6), 0},
        {"key look-up", s.t.indexOfKey(QStringLiteral("B1")), 6},
        {"keys are case-sensitive", s.t.indexOfKey(QStringLiteral("b1")), 0},
        {"no node 0", s.t.child(0), 0},
        {"no node past the end", s.t.parent(8), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    // Node 2 already has the key A, so the add answers 0 and leaves the count at 7.
    EXPECT_EQ(s.t.add(1, QStringLiteral("A"), QStringLiteral("again")), 0) << "a key is unique";
    EXPECT_EQ(s.t.count(), 7);
    EXPECT_EQ(s.t.key(99), QString());
}

TEST(NodeTree, RemovingASubtreeRenumbersTheNodesMadeAfterIt) {
    // Removing A takes nodes 2, 4, 5 and 7 with it, so B moves from 3 to 2 and B1 from 6 to 3. The
    // selection is given as a number from before the removal but compared by key, because its
    // number may change.
    struct Case {
        const char* remove;
        const char* keysAfter;
        int selectBefore;
        const char* selectedAfter;  // key
    } cases[] = {
        {"A", "R B B1", 6, "B1"},
        {"A2", "R A B A1 B1", 7, ""},
        {"B1", "R A B A1 A2 A21", 7, "A21"},
        {"R", "", 2, ""},
    };
    for (const Case& c : cases) {
        SmallNodeTree s;
        s.t.select(c.selectBefore);
        s.t.remove(s.t.indexOfKey(QString::fromLatin1(c.remove)));
        EXPECT_EQ(s.keys(), QString::fromLatin1(c.keysAfter)) << c.remove;
        // If the selected node went with the subtree, as a21 does with A2, nothing is selected and
        // the key reads as empty.
        EXPECT_EQ(s.t.key(s.t.selected()), QString::fromLatin1(c.selectedAfter)) << c.remove;
        // Links and the key map follow the new numbers.
        for (int n = 1; n <= s.t.count(); ++n) {
            // Each remaining key has to lead back to its own number, which would catch a map entry
            // still holding an old one.
            EXPECT_EQ(s.t.indexOfKey(s.t.key(n)), n) << c.remove;
            const int p = s.t.parent(n);
            if (p) {
                // The row counts from 0 within the parent's child list, so it has to lead back to
                // the same node.
                EXPECT_EQ(s.t.childList(p)[s.t.row(n)], n) << c.remove;
            }
        }
        EXPECT_EQ(s.t.indexOfKey(QString::fromLatin1(c.remove)), 0) << "a removed key is free again";
    }
}

TEST(NodeTree, ExpandingSortsChildrenInJapaneseOrderAndKeepsThemSorted) {
    NodeTree t;
    const int root = t.add(0, QStringLiteral("R"), QStringLiteral("root"));
    for (const char* text : {"さくら", "あおい", "Beta", "カメラ", "alpha", "家族"})
        t.add(root, QString::fromUtf8(text), QString::fromUtf8(text));
    // Follows the child and next links, so it gives the order shown and not the order of numbers.
    auto order = [&t, root] {
        QStringList out;
        for (int n = t.child(root); n; n = t.next(n)) out << t.text(n);
        return out.join(u' ');
    };
    EXPECT_EQ(order(), QStringLiteral("さくら あおい Beta カメラ alpha 家族")) << "added order until sorted";
    EXPECT_FALSE(t.isSorted(root));
    t.setExpanded(root, true);
    EXPECT_TRUE(t.isSorted(root));
    EXPECT_EQ(order(), QStringLiteral("alpha Beta あおい カメラ さくら 家族"));
    // かぎ and カメラ begin with the same sound, so the second one decides and the new child goes in
    // between あおい and カメラ.
    t.add(root, QStringLiteral("K"), QStringLiteral("かぎ"));
    EXPECT_EQ(order(), QStringLiteral("alpha Beta あおい かぎ カメラ さくら 家族")) << "a new child takes its place";
    t.setExpanded(root, false);
    EXPECT_TRUE(t.isSorted(root)) << "collapsing leaves the order";
    // Creation order is untouched by sorting.
    EXPECT_EQ(t.text(2), QStringLiteral("さくら"));
    // The root is 1 and the six texts are 2 to 7, so the node added last is 8 although it is shown
    // fourth.
    EXPECT_EQ(t.indexOfKey(QStringLiteral("K")), 8);
}

// A selected image goes before the expanded one, and that before the plain one. The node stays
// expanded while the selection comes and goes, so clearing it brings back the open image and not
// the closed one.
TEST(NodeTree, ShowsTheImageOfItsState) {
    NodeTree t;
    const int n = t.add(0, QStringLiteral("N"), QStringLiteral("n"), QStringLiteral("CLOSEHOLDER"));
    t.setExpandedImage(n, QStringLiteral("OPENHOLDER"));
    EXPECT_EQ(t.shownImage(n), QStringLiteral("CLOSEHOLDER"));
    t.setExpanded(n, true);
    EXPECT_EQ(t.shownImage(n), QStringLiteral("OPENHOLDER"));
    t.setSelectedImage(n, QStringLiteral("SELECTED"));
    t.select(n);
    EXPECT_EQ(t.shownImage(n), QStringLiteral("SELECTED"));
    t.select(0);
    EXPECT_EQ(t.selected(), 0);
    EXPECT_EQ(t.shownImage(n), QStringLiteral("OPENHOLDER"));
}

}  // namespace
