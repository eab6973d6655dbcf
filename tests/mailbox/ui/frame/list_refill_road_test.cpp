// The real KivoMail on a desktop, its mailbox window showing 受信, walked as
// a family walks it. Every fill highlights row 1 alone, brought into sight,
// its mail not shown, whatever was picked before; a click on a row, row 1
// included, shows that mail and never scrolls the list. A row picked,
// 送信済 opened and 受信 again; a mail picked, the list sorted by a click on
// its title and filled again by F5: every command then acts on the mail the
// list shows highlighted, row 1, and with none highlighted says so. The
// composer's requests name the mail they answer or pass on, the Delete key
// and 移動 move that mail's file, and no other mail is touched.
#include "tests/mailbox/ui/frame/mailbox_desk.h"
#include "tests/support/composer_slot.h"

#include <QFileInfo>

#include <functional>

namespace {

using kivotest::ComposerSlot;
using kivotest::DeskMail;
using kivotest::kRoadWaitMs;

// Newest first, as the list shows them.
QList<DeskMail> RoadMails() {
    QList<DeskMail> mails;
    const char16_t* titles[] = {u"朝のお知らせ", u"昼のお知らせ", u"夜のお知らせ", u"週末のお知らせ"};
    for (int i = 0; i < 4; ++i) {
        const QString msid = QStringLiteral("refill") + QChar(u'A' + i);
        const QString title = QString::fromUtf16(titles[i]);
        mails.append({msid, title, QStringLiteral("2026/12/0%1 10:00:00").arg(4 - i),
                      ("From: mother@example.org\r\nTo: taro@example.jp\r\nSubject: " + msid + "\r\n\r\n" + title +
                       "\r\n")
                          .toUtf8()});
    }
    return mails;
}

// More mails than the list shows at once, newest first: far01 at 10:59,
// far02 a minute older, and so on.
QList<DeskMail> FarMails(int count) {
    QList<DeskMail> mails;
    for (int i = 1; i <= count; ++i) {
        const QString msid = QStringLiteral("far%1").arg(i, 2, 10, QLatin1Char('0'));
        const QString title = QStringLiteral("お知らせ%1").arg(i);
        mails.append({msid, title, QStringLiteral("2026/12/04 10:%1:00").arg(60 - i, 2, 10, QLatin1Char('0')),
                      ("From: mother@example.org\r\nTo: taro@example.jp\r\nSubject: " + msid + "\r\n\r\n" + title +
                       "\r\n")
                          .toUtf8()});
    }
    return mails;
}

class ListRefillRoad : public kivotest::MailboxDesk {
protected:
    // Where the rows stand on the screen: row 1, highlighted by the fill, and
    // row 2 below it, picked by the keys with the pointer over the list.
    void MeasureRows() {
        ASSERT_TRUE(EventWait::until([&] { return (row1_ = HighlightedRow()) > 0; }, kRoadWaitMs))
            << "row 1 is not highlighted";
        PointAtList();
        ASSERT_TRUE(screen->key(XK_Down));
        ASSERT_TRUE(EventWait::until([&] { return (row2_ = HighlightedRow()) > row1_; }, kRoadWaitMs))
            << "the second row is not highlighted";
    }
    // Where a row of the main list stands on the screen, as a height (0 the
    // title row), while the list shows its top.
    int rowAt(int row) const { return row1_ + (row - 1) * (row2_ - row1_); }
    // Waits until the one row highlighted is the row whose band holds that
    // height, wherever the list stands (the band's middle is within about
    // half a row of it; the rows' spacing is measured only roughly).
    bool HighlightedNear(int y) { return Highlighted(y, (row2_ - row1_) * 2 / 3); }

    // The composer's n-th request once it came: the mail file it names and
    // its mode (1 reply, 2 forward); "" when none came.
    std::pair<QString, int> sent(int n) {
        const QStringList fields = composer.request(QStringLiteral("Send"), n);
        return {QFileInfo(fields.value(1)).fileName(), fields.value(4).toInt()};
    }
    QString sends() const { return composer.asked(QStringLiteral("Send")).join(" | "); }

    kivotest::CompanionSlot composer{SlotMailS};

private:
    int row1_ = -1;
    int row2_ = -1;
};

TEST_F(ListRefillRoad, EveryCommandReachesTheHighlightedMailAfterTheListIsFilledAgain) {
    ASSERT_TRUE(composer.held());
    ReceiveBox(RoadMails());
    ASSERT_TRUE(StartOnTheDesk());
    // The fill highlights row 1 and shows no mail; row 2 is picked by the
    // keys, row 3 by a click.
    ASSERT_NO_FATAL_FAILURE(MeasureRows());
    EXPECT_FALSE(FileIn(QStringLiteral("WORK"), QStringLiteral("refillA.txt"))) << "row 1's mail was shown";
    ClickRowAt(rowAt(3));
    ASSERT_TRUE(Highlighted(rowAt(3)));

    // 送信済, then 受信 again: row 1 is highlighted, its mail not shown; a
    // click on it (the row the fill made current) shows it, and ﾒｰﾙ返信
    // answers it.
    PointAtTree();
    ASSERT_TRUE(TreeStepTo(XK_Down, QStringLiteral("送信済"))) << kivotest::MailboxCaption(*screen).toStdString();
    ASSERT_TRUE(TreeStepTo(XK_Up, QStringLiteral("受信"))) << kivotest::MailboxCaption(*screen).toStdString();
    ASSERT_TRUE(Highlighted(rowAt(1)));
    EXPECT_FALSE(FileIn(QStringLiteral("WORK"), QStringLiteral("refillA.txt"))) << "row 1's mail was shown";
    PointAtList();
    ClickRowAt(rowAt(1));
    EXPECT_TRUE(EventWait::until([&] { return FileIn(QStringLiteral("WORK"), QStringLiteral("refillA.txt")); },
                                 kRoadWaitMs))
        << "a click on row 1 did not show its mail";
    ASSERT_TRUE(ListMenuEntry(XK_r));
    EXPECT_EQ(sent(0), (std::pair{QStringLiteral("refillA"), 1}));

    // The highlight taken away by hand (Ctrl and a click), once the window
    // has the keys back from the menu: ﾒｰﾙ返信 says so rather than write to
    // any mail.
    ASSERT_TRUE(EventWait::until([&] { return screen->hasFocus(mailbox); }, kRoadWaitMs))
        << "the mailbox window did not get the focus back";
    PointAtList();
    ASSERT_TRUE(screen->hold(XK_Control_L, true));
    ClickRowAt(rowAt(1));
    ASSERT_TRUE(screen->hold(XK_Control_L, false));
    ASSERT_TRUE(Highlighted(-1)) << "the highlight stayed";
    ASSERT_TRUE(ListMenuEntry(XK_r));
    xcb_window_t told = 0;
    ASSERT_TRUE(EventWait::until([&] { return (told = screen->find(QStringLiteral("確認"))) != 0; }, kRoadWaitMs))
        << "nothing said; the composer was asked: " << sends().toStdString();
    ASSERT_TRUE(screen->activate(told));
    ASSERT_TRUE(screen->key(XK_Return));
    ASSERT_TRUE(EventWait::until([&] { return screen->find(QStringLiteral("確認")) == 0; }, kRoadWaitMs));
    EXPECT_EQ(composer.asked(QStringLiteral("Send")).size(), 1) << "the composer was asked: " << sends().toStdString();
    ASSERT_TRUE(EventWait::until([&] { return screen->hasFocus(mailbox); }, kRoadWaitMs))
        << "the mailbox window did not get the focus back";

    // The row picked is never the one the sort brings to row 1, so the
    // highlight moves there only by the refill.
    struct Step {
        const char* name;
        const char* reachedMail;  // row 1 after the refill: the newest mail left
        int row;   // the row picked before, newest first
        int rows;  // of the list then
        std::function<void()> command;
        std::function<bool()> reached;
    };
    int requests = 1;
    const auto composerGot = [&](const char* msid, int mode) {
        return [&, msid, mode] { return sent(requests++) == std::pair{QString::fromLatin1(msid), mode}; };
    };
    // The mail's file went to the box; the others stayed in 受信.
    const auto onlyMoved = [&](const QString& box, const char* msid, const QStringList& stay) {
        return [&, box, msid, stay] {
            if (!EventWait::until([&] { return FileIn(box, QString::fromLatin1(msid)); }, kRoadWaitMs)) return false;
            for (const QString& other : stay)
                if (!FileIn(QStringLiteral("受信"), other)) return false;
            return true;
        };
    };
    const Step steps[] = {
        {"ﾒｰﾙ転送", "refillA", 3, 4, [&] { ASSERT_TRUE(ListMenuEntry(XK_w)); }, composerGot("refillA", 2)},
        {"the Delete key", "refillA", 2, 4, [&] { ASSERT_TRUE(screen->key(XK_Delete)); },
         onlyMoved(QStringLiteral("削除"), "refillA", {"refillB", "refillC", "refillD"})},
        {"移動 to 受信済", "refillB", 2, 3,
         [&] {
             ASSERT_TRUE(ListMenuEntry(XK_m));
             xcb_window_t chooser = 0;
             ASSERT_TRUE(EventWait::until(
                 [&] { return (chooser = screen->find(QStringLiteral("メールの移動先選択"))) != 0; }, kRoadWaitMs))
                 << "no folder chooser";
             ASSERT_FALSE(screen->shownPlace(chooser).isEmpty());
             // The chooser starts at 受信; 受信済 stands below it, then 確定.
             ASSERT_TRUE(screen->key(XK_Down));
             ASSERT_TRUE(screen->key(XK_Tab));
             ASSERT_TRUE(screen->key(XK_space));
         },
         onlyMoved(QStringLiteral("受信済"), "refillB", {"refillC", "refillD"})},
        {"ﾒｰﾙ返信", "refillC", 1, 2, [&] { ASSERT_TRUE(ListMenuEntry(XK_r)); }, composerGot("refillC", 1)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The command before is over: its list holds the mails left.
        ASSERT_TRUE(EventWait::until(
            [&] { return kivotest::MailboxCaption(*screen).endsWith(QStringLiteral(" ： %1］").arg(s.rows)); },
            kRoadWaitMs))
            << kivotest::MailboxCaption(*screen).toStdString();
        // A mail picked by a click; the list sorted by a click on 日付
        // (oldest first), the picked mail's highlight going with its row,
        // then filled again by F5 (newest first): row 1 alone is highlighted.
        PointAtList();
        ClickRowAt(rowAt(s.row));
        ASSERT_TRUE(Highlighted(rowAt(s.row)));
        ClickRowAt(rowAt(0));
        ASSERT_TRUE(Highlighted(rowAt(s.rows + 1 - s.row))) << "the title click did not sort";
        ASSERT_TRUE(screen->key(XK_F5));
        ASSERT_TRUE(Highlighted(rowAt(1))) << "row 1 is not highlighted after the refill";
        s.command();
        EXPECT_TRUE(s.reached()) << s.reachedMail << " was not reached; KivoMail said: "
                                 << station.standardError().toStdString();
    }
}

// A refill after a mail was picked far down shows the list's top, row 1
// highlighted; a click never brings back a row the list was once scrolled
// to; the Delete key right after a node opened moves row 1's mail.
TEST_F(ListRefillRoad, ARefillShowsTheTopAndAClickNeverScrolls) {
    constexpr int kMails = 40;
    const QList<DeskMail> mails = FarMails(kMails);
    ReceiveBox(mails);
    ASSERT_TRUE(StartOnTheDesk());
    ASSERT_NO_FATAL_FAILURE(MeasureRows());

    // The list moved to its bottom by Ctrl+End (the highlight of row 2 goes
    // out of sight), and a mail picked there by a click. Each step waits
    // for its own outcome: the station may be far behind the keys and
    // clicks.
    ASSERT_TRUE(screen->hold(XK_Control_L, true));
    ASSERT_TRUE(screen->key(XK_End));
    ASSERT_TRUE(screen->hold(XK_Control_L, false));
    ASSERT_TRUE(EventWait::until([&] { return std::abs(HighlightedRow() - rowAt(2)) > 6; }, kRoadWaitMs))
        << "Ctrl+End did not move the list";
    // The list stands where its last row ends the view, off the rows'
    // places at its top: a row clicked is the one whose band holds the
    // click.
    ClickRowAt(rowAt(8));
    ASSERT_TRUE(HighlightedNear(rowAt(8))) << "the mail clicked is not highlighted";
    kivotest::KeepShot(screen->pixels(screen->whole()), QStringLiteral("far-picked.png"));
    // Sorted by a click on 日付, oldest first: the picked mail goes near the
    // top, out of sight, the list staying where it was. F5 fills it again,
    // newest first: its top is brought into sight, row 1 highlighted.
    ClickRowAt(rowAt(0));
    ASSERT_TRUE(Highlighted(-1)) << "the title click did not sort";
    ASSERT_TRUE(screen->key(XK_F5));
    const bool top = Highlighted(rowAt(1));
    kivotest::KeepShot(screen->pixels(screen->whole()), QStringLiteral("far-refilled.png"));
    ASSERT_TRUE(top) << "the refill does not show the top with row 1 highlighted";

    // A click on another row: the list stays where it is.
    ClickRowAt(rowAt(2));
    ASSERT_TRUE(HighlightedNear(rowAt(2))) << "the click scrolled the list";

    // 送信 and 受信 opened: 受信 shows its top, row 1 highlighted, the newest
    // mail first.
    PointAtTree();
    ASSERT_TRUE(TreeStepTo(XK_Down, QStringLiteral("送信"))) << kivotest::MailboxCaption(*screen).toStdString();
    ASSERT_TRUE(TreeStepTo(XK_Up, QStringLiteral("受信"))) << kivotest::MailboxCaption(*screen).toStdString();
    ASSERT_TRUE(Highlighted(rowAt(1))) << "受信 does not show its top with row 1 highlighted";
    kivotest::KeepShot(screen->pixels(screen->whole()), QStringLiteral("far-top.png"));

    // Delete right away: row 1's mail goes to 削除, without a word, alone.
    PointAtList();
    ASSERT_TRUE(screen->key(XK_Delete));
    EXPECT_TRUE(EventWait::until([&] { return FileIn(QStringLiteral("削除"), mails[0].msid); }, kRoadWaitMs))
        << "row 1's mail was not deleted; KivoMail said: " << station.standardError().toStdString();
    EXPECT_EQ(screen->find(QStringLiteral("確認")), 0u) << "a box was shown";
    for (int i = 1; i < kMails; ++i) EXPECT_TRUE(FileIn(QStringLiteral("受信"), mails[i].msid)) << mails[i].msid.toStdString();
}

}  // namespace
