// One search run without the window: FIND and F3 go on from the last hit or
// from the row the user showed, the button is back to idle after every run,
// an Esc stops only a running list search and is forgotten after it, and the
// tree and the shown mail's text each keep their own place.
#include "mailbox/search/mail_find.h"

#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_store.h"
#include "mailbox/search/mail_search.h"
#include "store/tree/folder_tree.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class FindRuns : public ::testing::Test {
protected:
    FindRuns() {
        AllDEF::SetTableColumns(TableKinds::kMail, list);
        const char* senders[] = {"taro@example.jp", "hanako@example.jp", "Taro2@example.jp", "jiro@example.jp"};
        for (const char* sender : senders) {
            const int row = list.addRow(QString::fromLatin1(sender));
            list.setCell(row, MailRow::kFrom, QString::fromLatin1(sender));
        }
        MailFindCalls calls;
        calls.findButtonSet = [this](bool idle) { buttons.push_back(idle); };
        calls.historyAdd = [this](const QString& text) { history << text; };
        calls.nodeListFill = [this] { ++fills; };
        calls.textFind = [this](const QString&, int offset) {
            textFrom.push_back(offset);
            return offset + 10;
        };
        calls.hitShow = [this](int row) { shown.push_back(row); };
        calls.busyPointer = [this](bool busy) { busyNow = busy; };
        calls.pump = [this] {
            ++pumps;
            if (escAtPump > 0 && pumps == escAtPump) find->EscPressed();
        };
        find = std::make_unique<MailFind>(std::move(calls));
        scene.tree = &tree;
        scene.list = &list;
    }
    void run(const QString& text, int item = MailRow::kFrom, bool backwards = false) {
        find->FindStart(text, item, backwards, scene);
    }

    Table list;
    FolderTree tree;
    MailFindScene scene;
    std::unique_ptr<MailFind> find;
    std::vector<bool> buttons;
    QStringList history;
    std::vector<int> shown;
    std::vector<int> textFrom;
    int fills = 0;
    int pumps = 0;
    int escAtPump = 0;
    bool busyNow = false;
};

TEST_F(FindRuns, EachRunGoesOnFromTheLastHitOrFromTheShownRow) {
    struct Step {
        const char* what;
        int showRow;  // a row the user showed before the run, 0 none
        bool backwards;
        int hit;
    };
    const Step steps[] = {{"first", 0, false, 1}, {"next", 0, false, 3}, {"wraps", 0, false, 1},
                          {"back", 0, true, 3},   {"from a shown row", 2, false, 3},
                          {"back from a shown row", 4, true, 3}};
    for (const Step& s : steps) {
        shown.clear();
        buttons.clear();
        if (s.showRow > 0) find->PositionSet(s.showRow, 0);
        run(QStringLiteral("taro"), MailRow::kFrom, s.backwards);
        EXPECT_EQ(shown, std::vector<int>{s.hit}) << s.what;
        EXPECT_EQ(find->listPosition(), s.hit) << s.what;
        EXPECT_EQ(buttons, (std::vector<bool>{false, true})) << s.what;
        EXPECT_FALSE(busyNow) << s.what;
    }
    EXPECT_EQ(history.size(), 6);
    // A list filled anew is searched from its start.
    find->ListPositionReset();
    shown.clear();
    run(QStringLiteral("taro"));
    EXPECT_EQ(shown, std::vector<int>{1});
}

TEST_F(FindRuns, AnEmptyFieldOnlyPutsTheButtonBack) {
    find->PositionSet(3, 0);
    run(QString());
    EXPECT_EQ(buttons, std::vector<bool>{true});
    EXPECT_TRUE(history.isEmpty());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(find->listPosition(), 3);
}

TEST_F(FindRuns, EscStopsARunningListSearchAndIsForgottenAfterIt) {
    // Pressed while idle, it stops nothing.
    find->EscPressed();
    run(QStringLiteral("jiro*"));
    EXPECT_EQ(shown, std::vector<int>{4});
    // Pressed while the list search serves events, it stops that search...
    shown.clear();
    find->ListPositionReset();
    pumps = 0;
    escAtPump = 1;
    run(QStringLiteral("jiro*"));
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(find->listSearching());
    // ...and the next search runs to its hit.
    escAtPump = 0;
    run(QStringLiteral("jiro*"));
    EXPECT_EQ(shown, std::vector<int>{4});
    // FINDSTOP asked before a new FIND is cleared by it.
    shown.clear();
    find->StopAsk();
    find->StopClear();
    run(QStringLiteral("hanako*"));
    EXPECT_EQ(shown, std::vector<int>{2});
}

TEST_F(FindRuns, TheTreeAndTheShownMailKeepTheirOwnPlaces) {
    const int mail = tree.addNode(0, QStringLiteral("a"), QStringLiteral("メール"), QStringLiteral("メール"));
    const int memo1 = tree.addNode(mail, QStringLiteral("b"), QStringLiteral("メモ帳"), QStringLiteral("メモ帳"));
    tree.addNode(mail, QStringLiteral("c"), QStringLiteral("受信"), QStringLiteral("受信"));
    const int memo2 = tree.addNode(0, QStringLiteral("d"), QStringLiteral("メモ帳2"), QStringLiteral("メモ帳2"));
    std::vector<int> opened;
    for (int i = 0; i < 3; ++i) {
        run(QStringLiteral("メモ帳*"), MailSearch::kTreeItem);
        opened.push_back(tree.selected());
    }
    EXPECT_EQ(opened, (std::vector<int>{memo1, memo2, memo1}));
    EXPECT_EQ(fills, 3);
    EXPECT_TRUE(tree.isExpanded(mail)) << "the found node's branch is opened";
    EXPECT_EQ(find->listPosition(), 0) << "the tree search leaves the list's place alone";
    fills = 0;
    run(QStringLiteral("どこにもない"), MailSearch::kTreeItem);
    EXPECT_EQ(fills, 0) << "no match opens nothing";

    run(QStringLiteral("駅"), MailSearch::kShownMailItem);
    run(QStringLiteral("駅"), MailSearch::kShownMailItem);
    find->PositionSet(2, 0);
    run(QStringLiteral("駅"), MailSearch::kShownMailItem);
    EXPECT_EQ(textFrom, (std::vector<int>{0, 10, 0}));
    EXPECT_TRUE(shown.empty());
}

}  // namespace
