// The routing of the lists' actions without a window: which command each
// action of each node kind reaches, with which list, and under the token.
#include "mailbox/routing/list_routing.h"

#include "store/tree/node_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One command as it reached the run callback. locked is sampled before the window's own take, so
// it tells only of the route's token, while done turns false only when the window's own take is
// refused.
struct RoutedRun {
    ListCommand command;
    bool subList;
    bool locked;  // under the route's token
    bool done;    // ran to its end: the window's own take of the token, when it makes one, granted
};

// The commands the window runs under a take of the token of its own, as it
// runs the account, user, mail-client and address-book lists' commands.
bool WindowTakesToken(ListCommand command) {
    // Compares the enumerators as integers with both ends included, so the answer depends on the
    // order in which ListCommand declares them. A command inserted between two ends joins that
    // range.
    const auto within = [command](ListCommand first, ListCommand last) {
        return int(command) >= int(first) && int(command) <= int(last);
    };
    return within(ListCommand::AcountNew, ListCommand::MailerDelete) ||
           within(ListCommand::AddressEdit, ListCommand::AddressMailNew);
}

// Builds a ListRouting whose outside calls are all fakes over the members below. The fakes read
// those members when called, so a test can change tokenFree, shift or fillingPumps between two
// events.
class RoutingCalls : public ::testing::Test {
protected:
    RoutingCalls() {
        ListRouteCalls calls;
        // As the station's token: never granted beside its holder, be it
        // the same window.
        calls.lockTake = [this] {
            // Two ways to be refused: another job holds the token (tokenFree is false) or this
            // side already does (locked is true). A nested take therefore fails instead of
            // counting up.
            if (!tokenFree || locked) return false;
            locked = true;
            return true;
        };
        calls.lockFree = [this] { locked = false; };
        // The capture copies lockTake as it stands now, so lockTake must be assigned before this
        // line. The copy also stays usable after calls is moved into the routing.
        calls.run = [this, take = calls.lockTake](ListCommand command, bool sub) {
            RoutedRun run{command, sub, locked, true};
            if (WindowTakesToken(command)) {
                // If the route still holds the token here, this take is refused and done becomes
                // false. That is how a test notices a route that locks around a command which
                // locks for itself.
                run.done = take();
                // Only a granted take is given back. After a refusal locked may belong to the
                // route, which frees it through lockFree.
                if (run.done) locked = false;
            }
            runs.push_back(run);
        };
        calls.nodeCountSet = [this] { ++counts; };
        calls.panesFilling = [this] { return fillingPumps > 0; };
        calls.pump = [this] {
            // Each pump brings the panes one step nearer to filled: from 3, the third pump ends
            // the filling. kNeverFilled is not counted down, so such a wait can only end by its
            // time limit.
            if (fillingPumps > 0 && fillingPumps < kNeverFilled) --fillingPumps;
        };
        calls.shiftDown = [this] { return shift; };
        calls.ctrlDown = [] { return false; };
        calls.postPetRow = [this] { return pet; };
        calls.saveFileOpen = [this] { ++saveOpens; };
        // Records whether the token was held at the moment the row was shown. A click leaves its
        // trace here and not in runs.
        calls.rowShow = [this] { shownLocked.push_back(locked); };
        routing = std::make_unique<ListRouting>(std::move(calls));
    }

    static constexpr int kNeverFilled = 1 << 30;
    std::unique_ptr<ListRouting> routing;
    std::vector<RoutedRun> runs;
    std::vector<bool> shownLocked;
    // False plays another job holding the token. lockFree does not touch it, so a test must set it
    // back itself.
    bool tokenFree = true;
    bool locked = false;
    bool shift = false;
    int pet = 0;
    int counts = 0;
    int fillingPumps = 0;
    int saveOpens = 0;
};

// Each case runs twice, first with the token free and then with it held elsewhere, so both the
// take and the refusal are checked for the same pair of kind and command.
TEST_F(RoutingCalls, AMenuChoiceTakesTheTokenOnlyForMailListsAndExternalMailboxes) {
    using C = ListCommand;
    struct Case {
        int kind;
        C command;
        bool token;
    } const cases[] = {
        {NodeKinds::kHolder, C::MailDelete, true},       {NodeKinds::kPacked, C::MailOpen, true},
        {NodeKinds::kDeleted, C::MailMove, true},        {NodeKinds::kUntreated, C::MailMarkRead, true},
        {NodeKinds::kByUser, C::MailReply, true},        {NodeKinds::kByAccount, C::MailPack, true},
        {NodeKinds::kByMailer, C::MailFont, true},       {NodeKinds::kPostPetBox, C::OutOpen, true},
        {NodeKinds::kOutlookBox, C::OutToReceive, true}, {NodeKinds::kMemo, C::MemoDelete, false},
        {NodeKinds::kAccounts, C::AcountDelete, false},  {NodeKinds::kUsers, C::UserDelete, false},
        {NodeKinds::kMailers, C::MailerStart, false},    {NodeKinds::kSaveFolder, C::SaveDelete, false},
        {NodeKinds::kJunk, C::HeldKeep, false},          {NodeKinds::kAddressBook, C::AddressEdit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        runs.clear();
        tokenFree = true;
        EXPECT_TRUE(routing->MenuCommand(c.kind, c.command));
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].command, c.command);
        EXPECT_FALSE(runs[0].subList);
        // A command that the window runs under its own take also shows false here, because the
        // sample comes before that take.
        EXPECT_EQ(runs[0].locked, c.token);
        EXPECT_FALSE(locked) << "the token is given back";
        // Another job holds the token: only the commands that need none run.
        runs.clear();
        tokenFree = false;
        // The result tells whether the choice was routed, not whether the command finished. A
        // command whose own take is refused still reaches run and counts as one record, with done
        // false.
        EXPECT_EQ(routing->MenuCommand(c.kind, c.command), !c.token);
        EXPECT_EQ(runs.size(), c.token ? 0u : 1u);
    }
}

// A kind without commands is turned away even with a valid command, and leaves the count alone.
// For a kind that has them, one granted and one refused choice give a count of 2.
TEST_F(RoutingCalls, KindsWithoutCommandsRouteNothingAndTheCountFollowsEveryRoutedChoice) {
    for (int kind : {NodeKinds::kTop, NodeKinds::kSettings, NodeKinds::kOutMail})
        EXPECT_FALSE(routing->MenuCommand(kind, ListCommand::OutOpen)) << kind;
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(counts, 0);
    routing->MenuCommand(NodeKinds::kHolder, ListCommand::MailDelete);
    tokenFree = false;
    routing->MenuCommand(NodeKinds::kHolder, ListCommand::MailDelete);
    EXPECT_EQ(counts, 2) << "the count is rewritten after a refused command too";
}

TEST_F(RoutingCalls, OpenAndDeleteSendTheKindsCommand) {
    using C = ListCommand;
    struct Case {
        int kind;
        C open;
        // None means that nothing is sent. The memo list's delete goes out as MailDelete here,
        // although its menu can also send MemoDelete.
        C remove;
    } const cases[] = {
        {NodeKinds::kHolder, C::MailOpen, C::MailDelete},      {NodeKinds::kByMailer, C::MailOpen, C::MailDelete},
        {NodeKinds::kMemo, C::MemoEdit, C::MailDelete},        {NodeKinds::kAccounts, C::AcountEdit, C::AcountDelete},
        {NodeKinds::kUsers, C::UserEdit, C::UserDelete},       {NodeKinds::kMailers, C::MailerStart, C::MailerDelete},
        {NodeKinds::kAddressBook, C::AddressEdit, C::AddressDelete}, {NodeKinds::kSaveFolder, C::None, C::SaveDelete},
        {NodeKinds::kPostPetBox, C::None, C::None},            {NodeKinds::kJunk, C::None, C::None},
        {NodeKinds::kOutMail, C::None, C::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        runs.clear();
        routing->ListItemOpen(c.kind, 3);
        routing->ListItemDelete(c.kind, 3);
        std::vector<C> sent;
        for (const RoutedRun& run : runs) sent.push_back(run.command);
        // Built in the order of the two calls, with None left out: a save folder expects
        // SaveDelete alone, and a kind with two None entries expects an empty list.
        std::vector<C> expected;
        for (C command : {c.open, c.remove})
            if (command != C::None) expected.push_back(command);
        EXPECT_EQ(sent, expected);
    }
    // The total over the whole table, in which one kind is a save folder. Its open goes through
    // saveFileOpen and so leaves no record in runs.
    EXPECT_EQ(saveOpens, 1) << "a save folder's file opens by its path";
    runs.clear();
    routing->ListItemOpen(NodeKinds::kHolder, 0);
    routing->ListItemDelete(NodeKinds::kHolder, 0);
    EXPECT_TRUE(runs.empty()) << "an empty list";
}

// Either condition alone is enough for the mail client. A postPetRow of 1 still opens the mail
// here, and only 2 sends it on. Each case sets both inputs, so nothing carries over from the one
// before.
TEST_F(RoutingCalls, AMailOpensInTheMailClientWithShiftOrForAPetMail) {
    struct Case {
        bool shift;
        int pet;
        ListCommand command;
    } const cases[] = {{false, 0, ListCommand::MailOpen},
                       {true, 0, ListCommand::MailMailerStart},
                       {false, 1, ListCommand::MailOpen},
                       {false, 2, ListCommand::MailMailerStart}};
    for (const Case& c : cases) {
        runs.clear();
        shift = c.shift;
        pet = c.pet;
        routing->ListItemOpen(NodeKinds::kHolder, 1);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].command, c.command);
    }
}

TEST_F(RoutingCalls, AnOpenWaitsForThePanesAndGivesUpAfterTwoSeconds) {
    fillingPumps = 3;
    routing->ListItemOpen(NodeKinds::kHolder, 1);
    ASSERT_EQ(runs.size(), 1u) << "opened once the panes were filled";
    runs.clear();
    // The pump never lowers this value, so the open can return only by giving up. The same routing
    // object is used again below to show that the give-up leaves it usable.
    fillingPumps = kNeverFilled;
    routing->ListItemOpen(NodeKinds::kHolder, 1);
    EXPECT_TRUE(runs.empty());
    fillingPumps = 0;
    routing->ListItemOpen(NodeKinds::kHolder, 1);
    EXPECT_EQ(runs.size(), 1u) << "the give-up cleared the re-entry flag";
}

TEST_F(RoutingCalls, TheMainListsEventsTakeTheTokenTheSubListsDoNot) {
    routing->MainDoubleClick(NodeKinds::kHolder, 1);
    routing->MainDeleteKey(NodeKinds::kHolder, 1);
    routing->MainClick(1);
    // Two records for three events: the click shows a row through rowShow and sends no command.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].locked);
    EXPECT_TRUE(runs[1].locked);
    EXPECT_EQ(shownLocked, std::vector<bool>{true});
    EXPECT_EQ(routing->ClickedList, 0);

    tokenFree = false;
    runs.clear();
    routing->MainDoubleClick(NodeKinds::kHolder, 1);
    routing->MainDeleteKey(NodeKinds::kHolder, 1);
    routing->MainClick(1);
    EXPECT_TRUE(runs.empty()) << "dropped while another job holds the token";
    // shownLocked was not cleared, so the 1 is the entry of the first click and the refused click
    // added none.
    EXPECT_EQ(shownLocked.size(), 1u);

    // The sub list's Delete acts on its own selected user, its double click
    // opens that user; neither needs the token.
    routing->SubDeleteKey(1);
    routing->SubDoubleClick();
    routing->SubMenuCommand(ListCommand::UserMove);
    // The token is still held elsewhere, so three records prove that the sub list's events reach
    // run without asking for it. Whether the window's own take was then granted is not checked
    // here.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].command, ListCommand::UserDelete);
    EXPECT_EQ(runs[1].command, ListCommand::UserEdit);
    EXPECT_EQ(runs[2].command, ListCommand::UserMove);
    for (const RoutedRun& run : runs) EXPECT_TRUE(run.subList);
    runs.clear();
    routing->SubDeleteKey(0);
    EXPECT_TRUE(runs.empty()) << "no users";
}

// A double click opens the row of every list whose kind opens one, under
// one take of the token: the route's, or the window's own around the
// settings lists' commands. Another job holding the token drops every open.
TEST_F(RoutingCalls, ADoubleClickOpensARowOfEveryKindUnderOneTakeOfTheToken) {
    using C = ListCommand;
    struct Case {
        int kind;
        C opened;
        // True where the route must hold the token around the open. False where it must leave the
        // token free, because the window's own take would otherwise be refused.
        bool routeToken;
    } const cases[] = {
        {NodeKinds::kHolder, C::MailOpen, true},       {NodeKinds::kUntreated, C::MailOpen, true},
        {NodeKinds::kByUser, C::MailOpen, true},       {NodeKinds::kMemo, C::MemoEdit, true},
        {NodeKinds::kAccounts, C::AcountEdit, false},  {NodeKinds::kUsers, C::UserEdit, false},
        {NodeKinds::kMailers, C::MailerStart, false},  {NodeKinds::kAddressBook, C::AddressEdit, false},
        {NodeKinds::kPostPetBox, C::None, true},       {NodeKinds::kJunk, C::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        runs.clear();
        tokenFree = true;
        routing->MainDoubleClick(c.kind, 2);
        if (c.opened == C::None) {
            EXPECT_TRUE(runs.empty());
        } else {
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs[0].command, c.opened);
            EXPECT_FALSE(runs[0].subList);
            EXPECT_EQ(runs[0].locked, c.routeToken);
            // For the accounts list, a route that kept the token would make the window's take
            // fail, and done would be false although the right command was sent.
            EXPECT_TRUE(runs[0].done) << "the open was refused the token";
        }
        EXPECT_FALSE(locked) << "the token is given back";
        runs.clear();
        tokenFree = false;
        routing->MainDoubleClick(c.kind, 2);
        // Accepts both ways of dropping an open: the mail list's route is refused and records
        // nothing, while the accounts list's command is recorded with done false.
        for (const RoutedRun& run : runs) EXPECT_FALSE(run.done) << "opened beside another job";
    }
    tokenFree = true;
    routing->MainDoubleClick(NodeKinds::kSaveFolder, 2);
    EXPECT_EQ(saveOpens, 1) << "a save folder's file opens under the token";
}

// A double click held back while its first press's mail was being shown
// waits for the panes no longer than two seconds counted from the double
// click: past them the mail is not opened. Only the mail lists wait.
TEST_F(RoutingCalls, ADoubleClickHeldBackByTheShowingWaitsTwoSecondsInAll) {
    struct Case {
        int kind;
        // Milliseconds already gone since the double click, which are taken off the wait. With
        // kPaneWaitMs - 20 and panes that never fill, some 20 ms remain before the open is
        // dropped.
        qint64 heldMs;
        int fillingPumps;
        // The limit itself is already too late: held for kPaneWaitMs - 1 the mail opens, held for
        // kPaneWaitMs it does not, even with filled panes. Accounts and memos open after 2500 ms
        // all the same.
        bool opened;
    } const cases[] = {
        {NodeKinds::kHolder, 0, 0, true},
        {NodeKinds::kHolder, ListRouting::kPaneWaitMs - 1, 0, true},
        {NodeKinds::kHolder, ListRouting::kPaneWaitMs, 0, false},
        {NodeKinds::kHolder, 2500, 0, false},
        {NodeKinds::kHolder, ListRouting::kPaneWaitMs - 20, kNeverFilled, false},
        {NodeKinds::kHolder, 1000, 3, true},
        {NodeKinds::kAccounts, 2500, 0, true},
        {NodeKinds::kMemo, 2500, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " held " << c.heldMs << " ms");
        runs.clear();
        fillingPumps = c.fillingPumps;
        routing->MainDoubleClick(c.kind, 1, c.heldMs);
        EXPECT_EQ(!runs.empty(), c.opened);
        // Holds for the dropped opens too: giving up on the panes must still return the token.
        EXPECT_FALSE(locked);
    }
}

// The Delete key is the list menu's 削除: the same command, token and count
// of the shown node afterwards, for every kind.
TEST_F(RoutingCalls, TheDeleteKeyRunsTheListMenusDelete) {
    for (int kind : {NodeKinds::kHolder, NodeKinds::kDeleted, NodeKinds::kMemo, NodeKinds::kAccounts,
                     NodeKinds::kUsers, NodeKinds::kSaveFolder, NodeKinds::kAddressBook}) {
        SCOPED_TRACE(kind);
        runs.clear();
        counts = 0;
        // The menu's run serves as the expected result for the key, so a changed delete command or
        // token rule passes only if both paths change together.
        routing->MenuCommand(kind, ListRouting::DeleteCommand(kind));
        const std::vector<RoutedRun> byMenu = runs;
        const int menuCounts = counts;
        runs.clear();
        counts = 0;
        routing->MainDeleteKey(kind, 2);
        // Must stop the test on a mismatch, since the loop below indexes byMenu with the positions
        // of runs.
        ASSERT_EQ(runs.size(), byMenu.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].command, byMenu[i].command);
            EXPECT_EQ(runs[i].locked, byMenu[i].locked);
            EXPECT_FALSE(runs[i].subList);
        }
        EXPECT_EQ(counts, menuCounts);
        // The comparison above would also pass if neither path had rewritten the count; this rules
        // that out.
        EXPECT_EQ(counts, 1) << "the shown node's count after the delete";
    }
}

TEST_F(RoutingCalls, TheToolbarsCaptionsNameTheirMailCommands) {
    struct Case {
        // The whole caption as the button carries it, with the & mnemonic and the half-width
        // katakana. Two different captions lead to MailMarkRead, and an empty one gives None.
        const char16_t* caption;
        ListCommand command;
    } const cases[] = {
        {u"受信済に変更(&J)", ListCommand::MailMarkRead},     {u"開封済に変更(&J)", ListCommand::MailMarkRead},
        {u"ﾒｰﾙ返信(&R)", ListCommand::MailReply},             {u"ﾒｰﾙ転送(&W)", ListCommand::MailForward},
        {u"ﾒｰﾗｰ起動(&A)", ListCommand::MailMailerStart},       {u"ﾕｰｻﾞｰ登録（編集）(&B)", ListCommand::MailUserRegist},
        {u"", ListCommand::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListRouting::MailCommandOfCaption(QString::fromUtf16(c.caption)), c.command);
}

}  // namespace
