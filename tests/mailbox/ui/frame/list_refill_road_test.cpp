// The real KivoMail on a desktop, its mailbox window showing 受信 with four
// mails, walked as a family walks it: a row picked, 送信済 opened and 受信
// again; a mail picked, the list sorted by a click on its title and filled
// again by F5. Every command then acts on the mail the list shows
// highlighted, and with none highlighted says so: the composer's requests
// name the mail they answer or pass on, the Delete key and 移動 move that
// mail's file, and no other mail is touched.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "platform/kivo_map.h"
#include "tests/mailbox/ui/frame/mailbox_desk.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

namespace {

using kivotest::DeskMail;
using kivotest::kRoadWaitMs;

// The composer's slot held by the test: what KivoMail asks of the composer
// comes here and is answered as the composer answers it.
class ComposerSlot {
public:
    ComposerSlot() {
        held_ = QOR_Module::ChannelCreate() && QOR_Module::ChannelUseSet(SlotMailS, &window_);
        QObject::connect(&window_, &KivoMapWindow::keyDown, [this](int key) {
            int sender = 0;
            const QString line = QOR_Module::ChannelDataGet(key, sender, 1);
            if (line.isEmpty()) return;
            lines << line;
            QOR_Module::ChannelDataSet(SlotMailS, ChannelWord::Ack, SlotMain);
        });
    }
    ~ComposerSlot() {
        if (held_) QOR_Module::ChannelClose(SlotMailS);
    }
    ComposerSlot(const ComposerSlot&) = delete;
    ComposerSlot& operator=(const ComposerSlot&) = delete;

    bool held() const { return held_; }
    // What the composer was asked to write (its other lines are the end's).
    QStringList sends() const { return lines.filter(QRegularExpression(QStringLiteral("^Send\t"))); }
    // The n-th request once it came: the mail file it names and its mode
    // (1 reply, 2 forward); "" when none came.
    std::pair<QString, int> request(int n) {
        EventWait::until([&] { return sends().size() > n; }, kRoadWaitMs);
        const QStringList fields = sends().value(n).split(u'\t');
        return {QFileInfo(fields.value(1)).fileName(), fields.value(4).toInt()};
    }

private:
    KivoMapWindow window_;
    QStringList lines;
    bool held_ = false;
};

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

class ListRefillRoad : public kivotest::MailboxDesk {
protected:
    ComposerSlot composer;
};

TEST_F(ListRefillRoad, EveryCommandReachesTheHighlightedMailAfterTheListIsFilledAgain) {
    ASSERT_TRUE(composer.held());
    ReceiveBox(RoadMails());
    ASSERT_TRUE(StartOnTheDesk());
    ASSERT_TRUE(Highlighted(-1)) << "a row highlighted nobody picked";

    // Row 1 picked by the keys, row 2 below it: the rows' height; row 3
    // clicked.
    PointAtList();
    ASSERT_TRUE(screen->key(XK_Home));
    int row1 = -1;
    ASSERT_TRUE(EventWait::until([&] { return (row1 = HighlightedRow()) > 0; }, kRoadWaitMs))
        << "the first row is not highlighted";
    ASSERT_TRUE(screen->key(XK_Down));
    int row2 = -1;
    ASSERT_TRUE(EventWait::until([&] { return (row2 = HighlightedRow()) > row1; }, kRoadWaitMs))
        << "the second row is not highlighted";
    const auto rowAt = [&](int row) { return row1 + (row - 1) * (row2 - row1); };
    ClickRowAt(rowAt(3));
    ASSERT_TRUE(Highlighted(rowAt(3)));

    // 送信済, then 受信 again: no row is highlighted, and ﾒｰﾙ返信 says so
    // rather than write to any mail.
    PointAtTree();
    ASSERT_TRUE(TreeStepTo(XK_Down, QStringLiteral("送信済"))) << kivotest::MailboxCaption(*screen).toStdString();
    ASSERT_TRUE(TreeStepTo(XK_Up, QStringLiteral("受信"))) << kivotest::MailboxCaption(*screen).toStdString();
    EXPECT_TRUE(Highlighted(-1)) << "a row highlighted nobody picked";
    ASSERT_TRUE(ListMenuEntry(XK_r));
    xcb_window_t told = 0;
    ASSERT_TRUE(EventWait::until([&] { return (told = screen->find(QStringLiteral("確認"))) != 0; }, kRoadWaitMs))
        << "nothing said; the composer was asked: " << composer.sends().join(" | ").toStdString();
    ASSERT_TRUE(screen->activate(told));
    ASSERT_TRUE(screen->key(XK_Return));
    ASSERT_TRUE(EventWait::until([&] { return screen->find(QStringLiteral("確認")) == 0; }, kRoadWaitMs));
    EXPECT_TRUE(composer.sends().isEmpty()) << "the composer was asked: " << composer.sends().join(" | ").toStdString();

    struct Step {
        const char* name;
        const char* picked;
        int row;   // where the list shows it, newest first
        int rows;  // of the list then
        std::function<void()> command;
        std::function<bool()> reached;
    };
    int requests = 0;
    const auto composerGot = [&](const char* msid, int mode) {
        return [&, msid, mode] { return composer.request(requests++) == std::pair{QString::fromLatin1(msid), mode}; };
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
        {"ﾒｰﾙ転送", "refillB", 2, 4, [&] { ASSERT_TRUE(ListMenuEntry(XK_w)); }, composerGot("refillB", 2)},
        {"the Delete key", "refillA", 1, 4, [&] { ASSERT_TRUE(screen->key(XK_Delete)); },
         onlyMoved(QStringLiteral("削除"), "refillA", {"refillB", "refillC", "refillD"})},
        {"移動 to 受信済", "refillD", 3, 3,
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
         onlyMoved(QStringLiteral("受信済"), "refillD", {"refillB", "refillC"})},
        {"ﾒｰﾙ返信", "refillC", 2, 2, [&] { ASSERT_TRUE(ListMenuEntry(XK_r)); }, composerGot("refillC", 1)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The command before is over: its list holds the mails left.
        ASSERT_TRUE(EventWait::until(
            [&] { return kivotest::MailboxCaption(*screen).endsWith(QStringLiteral(" ： %1］").arg(s.rows)); },
            kRoadWaitMs))
            << kivotest::MailboxCaption(*screen).toStdString();
        // The mail picked by a click; the list sorted by a click on 日付
        // (oldest first), then filled again by F5 (newest first): the picked
        // mail alone stays highlighted wherever its row goes.
        PointAtList();
        ClickRowAt(rowAt(s.row));
        ASSERT_TRUE(Highlighted(rowAt(s.row)));
        ClickRowAt(rowAt(0));
        ASSERT_TRUE(Highlighted(rowAt(s.rows + 1 - s.row))) << "the title click did not sort";
        ASSERT_TRUE(screen->key(XK_F5));
        ASSERT_TRUE(Highlighted(rowAt(s.row))) << "the picked mail is not highlighted after the refill";
        s.command();
        EXPECT_TRUE(s.reached()) << s.picked << " was not reached; KivoMail said: "
                                 << station.standardError().toStdString();
    }
}

}  // namespace
