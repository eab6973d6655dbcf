// The list menu and sub menu per node kind: captions, indexes (separators
// count) and enabled states for an empty list and one with rows, with the
// speech engine available or not, against the layouts the window must show.
#include "mailbox/menus/list_menus.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/node_keys.h"

#include <gtest/gtest.h>

namespace {

// One expected entry: its caption and when it is enabled ('R' with rows,
// 'A' always, 'S' with speech, '-' a separator).
struct ExpectedEntry {
    const char16_t* caption;
    char rule;
};

// Entry i is expected at menu index i, separators included, so a line inserted into a layout moves
// the index of those after it. The family serves only to name the case in a failure message.
struct KindMenuCase {
    const char* family;
    int nodeKind;
    int fixedPosition;
    std::vector<ExpectedEntry> entries;
};

const std::vector<KindMenuCase>& KindMenuCases() {
    using namespace FixedNodes;
    namespace NK = NodeKinds;
    // Built at the first call and kept, so the returned reference stays valid. In the mail layout
    // the two read-aloud entries go by speech alone: they are enabled over an empty list if speech
    // is available, and disabled over a full one if it is not.
    static const std::vector<KindMenuCase> cases = {
        {"mail", NK::kHolder, kReceive,
         {{u"開く(&O)", 'R'}, {u"ﾒｰﾙHTML化(&V)", 'R'}, {u"受信済に変更(&J)", 'R'}, {u"ﾒｰﾙ返信(&R)", 'R'},
          {u"ﾒｰﾙ転送(&W)", 'R'}, {u"ﾒｰﾙ新規作成(&N)", 'A'}, {u"PostPet返信作成(&H)", 'R'}, {u"-", '-'},
          {u"ﾒｰﾙ読み上げ(&S)", 'S'}, {u"ﾀｲﾄﾙ読み上げ(&T)", 'S'}, {u"-", '-'}, {u"ﾒｰﾗｰ起動(&A)", 'R'},
          {u"ｱﾄﾞﾚｽ帳を開く", 'R'}, {u"ﾕｰｻﾞｰ登録（編集）(&B)", 'R'}, {u"ﾒｰﾙ制限（迷惑）登録", 'R'}, {u"-", '-'},
          {u"移動(&M)", 'R'}, {u"削除(&D)", 'R'}, {u"圧縮(&P)", 'R'}, {u"結合(&Y)", 'R'}, {u"再構築(&Z)", 'R'},
          {u"自動割振り(&V)", 'R'}, {u"-", '-'}, {u"削除メール処理（削除ホルダーへ）", 'R'},
          {u"削除メール完全消去", 'R'}, {u"-", '-'}, {u"表示項目選択(&I)", 'A'}, {u"ﾌｫﾝﾄ設定(&F)", 'A'}}},
        {"memo", NK::kMemo, kMemo,
         {{u"新規作成(&N)", 'A'}, {u"変更(&E)", 'R'}, {u"削除(&D)", 'R'}, {u"-", '-'}, {u"移動(&M)", 'R'},
          {u"結合(&A)", 'R'}, {u"-", '-'}, {u"表示項目選択(&I)", 'A'}, {u"ﾌｫﾝﾄ設定(&F)", 'A'}}},
        {"account", NK::kAccounts, kAccountSettings,
         {{u"新規作成(&N)", 'A'}, {u"変更(&E)", 'R'}, {u"子供作成(&C)", 'R'}, {u"削除(&D)", 'R'}, {u"-", '-'},
          {u"ﾒｰﾙ新規作成(&N)", 'R'}, {u"-", '-'}, {u"表示項目選択(&I)", 'A'}}},
        {"user", NK::kUsers, kUserSettings,
         {{u"ﾒｰﾗｰ起動(&A)", 'R'}, {u"ｱﾄﾞﾚｽ帳を開く(&O)", 'R'}, {u"ﾒｰﾙを書く(&W)", 'R'}, {u"-", '-'},
          {u"新規ｸﾞﾙｰﾌﾟ作成(&G)", 'A'}, {u"新規ﾕｰｻﾞｰ作成(&A)", 'A'}, {u"変更(&E)", 'R'}, {u"削除(&D)", 'R'},
          {u"-", '-'}, {u"移動(&M)", 'R'}, {u"-", '-'}, {u"表示項目選択(&I)", 'A'}}},
        {"mail client", NK::kMailers, kMailerSettings,
         {{u"ﾒｰﾗｰ起動(&A)", 'R'}, {u"-", '-'}, {u"自動登録(&A)", 'A'}, {u"手動登録(&M)", 'A'}, {u"変更(&E)", 'R'},
          {u"削除(&D)", 'R'}, {u"-", '-'}, {u"表示項目選択(&I)", 'A'}}},
        {"save folder", NK::kSaveFolder, kSaveHolder,
         {{u"開く(&O)", 'R'}, {u"-", '-'}, {u"移動(&M)", 'R'}, {u"削除(&D)", 'R'}, {u"-", '-'},
          {u"ﾌｫﾝﾄ設定(&F)", 'R'}, {u"表示項目選択(&I)", 'A'}}},
        {"held", NK::kJunk, kJunk,
         {{u"保留設定(&K)", 'R'}, {u"ﾒｰﾙ獲得設定(&G)", 'R'}, {u"ﾒｰﾙ削除設定(&D)", 'R'}, {u"-", '-'},
          {u"登録確認(&C)", 'R'}, {u"-", '-'}, {u"表示項目選択(&I)", 'A'}}},
        {"external", NK::kOutMail, kOutMail,
         {{u"受信ﾎﾙﾀﾞｰへ(&R)", 'R'}, {u"送信ﾎﾙﾀﾞｰへ(&S)", 'R'}, {u"-", '-'}, {u"開く(&O)", 'R'},
          {u"ﾒｰﾙHTML化(&V)", 'R'}, {u"-", '-'}, {u"ﾒｰﾙ新規作成(&N)", 'A'}, {u"ﾒｰﾙ返信(&R)", 'R'},
          {u"ﾒｰﾙ転送(&W)", 'R'}, {u"-", '-'}, {u"ﾕｰｻﾞｰ登録（編集）(&B)", 'R'}, {u"ﾒｰﾙ制限（迷惑）登録", 'R'},
          {u"-", '-'}, {u"表示項目選択(&I)", 'A'}, {u"ﾌｫﾝﾄ設定(&F)", 'A'}}},
        {"address book", NK::kAddressBook, kAddressSettings,
         {{u"変更(&E)", 'R'}, {u"削除(&D)", 'R'}, {u"-", '-'}, {u"ﾕｰｻﾞｰ登録（編集）(&B)", 'R'}, {u"-", '-'},
          {u"ﾒｰﾙ新規作成(&N)", 'R'}, {u"-", '-'}, {u"表示項目選択(&I)", 'A'}}},
    };
    return cases;
}

// Laid out when the list fills, and again only enabled when the menu opens.
TEST(ListMenusPerKind, CaptionsIndexesAndStatesFollowTheKindRowsAndSpeech) {
    // Nine families, two row counts, two speech states and two ways of reaching the menu make 72
    // runs. A rebuild of -1 lays the menu out; 0 keeps the layout and sets the states again.
    for (const KindMenuCase& c : KindMenuCases())
        for (int rows : {0, 3})
            for (bool speech : {false, true})
                for (int rebuild : {-1, 0}) {
                    SCOPED_TRACE(testing::Message() << c.family << " rows " << rows << " speech " << speech
                                                    << " rebuild " << rebuild);
                    ListMenus menus;
                    // The inputs are the node kind, the fixed position, the rows of the main list,
                    // the rows of the sub list and speech.
                    ListMenuInputs in{c.nodeKind, c.fixedPosition, rows, 0, speech};
                    // The earlier layout gets both conditions reversed, 0 rows before 3 and 5 rows
                    // before 0, so a state left over from it fails the checks below.
                    if (rebuild == 0) {
                        // Laid out with the other state; the opening enables anew.
                        ListMenuInputs before{c.nodeKind, c.fixedPosition, rows ? 0 : 5, 0, !speech};
                        ASSERT_EQ(menus.ListMenuSet(-1, before), -1);
                    }
                    // -1 is the answer for a node kind that has a list menu; the root and the
                    // settings nodes give 0.
                    ASSERT_EQ(menus.ListMenuSet(rebuild, in), -1);
                    const QList<ListMenuEntry>& got = menus.listEntries();
                    ASSERT_EQ(got.size(), qsizetype(c.entries.size()));
                    // The tag is the highest index in the menu, 27 for the 28 entries of the mail
                    // family.
                    EXPECT_EQ(menus.listTag(), int(c.entries.size()) - 1);
                    for (size_t i = 0; i < c.entries.size(); ++i) {
                        const ExpectedEntry& e = c.entries[i];
                        EXPECT_EQ(got[qsizetype(i)].caption, QString::fromUtf16(e.caption)) << "index " << i;
                        // A separator is checked for its caption and its place, but has no state
                        // or command to compare.
                        if (e.rule == '-') continue;
                        const bool on = e.rule == 'A' || (e.rule == 'R' && rows > 0) || (e.rule == 'S' && speech);
                        EXPECT_EQ(got[qsizetype(i)].enabled, on) << "index " << i;
                        // The way back has to agree as well: the command found at index i must
                        // lead to i again.
                        EXPECT_EQ(menus.MenuIndex(got[qsizetype(i)].command), int(i)) << "index " << i;
                    }
                }
}

TEST(ListMenusPerKind, SubMenuFollowsTheSubListRows) {
    // No entry here depends on speech, so the inputs below leave that field out.
    const std::vector<ExpectedEntry> expected = {
        {u"メーラー起動(&R)", 'R'}, {u"ｱﾄﾞﾚｽ帳を開く(&O)", 'R'}, {u"ﾒｰﾙを書く(&W)", 'R'}, {u"-", '-'},
        {u"新規ｸﾞﾙｰﾌﾟ作成(&G)", 'A'}, {u"新規ﾕｰｻﾞｰ作成(&A)", 'A'}, {u"変更(&E)", 'R'}, {u"削除(&D)", 'R'},
        {u"-", '-'}, {u"移動(&M)", 'R'}, {u"-", '-'}, {u"表示項目選択(&I)", 'A'}};
    for (int subRows : {0, 2}) {
        SCOPED_TRACE(subRows);
        ListMenus menus;
        // Laid out with the opposite row count, 2 for 0 and 0 for 2, so the refresh has to turn
        // the 'R' entries round. The main list has 4 rows in both calls, which must not enable
        // anything in this menu.
        EXPECT_EQ(menus.MakeSubMenu(-1, {NodeKinds::kAccounts, FixedNodes::kAccountSettings, 4, 2 - subRows}), -1);
        menus.SubMenuRefresh({NodeKinds::kAccounts, FixedNodes::kAccountSettings, 4, subRows});
        ASSERT_EQ(menus.subEntries().size(), qsizetype(expected.size()));
        // Twelve entries, so the highest index is 11.
        EXPECT_EQ(menus.subTag(), 11);
        for (size_t i = 0; i < expected.size(); ++i) {
            const ListMenuEntry& got = menus.subEntries()[qsizetype(i)];
            EXPECT_EQ(got.caption, QString::fromUtf16(expected[i].caption)) << "index " << i;
            if (expected[i].rule != '-') {
                EXPECT_EQ(got.enabled, expected[i].rule == 'A' || subRows > 0) << i;
            }
        }
    }
    // Asked of a new object, on which no layout call has been made: the places of the separators
    // are known from construction.
    EXPECT_EQ(ListMenus().SubMenuLines(), QList<int>({3, 8, 10}));
}

// The entries that also depend on the shown node and its fixed ancestor.
TEST(ListMenusPerKind, TheShownNodeDecidesCaptionsAndExtraStates) {
    using namespace FixedNodes;
    namespace NK = NodeKinds;
    struct NodeCase {
        const char* node;
        int kind;
        // Position of the fixed node that the shown node belongs to. It matters beside the kind:
        // グループ設定 has the kind kUsers, yet its move entry is disabled because of this position.
        int fixed;
        int rows;
        QList<int> enabled;   // indexes that must be enabled
        QList<int> disabled;  // and disabled
        // Captions that change with the node, by index; the other captions are not compared here.
        QList<std::pair<int, const char16_t*>> captions;
    };
    // Apart from the first case there are two rows, so an entry expected to be disabled is off
    // because of the node and not for want of rows. Entry 18 shows both effects: it reads 圧縮 under
    // the received range and 解凍 under 圧縮保存, and is off under 削除予定. Entry 10 tells the two external
    // mailboxes apart, being off for PostPet and on for Outlook.
    const QList<NodeCase> cases = {
        {"受信 empty", NK::kHolder, kReceive, 0, {5, 26, 27}, {0, 1, 2, 3, 4, 6, 11, 12, 13, 14, 16, 17, 18, 23, 24},
         {{2, u"受信済に変更(&J)"}}},
        {"未開封", NK::kUntreated, kUntreated, 2, {2, 17, 23}, {16, 18, 21}, {{2, u"開封済に変更(&J)"}}},
        {"圧縮保存 period", NK::kPacked, kPacked, 2, {16, 18, 21}, {23}, {{18, u"解凍(&U)"}}},
        {"受信済 range", NK::kHolder, kReceivedRange, 2, {18, 23}, {2, 16, 21}, {{18, u"圧縮(&P)"}}},
        {"削除予定", NK::kDeleted, kDeleted, 2, {16, 24}, {2, 18, 21, 23}, {}},
        {"アカウント別 child", NK::kByAccount, kByAccount, 2, {18, 21, 23}, {2, 16}, {}},
        {"グループ設定", NK::kUsers, kGroupSettings, 2, {6, 7}, {9}, {}},
        {"PostPet mailbox", NK::kPostPetBox, kOutMail, 2, {11}, {10}, {}},
        {"Outlook mailbox", NK::kOutlookBox, kOutMail, 2, {10, 11}, {}, {}},
    };
    for (const NodeCase& c : cases) {
        SCOPED_TRACE(c.node);
        ListMenus menus;
        // Both calls get the same inputs, so the second one must leave the node's own states and
        // captions as the layout set them, and not fall back to the plain rule by rows.
        ASSERT_EQ(menus.ListMenuSet(-1, {c.kind, c.fixed, c.rows, 0, false}), -1);
        // Opening the menu keeps them.
        menus.ListMenuSet(0, {c.kind, c.fixed, c.rows, 0, false});
        // An index named in neither list is left unchecked.
        for (int i : c.enabled) EXPECT_TRUE(menus.listEntries()[i].enabled) << "index " << i;
        for (int i : c.disabled) EXPECT_FALSE(menus.listEntries()[i].enabled) << "index " << i;
        for (const auto& [i, caption] : c.captions)
            EXPECT_EQ(menus.listEntries()[i].caption, QString::fromUtf16(caption));
    }
}

TEST(ListMenusPerKind, EveryCommandHoldsItsIndexFromTheLoadAndTheColumnChooserTheLastLayouts) {
    // The checks up to the first ListMenuSet read a menu set that has only been constructed, so
    // the indexes must already be there before any node is shown.
    ListMenus menus;
    // Each of the next four commands belongs to a different layout: mail, memo, held and the sub
    // menu.
    EXPECT_EQ(menus.MenuIndex(ListCommand::MailDelete), 17);
    EXPECT_EQ(menus.MenuIndex(ListCommand::MemoDelete), 2);
    EXPECT_EQ(menus.MenuIndex(ListCommand::HeldRegistCheck), 4);
    EXPECT_EQ(menus.MenuIndex(ListCommand::SubColumns), 11);
    // This command occurs in many layouts at different places, so its index is that of whichever
    // layout was made last.
    EXPECT_EQ(menus.MenuIndex(ListCommand::Columns), 6) << "the save folder is laid out last at the load";
    EXPECT_EQ(menus.ListMenuLines(ListMenus::kMail), QList<int>({7, 10, 15, 22, 25}));
    // In the account layout the command stands at 7. The mail layout that follows has to replace
    // this with 26, and the memo layout after it brings the index back to 7.
    menus.ListMenuSet(-1, {NodeKinds::kAccounts, FixedNodes::kAccountSettings, 1, 0, false});
    menus.ListMenuSet(-1, {NodeKinds::kHolder, FixedNodes::kReceive, 1, 0, false});
    EXPECT_EQ(menus.MenuIndex(ListCommand::Columns), 26);
    menus.ListMenuSet(-1, {NodeKinds::kMemo, FixedNodes::kMemo, 1, 0, false});
    EXPECT_EQ(menus.MenuIndex(ListCommand::Columns), 7);
}

TEST(ListMenusPerKind, TheRootAndSettingsNodesHaveNoListMenu) {
    for (int kind : {NodeKinds::kTop, NodeKinds::kSettings}) {
        ListMenus menus;
        // A full mail menu is laid out first, so the checks show that its 28 entries are cleared
        // away and not just left unused.
        menus.ListMenuSet(-1, {NodeKinds::kHolder, FixedNodes::kReceive, 1, 0, false});
        // 0 tells that the node has no list menu, where the other kinds answer -1.
        EXPECT_EQ(menus.ListMenuSet(-1, {kind, FixedNodes::kRoot, 0, 0, false}), 0);
        // One entry remains, which matches the tag of 0. It is enabled but carries no command, so
        // choosing it stands for nothing.
        ASSERT_EQ(menus.listEntries().size(), 1);
        EXPECT_EQ(menus.listTag(), 0);
        EXPECT_TRUE(menus.listEntries()[0].enabled);
        EXPECT_EQ(menus.listCommandAt(0), ListCommand::None);
    }
}

// The PostPet and Outlook mailboxes keep the states of their layout when the
// menu opens.
TEST(ListMenusPerKind, ExternalMailboxesAreNotReEnabledOnOpening) {
    ListMenus menus;
    // Laid out over an empty list, which leaves the first entry disabled.
    menus.ListMenuSet(-1, {NodeKinds::kOutlookBox, FixedNodes::kOutMail, 0, 0, false});
    // The opening reports -1 as usual although it changes no state: with 4 rows the first entry is
    // still off.
    EXPECT_EQ(menus.ListMenuSet(0, {NodeKinds::kOutlookBox, FixedNodes::kOutMail, 4, 0, false}), -1);
    EXPECT_FALSE(menus.listEntries()[0].enabled);
    // The counterpart: the same rows and the same fixed position, but the plain external mail
    // kind, whose first entry is enabled when the menu opens. The node kind alone makes the
    // difference.
    menus.ListMenuSet(-1, {NodeKinds::kOutMail, FixedNodes::kOutMail, 0, 0, false});
    menus.ListMenuSet(0, {NodeKinds::kOutMail, FixedNodes::kOutMail, 4, 0, false});
    EXPECT_TRUE(menus.listEntries()[0].enabled);
}

}  // namespace
