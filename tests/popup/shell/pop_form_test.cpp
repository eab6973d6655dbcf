// The pop-up's rules as slot 5 of the real channel: the "P", "A" and "Q"
// lines, the caption, the buttons, the rows, the requests and the end.
#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/ui/node_list_view.h"
#include "popup/popup_texts.h"
#include "popup/ui/pop_form_window.h"
#include "tests/popup/shell/popup_harness.h"

#include <QFile>
#include <QHeaderView>

#include <algorithm>
#include <functional>

namespace {

using popuptest::MailLine;
using popuptest::PopUpChannel;

// The window's caption: the list's title with its count, then the version.
TEST_F(PopUpChannel, TheCaptionCountsTheRowsUnderTheListsTitle) {
    ASSERT_TRUE(start());
    PopFormWindow window(*form_);
    // The version text itself is left open: the caption must begin with the tag and the opening of
    // the version bracket and end with the closing bracket. A new version number therefore does
    // not break the test, and a failure prints the whole caption.
    const auto captioned = [&](const QString& tag) {
        const QString caption = window.windowTitle();
        return caption.startsWith(tag + QStringLiteral("[ﾊﾞｰｼﾞｮﾝ ")) && caption.endsWith(u']')
                   ? ::testing::AssertionSuccess()
                   : ::testing::AssertionFailure() << caption.toStdString();
    };
    // Before a list is loaded the caption has neither a count nor the title of a box.
    EXPECT_TRUE(captioned(QStringLiteral("メール表示")));
    const struct {
        int kind;
        QString title;
        QString tag;
    } cases[] = {
        {0, QString(), QStringLiteral("受信メール表示[3件] ")},
        {1, QString(), QStringLiteral("受信済メール表示[3件] ")},
        {3, QString(), QStringLiteral("送信済メール表示[3件] ")},
        {-1, QStringLiteral("検索結果〔会議〕"), QStringLiteral("検索結果〔会議〕表示[3件] ")},
        {9, QString(), QStringLiteral("ユーザ定義メール表示[3件] ")},
    };
    // The cases share one form, so each load has to replace the rows of the one before: rows added
    // to the old ones would give a count of 6 at the second case. The trailing space belongs to
    // the tag and parts it from the version bracket. Kind -1 goes with a title of its own, which
    // is taken as it stands with 表示 put after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag.toStdString());
        showMails(ThreeMails(), c.kind, c.title);
        EXPECT_EQ(form_->Tag, c.tag);
        EXPECT_TRUE(captioned(c.tag));
        EXPECT_EQ(form_->PopUpList.cell(1, 9), QStringLiteral("m3")) << "newest first";
        EXPECT_TRUE(form_->PopUpList.isSelected(1));
    }
}

// A click on a column's title in the window sorts the list by that column in
// the order a Japanese reader expects (あ, イ, う; not the order of the
// characters' codes), the order turned over at each click.
TEST_F(PopUpChannel, AClickOnAColumnTitleSortsTheListInJapaneseOrder) {
    ASSERT_TRUE(start());
    PopFormWindow window(*form_);
    // The titles are chosen so that the two orders differ: by character code they would come as
    // あいさつ, うんどう会, イベント, since katakana lie after hiragana. That is neither the expected order nor
    // its reverse, so a plain comparison of codes fails at the first click.
    showMails({{QStringLiteral("k1"), QStringLiteral("うんどう会"), QStringLiteral("2026/12/14 09:00:00")},
               {QStringLiteral("k2"), QStringLiteral("あいさつ"), QStringLiteral("2026/12/14 10:00:00")},
               {QStringLiteral("k3"), QStringLiteral("イベント"), QStringLiteral("2026/12/14 11:00:00")}});
    const QStringList japanese{QStringLiteral("あいさつ"), QStringLiteral("イベント"), QStringLiteral("うんどう会")};
    QStringList reversed = japanese;
    std::reverse(reversed.begin(), reversed.end());
    // Read from the form's list and not from the window's widget, so the test sees that the click
    // reached the form. Rows count from 1.
    const auto titles = [&] {
        QStringList shown;
        for (int row = 1; row <= form_->PopUpList.rowCount(); ++row) shown << form_->PopUpList.cell(row, MailRow::kTitle);
        return shown;
    };
    QHeaderView* header = window.mailList()->horizontalHeader();
    // The header's signal is emitted directly, which runs the slots connected to it without a
    // mouse event or a window on the screen.
    emit header->sectionClicked(MailRow::kTitle);
    const QStringList first = titles();
    // The direction of the first click is left open; the second click must then give exactly the
    // other one.
    EXPECT_TRUE(first == japanese || first == reversed) << first.join(u' ').toStdString();
    emit header->sectionClicked(MailRow::kTitle);
    EXPECT_EQ(titles().join(u' '), (first == japanese ? reversed : japanese).join(u' '));
}

TEST_F(PopUpChannel, EachAllWordActsOnButtonsAndRowsAndIsAnswered) {
    ASSERT_TRUE(start());
    showMails(ThreeMails());
    // buttonIndex counts from 1, while buttons() is indexed from 0.
    const int recv = form_->buttonIndex(PopUpTexts::kKeyMailRecv) - 1;
    const int send = form_->buttonIndex(PopUpTexts::kKeyMailSend) - 1;
    const struct {
        QString words;
        bool recvBusy;
        bool sendBusy;
        QStringList rows;  // the MSIDs left, in order
    } cases[] = {
        {QStringLiteral("RS"), true, false, {"m3", "m2", "m1"}},
        {QStringLiteral("ss"), true, true, {"m3", "m2", "m1"}},
        {QStringLiteral("RE"), false, true, {"m3", "m2", "m1"}},
        {QStringLiteral("SE"), false, false, {"m3", "m2", "m1"}},
        {QStringLiteral("RM\tM2"), false, false, {"m3", "m1"}},
        {QStringLiteral("RM\tnone"), false, false, {"m3", "m1"}},
        {QStringLiteral("Set\tm1\tDate\t2026/12/15 08:00:00"), false, false, {"m3", "m1"}},
        {QStringLiteral("Nonsense\tm1"), false, false, {"m3", "m1"}},
        {QStringLiteral("ReFlesh\tm3\t 1"), false, false, {"m1"}},
    };
    // The cases build on each other, since the form keeps its state: "ss" leaves the receive
    // button busy from "RS", and the row m2 stays away once "RM" took it. The words and the MSID
    // match in either case of letters, and an unknown MSID or word changes nothing. The last case
    // names box 1 while box 0 is shown, and m3, being listed, loses its row without a reload.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.toStdString());
        all(c.words);
        EXPECT_EQ(form_->buttons()[size_t(recv)].pressed, c.recvBusy);
        EXPECT_EQ(form_->buttons()[size_t(recv)].enabled, !c.recvBusy);
        EXPECT_EQ(form_->buttons()[size_t(send)].pressed, c.sendBusy);
        QStringList rows;
        for (int r = 1; r <= form_->PopUpList.rowCount(); ++r) rows.append(form_->PopUpList.cell(r, 9));
        EXPECT_EQ(rows, c.rows);
        // The caption counts the rows that are left.
        EXPECT_EQ(form_->Tag, QStringLiteral("受信メール表示[%1件] ").arg(c.rows.size()));
    }
    // The new date makes m1 the newest mail, yet the rows above stayed in the order m3, m1: a
    // "Set" of the date changes the cell and does not sort the list again.
    EXPECT_EQ(form_->PopUpList.cell(rowOf(QStringLiteral("m1")), 15), QStringLiteral("2026/12/15 08:00:00"));
    EXPECT_TRUE(requests().isEmpty());
    EXPECT_FALSE(finished_);
}

TEST_F(PopUpChannel, AReflehOfAnUnlistedMailReloadsOnlyTheBoxShown) {
    ASSERT_TRUE(start());
    showMails(ThreeMails());
    // The box's file gains a mail the list does not show yet.
    std::vector<MailLine> four = ThreeMails();
    four.push_back({QStringLiteral("m4"), QStringLiteral("新着"), QStringLiteral("2026/12/14 12:00:00"),
                    QStringLiteral("shiro@example.jp")});
    // Only the file changes here; the form learns of it when a line makes it read the file again.
    // The row count below thus tells whether a reload took place: 3 without one, 4 after it.
    ASSERT_TRUE(popuptest::WriteMailList(listFile_, four));
    all(QStringLiteral("ReFlesh\tgone\t 1"));
    EXPECT_EQ(form_->PopUpList.rowCount(), 3) << "another box";
    all(QStringLiteral("ReFlesh\tgone\t 0"));
    EXPECT_EQ(form_->PopUpList.rowCount(), 4) << "the box shown";
    EXPECT_EQ(form_->Tag, QStringLiteral("受信メール表示[4件] "));
}

// A list loaded, however it is asked for, is laid out once a minimised window
// is restored, and comes forward once, before the caption names it: a window
// asked for by one who saw the list named is asked after the pop-up's raise,
// which never lays the pop-up over it.
TEST_F(PopUpChannel, AListLoadedComesForwardOnceBeforeItsCaptionNamesIt) {
    ASSERT_TRUE(start());
    const struct {
        const char* name;
        std::function<void()> load;
    } cases[] = {
        {"a P line", [&] { showMails(ThreeMails()); }},
        {"F5", [&] { form_->keyF5(); }},
        {"a REFLESH of a mail not listed", [&] { all(QStringLiteral("ReFlesh\tgone\t 0")); }},
    };
    // The order of the cases matters: F5 and the REFLESH load again the list that the P line of
    // the first case named, and the REFLESH reloads because its box 0 is the one shown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Steps of the start or of the case before would otherwise stand in front of those of this
        // load.
        steps_.clear();
        c.load();
        // A failed ASSERT inside a helper only returns from that helper, so the test has to stop
        // here itself.
        ASSERT_FALSE(HasFatalFailure());
        // The whole sequence is compared as one string, so a step done twice, such as a second
        // "front", fails just as a wrong order does.
        EXPECT_EQ(steps_.join(u' ').toStdString(), "restore layout front changed");
    }
}

TEST_F(PopUpChannel, RemovingTheLastRowEndsThePopUpUnlessTheQuickViewIsOpen) {
    ASSERT_TRUE(start());
    showMails({ThreeMails()[0]});
    // The quick view opens with the first "Digest" answer.
    const QString text = WorkFolder() + QStringLiteral("m1.txt");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("body");
    // Closing writes the buffered bytes out, so the text is complete on the disk before the
    // "Digest" line names it.
    f.close();
    select(1);
    form_->MailListClick();
    // Three ticks let the wait after the click run out, so the click is dealt with before the
    // answer comes.
    for (int i = 0; i < 3; ++i) form_->DBWaitTimerTick();
    all(QStringLiteral("Set\tm1\tDigest\t") + text + QStringLiteral("\tbody"));
    ASSERT_NE(form_->quickView(), nullptr);
    all(QStringLiteral("RM\tm1"));
    EXPECT_FALSE(finished_) << "the quick view keeps the pop-up";
    form_->quickView()->unload();
    // The result is not tested here; the next line reports a timeout with its reason.
    EventWait::until([this] { return finished_; }, 2000);
    EXPECT_TRUE(finished_) << "closing the quick view over an empty list ends it";
    // The "Quit" line travels over the channel and can arrive after finished_ is set, so it is
    // waited for separately.
    ASSERT_TRUE(EventWait::until([this] { return count(QStringLiteral("Quit\t0005")) == 1; }, 5000));
}

TEST_F(PopUpChannel, TheEndComesWhenBothListsAreEmpty) {
    // The spam file is written before the start, so that the second list has a row when the mail
    // list becomes empty.
    ASSERT_TRUE(popuptest::WriteSpamList(TableFileName(MailBoxes::kSpam),
                                         {{QStringLiteral("s1"), QStringLiteral("儲かる話"), QStringLiteral("x@spam.example"),
                                           QStringLiteral("2026/12/14 08:00:00")}}));
    ASSERT_TRUE(start());
    showMails({ThreeMails()[0]});
    ASSERT_TRUE(form_->SpamShown);
    // m1 is the one mail listed, so this empties the mail list. The row s1 alone must now hold the
    // program open, and PopUpEmptyChk answers 0 for that state.
    all(QStringLiteral("ReFlesh\tm1\t 1"));
    EXPECT_FALSE(finished_) << "the spam list still has a row";
    EXPECT_EQ(form_->PopUpEmptyChk(), 0);
    // Counted just before the last line: the earlier lines may have been answered, and only a
    // further answer would be wrong.
    const int acks = count(ChannelWord::Ack);
    fromMain(QStringLiteral("All\tReFlesh\ts1\t 5"));
    ASSERT_TRUE(EventWait::until([this] { return finished_; }, 5000));
    // An answer sent in spite of the end would need time to arrive; without this wait the count
    // below could pass too early.
    EventWait::pumpFor(100);
    EXPECT_EQ(count(ChannelWord::Ack), acks) << "a line that ends the program is not answered";
    EXPECT_EQ(count(QStringLiteral("Quit\t0005")), 1);
}

TEST_F(PopUpChannel, AMissingListFileEndsThePopUpWithoutAnAnswer) {
    ASSERT_TRUE(start());
    // No file of this name was written, so the load fails. Unlike the main program's own "Quit",
    // this end is announced with "Quit" and the slot number, and the P line gets no Ack.
    fromMain(popuptest::PopUpLine(folder_ + QStringLiteral("none.inf"), 0));
    ASSERT_TRUE(EventWait::until([this] { return finished_; }, 5000));
    ASSERT_TRUE(EventWait::until([this] { return count(QStringLiteral("Quit\t0005")) == 1; }, 5000));
    EXPECT_EQ(count(ChannelWord::Ack), 0);
    EXPECT_EQ(form_->PopUpList.rowCount(), 0);
}

TEST_F(PopUpChannel, BrokenRowsOfAListFileAreSkipped) {
    ASSERT_TRUE(start());
    showMails(ThreeMails());
    QFile f(listFile_);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // The first line has a quotation mark out of place, the second is well formed but has two
    // fields only. Neither may become a row or keep the three good rows before them from loading.
    f.write("\"cut short,\"2026\r\n\"a\",\"b\"\r\n");
    f.close();
    // The MSID is not listed and box 0 is the one shown, which makes the form read the file again.
    all(QStringLiteral("ReFlesh\tgone\t 0"));
    EXPECT_EQ(form_->PopUpList.rowCount(), 3);
}

TEST_F(PopUpChannel, QuitEndsWithoutAWordAndLowerCaseIsNoLetter) {
    ASSERT_TRUE(start());
    fromMain(QStringLiteral("quit"));
    // Nothing is expected to happen, so there is no event to wait for: the time gives a wrong
    // reaction the chance to show.
    EventWait::pumpFor(200);
    EXPECT_FALSE(finished_);
    fromMain(ChannelWord::Quit);
    ASSERT_TRUE(EventWait::until([this] { return finished_; }, 5000));
    EventWait::pumpFor(100);
    // The line sent at the start is the only one: the lower-case word got no answer, and an end
    // ordered by the main program is not reported back with a "Quit".
    EXPECT_EQ(main_.lines[SlotPopUp], QStringList{QStringLiteral("Active\t0005")});
}

TEST_F(PopUpChannel, QuickClicksSendOneRequestForTheLastRow) {
    ASSERT_TRUE(start());
    showMails(ThreeMails());
    // Three clicks 100 ms apart (one timer tick each), then the wait runs out.
    for (int row = 1; row <= 3; ++row) {
        // Each click starts the wait anew, so the single tick after it does not use up the three
        // ticks needed. After the loop one tick has passed since the click on row 3; the two ticks
        // below complete the wait, and the request goes out for m1, the oldest mail and so the
        // last row.
        select(row);
        form_->MailListClick();
        form_->DBWaitTimerTick();
    }
    EXPECT_TRUE(requests().isEmpty());
    form_->DBWaitTimerTick();
    form_->DBWaitTimerTick();
    ASSERT_TRUE(waitRequests(1));
    // Time for requests of the first two clicks to arrive, should they have been sent after all.
    EventWait::pumpFor(300);
    EXPECT_EQ(requests(), QStringList{QStringLiteral("Command\tREQ\tm1\tSetDate")});
    EXPECT_EQ(form_->ReqSplit, 0);
    // The same row again: asked again only while the quick view is closed.
    form_->MailListClick();
    // No "Digest" answer came in this test, so no quick view is open and the same row is asked for
    // a second time.
    for (int i = 0; i < 3; ++i) form_->DBWaitTimerTick();
    ASSERT_TRUE(waitRequests(2));
    EXPECT_EQ(requests().last(), QStringLiteral("Command\tREQ\tm1\tSetDate"));
}

TEST_F(PopUpChannel, EveryEntryAndButtonSendsItsLine) {
    ASSERT_TRUE(popuptest::WriteSpamList(
        TableFileName(MailBoxes::kSpam),
        {{QStringLiteral("s1"), QStringLiteral("儲かる話"), QStringLiteral("x@spam.example"), QStringLiteral("2026/12/14")},
         {QStringLiteral("s2"), QStringLiteral("当選"), QStringLiteral("y@spam.example"), QStringLiteral("2026/12/13")}}));
    ASSERT_TRUE(start());
    showMails(ThreeMails());
    const QString box = MailBoxPath(0);
    // The mail m1 lies in the receive box; the others in none.
    QFile mail(box + QStringLiteral("m1"));
    // An empty file is enough: what counts is that the box has a file of that name. The entries
    // for m1 then send the path in the box, while the reply to m2 sends a path in the folder of
    // the list file.
    ASSERT_TRUE(mail.open(QIODevice::WriteOnly));
    mail.close();
    // The 1 added keeps the closing slash, so an MSID can be appended directly.
    const QString listFolder = listFile_.left(listFile_.lastIndexOf(u'/') + 1);
    struct Case {
        const char* name;
        QString msid;  // the row selected first
        std::function<void()> act;
        QStringList lines;
    };
    // Deleting m1 and moving m2 come last because they take the rows away, and the cases before
    // still have to select them. In the "Send" lines the number after the account is the argument
    // of M_F_Out less one: 0 for a new mail, 1 for a reply, 2 for forwarding.
    const std::vector<Case> cases = {
        {"ﾒｰﾙ表示", "m1", [this] { form_->M_F_Out(0); },
         {"Tran\tMail\t" + box + "m1\t0\t\t0\tm1\t\t\t\t0"}},
        {"ﾒｰﾙ新規", "m2", [this] { form_->M_F_Out(1); }, {"Tran\tSend\t\t7\tacc1\t0\tBEAR\t\t\t\t0"}},
        {"ﾒｰﾙ返信 of a mail in no box", "m2", [this] { form_->M_F_Out(2); },
         {"Tran\tSend\t" + listFolder + "m2\t7\tacc1\t1\tBEAR\t\t\t\t0"}},
        {"ﾒｰﾙ転送", "m1", [this] { form_->M_F_Out(3); }, {"Tran\tSend\t" + box + "m1\t0\tacc1\t2\t\t\t\t\t0"}},
        {"ﾒｰﾙ結合", "m3", [this] { form_->M_F_JOIN(); }, {"Command\tREQ\tm3\tJoin"}},
        {"ﾒｰﾗｰ起動", "m1", [this] { form_->M_M_Com(0); }, {"Command\tMailer\tm1"}},
        {"ﾕｰｻﾞｰ登録", "m1", [this] { form_->M_M_Com(1); }, {"Command\tUser\tm1"}},
        {"double click on a pet's mail", "m2", [this] { form_->MailListDblClick(); }, {"Command\tMailer\tm2"}},
        {"double click with Shift", "m1",
         [this] {
             // The harness's Shift state outlasts the case, so it is put back at once; a later
             // click would otherwise be taken as one with Shift.
             shift_ = true;
             form_->MailListDblClick();
             shift_ = false;
         },
         {"Command\tMailer\tm1"}},
        {"受信ﾒｰﾙ表示 of another box", "m1", [this] { form_->M_M_Chg(1); }, {"Command\tChange\t1"}},
        {"受信ﾒｰﾙ表示 back", "m1", [this] { form_->M_M_Chg(0); }, {"Command\tChange\t0"}},
        {"MAILRECV", "m1", [this] { form_->ToolbarClick(form_->buttonIndex(PopUpTexts::kKeyMailRecv)); },
         {"Command\tRecv"}},
        {"MAILSEND", "m1", [this] { form_->ToolbarClick(form_->buttonIndex(PopUpTexts::kKeyMailSend)); },
         {"Command\tSend"}},
        {"ﾒｰﾙ取得設定 on two spam rows", "m1",
         [this] {
             // Several rows may be chosen in the spam list: each selected row sends a line of its
             // own, in row order.
             form_->MeiWakuList.setSelected(1, true);
             form_->MeiWakuList.setSelected(2, true);
             form_->M_K_Chg(1);
         },
         {"Command\tMeiWaku\ts1\t取込待", "Command\tMeiWaku\ts2\t取込待"}},
        {"削除", "m1", [this] { form_->M_M_Com(3); }, {"Command\tDel\tm1"}},
        {"受信済みへ", "m2", [this] { form_->M_M_Com(2); }, {"Command\tMove\tm2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(rowOf(c.msid));
        // The requests pile up over all the cases; the lines from this index on are those of this
        // case.
        const int before = int(requests().size());
        c.act();
        ASSERT_TRUE(waitRequests(before + int(c.lines.size())));
        EXPECT_EQ(requests().mid(before), c.lines);
    }
    EXPECT_EQ(form_->PopUpList.rowCount(), 1) << "deleted and moved rows leave the list";
    EXPECT_EQ(form_->Tag, QStringLiteral("受信メール表示[1件] ")) << "and the count";
    EXPECT_EQ(form_->MeiWakuList.cell(2, 0), QStringLiteral("取込待"));
    EXPECT_FALSE(finished_);

    // Two rows selected: the user is told, nothing is sent.
    showMails(ThreeMails());
    form_->PopUpList.setSelected(1, true);
    form_->PopUpList.setSelected(2, true);
    const int before = int(requests().size());
    // The same entry that deleted m1 above. With two rows selected it must stop before the request
    // and before the row is taken out, so both the requests and the row count are checked.
    form_->M_M_Com(3);
    EventWait::pumpFor(100);
    EXPECT_EQ(int(requests().size()), before);
    // The notices are gathered over the whole test, so this also shows that none of the cases
    // above gave one, not even the one with two spam rows.
    EXPECT_EQ(notices_, QStringList{QStringLiteral("複数選択できるのは、タイトル読上げのみです。")});
    EXPECT_EQ(form_->PopUpList.rowCount(), 3);
}

TEST_F(PopUpChannel, TheMenuEnablesWhatTheListAllows) {
    ASSERT_TRUE(start());
    showMails(ThreeMails(), -1, QStringLiteral("検索結果〔写真〕"));
    select(rowOf(QStringLiteral("m3")));
    PopForm::MailMenuState state = form_->mailMenuState();
    // For a list of search results, shown with kind -1, moving and every entry that changes the
    // box are off, while joining still follows the selected mail, here the split m3.
    EXPECT_FALSE(state.move);
    for (bool on : state.lists) EXPECT_FALSE(on);
    EXPECT_TRUE(state.join);
    EXPECT_FALSE(form_->SpamShown);
    showMails(ThreeMails(), 1);
    select(rowOf(QStringLiteral("m1")));
    // The state is a copy taken at the time of the call, so it is fetched again after the list and
    // the selection have changed.
    state = form_->mailMenuState();
    EXPECT_FALSE(state.join);
    EXPECT_FALSE(state.move);
    EXPECT_TRUE(state.lists[0]);
    // The box now shown, kind 1, is not offered as one to change to; box 0 is.
    EXPECT_FALSE(state.lists[1]);
}

TEST_F(PopUpChannel, TheHeaderTextsOfAMailAndAHeldMail) {
    ASSERT_TRUE(start());
    showMails(ThreeMails());
    // The text is made from the table and the row alone. For m1 it ends with the recipient,
    // without a line break; m2 gets a fixed wording in place of a recipient, and m3 has a Cc line
    // after a break.
    EXPECT_EQ(PopForm::MailDigestGet(form_->PopUpList, rowOf(QStringLiteral("m1"))),
              QStringLiteral("ﾀｲﾄﾙ　： 会議の件\r\n差出人： \"山田 太郎\"    受信時間： 2026/12/14 09:00:00\r\n"
                             "宛　先： \"hanako\""));
    EXPECT_TRUE(PopForm::MailDigestGet(form_->PopUpList, rowOf(QStringLiteral("m2")))
                    .endsWith(QStringLiteral("宛　先： \"登録されていません\"")));
    EXPECT_TRUE(PopForm::MailDigestGet(form_->PopUpList, rowOf(QStringLiteral("m3")))
                    .endsWith(QStringLiteral("\r\n　Ｃｃ： \"b\"")));
    Table spam;
    ASSERT_TRUE(popuptest::WriteSpamList(folder_ + QStringLiteral("held.inf"),
                                         {{QStringLiteral("s1"), QStringLiteral("当選"), QStringLiteral("y@spam.example"),
                                           QStringLiteral("2026/12/13")}}));
    // This table belongs to no form, so its columns are set up here before the file is loaded into
    // it. The text of a held mail has no recipient line and ends with a line break.
    AllDEF::SetTableColumns(TableKinds::kMeiwaku, spam);
    LVBaseModule::LoadTableFile(spam, folder_ + QStringLiteral("held.inf"), 100, 0);
    EXPECT_EQ(PopForm::MeiwakuDigestGet(spam, 1),
              QStringLiteral("ﾀｲﾄﾙ　： 当選\r\n差出人： \"y@spam.example\"    受信時間： 2026/12/13\r\n"));
}

TEST_F(PopUpChannel, TheDigestScrollsTwoCharactersATickUntilItsEnd) {
    // Stored before the start so that the form reads it: with the quick view off, the "Digest"
    // answer scrolls in the panel and opens no window, as checked after the loop.
    SettingsStore::SaveSetting(SettingsNames::kAppOstrel, PopUpTexts::kSection, PopUpTexts::kKeyQuickView,
                               QStringLiteral("0"));
    ASSERT_TRUE(start());
    showMails(ThreeMails());
    const QString text = WorkFolder() + QStringLiteral("m1.txt");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0123456789");
    f.close();
    form_->setDigestChars(40);
    all(QStringLiteral("Set\tm1\tDigest\t") + text + u'\t' + QString(120, u'あ'));
    EXPECT_EQ(form_->MailListTip, QString(76, u'あ'));
    // The ten characters of the file are followed by 40 spaces, the panel's width, which makes 50;
    // the panel shows the first 40 of them.
    EXPECT_EQ(form_->Panel1, QStringLiteral("0123456789") + QString(30, u' '));
    int ticks = 0;
    // The bound of 100 ends the loop should the scroll fail to stop.
    while (form_->digestScrolling() && ticks < 100) {
        // Taken before the tick, because the panel shows the text from the old position and the
        // position then moves on.
        const int pos = form_->DigestPos;
        form_->ScrollTimerTick();
        ++ticks;
        if (form_->digestScrolling()) {
            EXPECT_EQ(form_->DigestPos, pos + 2);
            // Positions count from 1. Tick 1 shows mid(0, 40); from position 11 on the piece gets
            // shorter, mid(10, 39); tick 25, at position 49, shows mid(48, 1). Position 51 lies
            // past the 50 characters, so tick 26 ends the scroll and puts back the text without
            // its spaces.
            EXPECT_EQ(form_->Panel1, form_->DigestText.mid(pos - 1, std::min(40, 50 - pos)));
        }
    }
    EXPECT_EQ(ticks, 26) << "25 steps through 50 characters, then the end";
    EXPECT_EQ(form_->Panel1, QStringLiteral("0123456789"));
    EXPECT_EQ(form_->quickView(), nullptr);

    // Esc during a scroll ends it at the next tick.
    all(QStringLiteral("Set\tm1\tDigest\t") + text + QStringLiteral("\tshort"));
    EXPECT_EQ(form_->MailListTip, QStringLiteral("short"));
    form_->ScrollTimerTick();
    // The key reports that it was used, but the scroll stops with the tick after it. Once the
    // scroll is over, the key returns false.
    EXPECT_TRUE(form_->keyEscape());
    form_->ScrollTimerTick();
    EXPECT_FALSE(form_->digestScrolling());
    EXPECT_FALSE(form_->keyEscape());
}

TEST_F(PopUpChannel, SettingsAreReadWithTheirFallbacksAndWrittenAtTheEnd) {
    // Two values that cannot be used, a column choice with no column and a view style that is no
    // number, must give the fallbacks "111" and 3. The stored "0" for the window's place is valid
    // and must be kept.
    SettingsStore::SaveSetting(PopUpTexts::kApp, PopUpTexts::kSection, PopUpTexts::kKeySpamColumns, QStringLiteral("000"));
    SettingsStore::SaveSetting(PopUpTexts::kApp, PopUpTexts::kSection, PopUpTexts::kKeyViewStyle, QStringLiteral("x"));
    SettingsStore::SaveSetting(SettingsNames::kAppOstrel, PopUpTexts::kSection, PopUpTexts::kKeyTopMostStored, QStringLiteral("0"));
    QFile::remove(folder_ + PopUpTexts::kImageFile);
    ASSERT_TRUE(start());
    EXPECT_EQ(form_->columnText(16), QStringLiteral("111"));
    EXPECT_EQ(form_->PopUpList.viewMode(), 3);
    EXPECT_EQ(form_->TopMost, 0);
    EXPECT_FALSE(above_);
    const auto& top = form_->buttons()[0];
    EXPECT_EQ(top.picture, PopUpTexts::kPicFront);
    // The tip names what a click will do and not the present state: the window is not on top now,
    // so it offers to put it there. After the click below it offers the opposite.
    EXPECT_EQ(top.tip, QStringLiteral("TOP表示にする。"));
    // The picture file comes back with its ten lines, in order.
    QFile ini(folder_ + PopUpTexts::kImageFile);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray bytes = ini.readAll();
    EXPECT_TRUE(bytes.startsWith("\"FRONT\",\"Front.bmp\"\r\n\"BACK\",\"Back.bmp\"\r\n\"END\",\"Discnet.bmp\"\r\n"));
    EXPECT_TRUE(bytes.endsWith("\"MAILSEND\",\"Mail16a.ico\"\r\n\"REFLESH\",\"Files10.ico\"\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 10);

    showMails(ThreeMails());
    form_->ToolbarClick(form_->buttonIndex(PopUpTexts::kKeyTopBack));
    EXPECT_TRUE(above_);
    EXPECT_EQ(form_->buttons()[0].tip, QStringLiteral("TOP表示を解除する。"));
    // With Shift held the style buttons act on the spam list, without it on the mail list. The two
    // styles must stay apart, hence both lists are checked after the click.
    shift_ = true;
    form_->ToolbarClick(form_->buttonIndex(PopUpTexts::kKeyList));
    shift_ = false;
    EXPECT_EQ(form_->MeiWakuList.viewMode(), 2) << "Shift: the spam list";
    EXPECT_EQ(form_->PopUpList.viewMode(), 3);
    form_->ToolbarClick(form_->buttonIndex(PopUpTexts::kKeyIcon));
    EXPECT_EQ(form_->PopUpList.viewMode(), 0);
    form_->ToolbarClick(form_->buttonIndex(PopUpTexts::kKeySet));
    EXPECT_EQ(chooser_, QList<int>{3});
    form_->M_M_ToolBar();
    form_->ToolbarClick(form_->buttonIndex(PopUpTexts::kKeyEnd));
    // Tested without a wait: the end button finishes the program within the click, and the
    // settings are written by then.
    ASSERT_TRUE(finished_);
    auto stored = [](const QString& app, const QString& key) {
        return SettingsStore::GetSetting(app, PopUpTexts::kSection, key);
    };
    // The mail list's style, 0 since the icon button, is what is stored here, not the 2 given to
    // the spam list.
    EXPECT_EQ(stored(PopUpTexts::kApp, PopUpTexts::kKeyViewStyle), QStringLiteral("0"));
    EXPECT_EQ(stored(PopUpTexts::kApp, PopUpTexts::kKeyToolBar), QStringLiteral("0"));
    EXPECT_EQ(stored(SettingsNames::kAppOstrel, PopUpTexts::kKeyTopMostStored), QStringLiteral("1"));
    EXPECT_EQ(stored(PopUpTexts::kApp, PopUpTexts::kKeyMailColumns), QStringLiteral("111"));
    EXPECT_EQ(PopForm::GetToolBarNo(2), form_->buttonIndex(PopUpTexts::kKeyList));
    EXPECT_EQ(PopForm::GetToolBarNo(7), form_->buttonIndex(PopUpTexts::kKeyIcon));
}

}  // namespace
