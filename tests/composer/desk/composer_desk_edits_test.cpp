// The real composer on a desktop, written in as a family member writes: a
// forward holds the original's header block, what is typed into a new mail
// goes out as typed, and nothing typed is lost to a menu or a dialog.
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table_registry.h"
#include "platform/event_wait.h"
#include "tests/composer/desk/composer_desk.h"
#include "tests/support/x_screen.h"

#include <X11/keysym.h>

#include <unistd.h>

namespace {

using namespace composertest;

// A received mail with a text part, and an HTML part when html is given.
QByteArray ReceivedMail(const QByteArray& subject, const QByteArray& text, const QByteArray& html = {}) {
    const QByteArray head = "From: Hanako <hanako@example.org>\r\nTo: taro@example.jp\r\nSubject: " + subject +
                            "\r\nDate: Sat, 01 Mar 2025 10:00:00 +0900\r\nMessage-ID: <m1@example.org>\r\n"
                            "MIME-Version: 1.0\r\n";
    const QByteArray plainPart = "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                                 text.toBase64() + "\r\n";
    if (html.isEmpty()) return head + plainPart;
    return head + "Content-Type: multipart/alternative; boundary=\"b1\"\r\n\r\n--b1\r\n" + plainPart +
           "--b1\r\nContent-Type: text/html; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
           html.toBase64() + "\r\n--b1--\r\n";
}

// A request for a stored mail of the receive box, from 太郎's account.
CompanionRecord StoredMailRequest(const QString& name, qint16 mode) {
    CompanionRecord record;
    record.FilePath = MailBoxPath(MailBoxes::kReceive) + name;
    record.Mode = mode;
    record.SenderAddress = kTaro;
    return record;
}

class ComposerDeskEdits : public ComposerDesk {
protected:
    // A request for the composer, started for it as KivoMail starts it; the
    // window that comes, focused, with a caret in its editor.
    xcb_window_t open(const CompanionRecord& record, const QString& title) {
        if (!startComposer() || !request(record)) return 0;
        const xcb_window_t window = waitWindow(title);
        if (!window || !focus(window) || !waitCaret(window)) return 0;
        return window;
    }
    // A reply to 母's mail to 太郎 ("週末の予定"), its window as open() gives it.
    xcb_window_t openReply() {
        BaseMail base;
        base.to = kTaro;
        put(QStringLiteral("受信/reply"), MailBytes(base));
        return open(StoredMailRequest(QStringLiteral("reply"), 1), QStringLiteral("週末の予定"));
    }
    QImage shot(xcb_window_t window) { return screen().pixels(screen().place(window)); }
    // A click into the editor below its text, as a family member clicks
    // into an empty mail.
    bool clickEditor(xcb_window_t window) {
        const QRect area = EditorArea(shot(window));
        if (area.isEmpty()) return false;
        return click(window, QPoint(area.center().x(), area.bottom() - 20));
    }
    bool click(xcb_window_t window, QPoint inside) {
        screen().click(screen().place(window).topLeft() + inside);
        EventWait::pumpFor(300);
        return true;
    }
    // The white boxes down the window, from the top: the short ones are the
    // fields (To, Cc, the subject, the sender), looked for just inside their
    // left edge where no text reaches; the tall ones, two thirds across, the
    // reply pane and the editor.
    struct Boxes {
        QList<QRect> fields;
        QList<QRect> areas;
    };
    static QList<QRect> WhiteRuns(const QImage& image, int x) {
        QList<QRect> runs;
        for (int y = 0; y < image.height();) {
            if (!White(image.pixel(x, y))) {
                ++y;
                continue;
            }
            const int top = y;
            while (y < image.height() && White(image.pixel(x, y))) ++y;
            runs << QRect(x, top, 1, y - top);
        }
        return runs;
    }
    Boxes boxes(xcb_window_t window) {
        const QImage image = shot(window);
        Boxes found;
        if (image.isNull()) return found;
        for (const QRect& run : WhiteRuns(image, image.width() * 2 / 3))
            if (run.height() >= 60) found.areas << run;
        if (found.areas.isEmpty()) return found;
        // The fields' left edge: from the first field two thirds across,
        // leftwards to its frame, a line down the whole of it (its text's
        // letters are not).
        QRect first;
        for (const QRect& run : WhiteRuns(image, image.width() * 2 / 3))
            if (first.isEmpty() && run.height() >= 10) first = run;
        const auto frame = [&](int x) {
            for (int y = first.top(); y <= first.bottom(); ++y)
                if (White(image.pixel(x, y))) return false;
            return true;
        };
        int left = image.width() * 2 / 3;
        while (left > 0 && !frame(left - 1)) --left;
        for (const QRect& run : WhiteRuns(image, left + 1)) {
            if (run.top() >= found.areas.first().top()) break;
            if (run.height() >= 10) found.fields << QRect(left + 1, run.top(), image.width() / 3, run.height());
        }
        return found;
    }
    // Clicks the field (0 To, 1 Cc, 2 the subject, 3 the sender) at its end.
    bool clickField(xcb_window_t window, int field) {
        const Boxes found = boxes(window);
        if (found.fields.size() <= field) return false;
        if (!click(window, found.fields[field].center())) return false;
        return screen().key(XK_End);
    }
    // The next mail the composer wrote into the box, read back.
    std::optional<ReadMail> written(int box) {
        const QString path = waitMailWritten(box);
        if (!path.isEmpty()) return ReadBack(path);
        // What stood in the way, for a look by hand.
        kivotest::KeepShot(screen().pixels(screen().whole()),
                           QStringLiteral("desk-nothing-written-") +
                               QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                               QStringLiteral(".png"));
        return std::nullopt;
    }
};

// A forward, plain and HTML, kept as a memo: its body holds the block with
// the original's header summary, in the text and the HTML the mail carries.
TEST_F(ComposerDeskEdits, AForwardHoldsTheOriginalsHeaderBlock) {
    struct Case {
        const char* name;
        QByteArray subject;
        QByteArray html;
    };
    const Case cases[] = {
        {"plain", "Picnic plan", {}},
        {"html", "Garden photos", "<html><head><title>t</title></head><body><div>Roses are <b>red</b>.</div></body></html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(QStringLiteral("受信/") + QLatin1String(c.name), ReceivedMail(c.subject, "See you on Sunday.\r\n", c.html));
        const CompanionRecord record = StoredMailRequest(QLatin1String(c.name), 2);
        const xcb_window_t window = open(record, QString::fromLatin1(c.subject));
        ASSERT_NE(window, 0u) << "the screen has: " << screen().titles().join(" | ").toStdString();
        kivotest::KeepShot(shot(window), QStringLiteral("compose-forward-") + QLatin1String(c.name) + QStringLiteral(".png"));
        ASSERT_TRUE(menu('f', 'm')) << "ﾌｧｲﾙ → メモ帳へ";
        const auto mail = written(MailBoxes::kMemo);
        ASSERT_TRUE(mail);
        EXPECT_TRUE(mail->text.contains(QStringLiteral("----- Orgianl Message -----"))) << mail->text.toStdString();
        // The summary: the subject, the sender's name, the time.
        EXPECT_TRUE(mail->text.contains(QStringLiteral("Hanako")) && mail->text.contains(QString::fromLatin1(c.subject)) &&
                    mail->text.contains(QStringLiteral("2025/03/01")))
            << "the header summary: " << mail->text.toStdString();
        EXPECT_TRUE(mail->text.contains(QStringLiteral("See you on Sunday.")) || mail->text.contains(QStringLiteral("Roses")))
            << "the original's text";
        if (!c.html.isEmpty()) {
            EXPECT_TRUE(mail->html.contains(QStringLiteral("----- Orgianl Message -----"))) << mail->html.toStdString();
        }
        ASSERT_TRUE(waitComposerEnded());
    }
}

// A new mail: what is typed is the text, with no blank beside it, whether
// the family member types at once or clicks into the editor first.
TEST_F(ComposerDeskEdits, TypedTextOfANewMailGoesOutWithoutABlank) {
    for (const bool click : {false, true}) {
        SCOPED_TRACE(click ? "clicked first" : "typed at once");
        CompanionRecord record;
        record.ToText = QStringLiteral("hanako@example.org");
        record.OptionText = QStringLiteral("lunch");
        record.SenderAddress = kTaro;
        const xcb_window_t window = open(record, QStringLiteral("新規作成"));
        ASSERT_NE(window, 0u) << "the screen has: " << screen().titles().join(" | ").toStdString();
        if (click) {
            ASSERT_TRUE(clickEditor(window));
        }
        ASSERT_TRUE(type(QStringLiteral("noon at the station.")));
        kivotest::KeepShot(shot(window), QStringLiteral("compose-new-typed.png"));
        ASSERT_TRUE(menu('f', 'g')) << "ﾌｧｲﾙ → 送信";
        const auto mail = written(MailBoxes::kSend);
        ASSERT_TRUE(mail);
        EXPECT_EQ(mail->text.section(QStringLiteral("\r\n"), 0, 0).toStdString(), "noon at the station.");
        ASSERT_TRUE(waitComposerEnded());
    }
}

}  // namespace

namespace {

// Typed To, Cc, subject and body survive 返信文字設定 confirmed and cancelled
// and a tick of 詳細; an edit of a reply's quoted pane survives 詳細 and goes
// into the body through 返信のｺﾋﾟｰ.
TEST_F(ComposerDeskEdits, NothingTypedIsLostToAMenuOrADialog) {
    CompanionRecord record;
    record.SenderAddress = kTaro;
    xcb_window_t window = open(record, QStringLiteral("新規作成"));
    ASSERT_NE(window, 0u) << "the screen has: " << screen().titles().join(" | ").toStdString();
    ASSERT_TRUE(type(QStringLiteral("hello.")));
    ASSERT_TRUE(clickField(window, 2));
    ASSERT_TRUE(type(QStringLiteral("plans")));
    ASSERT_TRUE(clickField(window, 1));
    ASSERT_TRUE(type(QStringLiteral("jiro@example.com")));
    ASSERT_TRUE(clickField(window, 0));
    ASSERT_TRUE(type(QStringLiteral("mother@example.org")));
    for (const quint32 answer : {quint32(XK_Return), quint32(XK_Escape)}) {
        // 編集 → 返信文字設定, the menu's last entry (its letter R is also
        // やり直し's).
        const xcb_window_t editMenu = screen().openMenu(XK_e, {XK_Alt_L});
        ASSERT_NE(editMenu, 0u) << "the edit menu did not open";
        ASSERT_TRUE(screen().menuKey(editMenu, XK_Up));
        ASSERT_TRUE(screen().key(XK_Return));
        const xcb_window_t dialog = waitWindow(QStringLiteral("返信文字設定"), 60000);
        ASSERT_NE(dialog, 0u) << "the screen has: " << screen().titles().join(" | ").toStdString();
        ASSERT_TRUE(focus(dialog));
        ASSERT_TRUE(screen().key(answer));
        ASSERT_TRUE(EventWait::until([&] { return screen().find(QStringLiteral("返信文字設定")) == 0; }, 20000));
        ASSERT_TRUE(focus(window));
    }
    // 詳細, next after the sender, ticked with the space bar.
    ASSERT_TRUE(clickField(window, 3));
    ASSERT_TRUE(screen().key(XK_Tab));
    ASSERT_TRUE(screen().key(XK_space));
    EventWait::pumpFor(300);
    ASSERT_TRUE(menu('f', 'g')) << "ﾌｧｲﾙ → 送信";
    const auto mail = written(MailBoxes::kSend);
    ASSERT_TRUE(mail) << "nothing was sent; the screen has: " << screen().titles().join(" | ").toStdString();
    EXPECT_EQ(mail->to, QStringList{QStringLiteral("mother@example.org")});
    EXPECT_EQ(mail->cc, QStringList{QStringLiteral("jiro@example.com")});
    EXPECT_EQ(mail->subject, QStringLiteral("plans"));
    EXPECT_EQ(mail->from, QStringList{kTaro});
    EXPECT_TRUE(mail->text.startsWith(QStringLiteral("hello."))) << mail->text.toStdString();
    ASSERT_TRUE(waitComposerEnded());

    // A reply: a word added to the quoted pane, 詳細 ticked, the pane copied.
    window = openReply();
    ASSERT_NE(window, 0u) << "the screen has: " << screen().titles().join(" | ").toStdString();
    const Boxes parts = boxes(window);
    ASSERT_EQ(parts.areas.size(), 2) << "the reply pane and the editor";
    ASSERT_TRUE(click(window, parts.areas[0].center()));
    ASSERT_TRUE(screen().key(XK_End, {XK_Control_L}));
    ASSERT_TRUE(type(QStringLiteral(" ok")));
    ASSERT_TRUE(clickField(window, 3));
    ASSERT_TRUE(screen().key(XK_Tab));  // 詳細
    ASSERT_TRUE(screen().key(XK_space));
    EventWait::pumpFor(300);
    ASSERT_TRUE(menu('e', 'q')) << "編集 → 返信のｺﾋﾟｰ";
    EventWait::pumpFor(500);
    ASSERT_TRUE(menu('f', 'g')) << "ﾌｧｲﾙ → 送信";
    const auto reply = written(MailBoxes::kSend);
    ASSERT_TRUE(reply) << "nothing was sent; the screen has: " << screen().titles().join(" | ").toStdString();
    EXPECT_TRUE(reply->text.contains(QStringLiteral("> Lunch on Saturday?\r\n ok"))) << reply->text.toStdString();
    ASSERT_TRUE(waitComposerEnded());
}

}  // namespace

namespace {

// A reply typed into its quoted pane, the body untouched: sending says so,
// and on yes the pane is the body of the mail that goes.
TEST_F(ComposerDeskEdits, AReplyTypedIntoItsQuotedPaneGoesWithThePaneAsItsBody) {
    const xcb_window_t window = openReply();
    ASSERT_NE(window, 0u) << "the screen has: " << screen().titles().join(" | ").toStdString();
    const Boxes parts = boxes(window);
    ASSERT_EQ(parts.areas.size(), 2) << "the reply pane and the editor";
    ASSERT_TRUE(click(window, parts.areas[0].center()));
    ASSERT_TRUE(screen().key(XK_End, {XK_Control_L}));
    ASSERT_TRUE(type(QStringLiteral("Yes, at noon.")));
    ASSERT_TRUE(menu('f', 'g')) << "ﾌｧｲﾙ → 送信";
    ASSERT_TRUE(EventWait::until([&] { return questionShown(); }, 60000)) << "the send says the body is empty";
    kivotest::KeepShot(screen().pixels(screen().whole()), QStringLiteral("compose-reply-pane-question.png"));
    ASSERT_TRUE(focus(screen().find(QStringLiteral("確認"))));
    ASSERT_TRUE(screen().key(XK_y));
    ASSERT_TRUE(EventWait::until([&] { return !questionShown(); }, 20000));
    const auto mail = written(MailBoxes::kSend);
    ASSERT_TRUE(mail) << "nothing was sent; the screen has: " << screen().titles().join(" | ").toStdString();
    EXPECT_TRUE(mail->text.contains(QStringLiteral("> Lunch on Saturday?\r\nYes, at noon."))) << mail->text.toStdString();
    ASSERT_TRUE(waitComposerEnded());
}

}  // namespace

namespace {

// A forwarded HTML mail whose head asks to go elsewhere at once: the editor
// keeps it and what is typed, and the mail kept carries no refresh.
TEST_F(ComposerDeskEdits, AForwardedPageThatAsksToGoElsewhereStays) {
    put(QStringLiteral("受信/refresh"),
        ReceivedMail("Moving page", "Roses are red.\r\n",
                     "<html><head><meta http-equiv=\"refresh\" content=\"0;url=http://127.0.0.1:9/\"></head>"
                     "<body><div>Roses are red.</div></body></html>"));
    const CompanionRecord record = StoredMailRequest(QStringLiteral("refresh"), 2);
    const xcb_window_t window = open(record, QStringLiteral("Moving page"));
    ASSERT_NE(window, 0u) << "the screen has: " << screen().titles().join(" | ").toStdString();
    ASSERT_TRUE(type(QStringLiteral("have a look.")));
    ASSERT_TRUE(menu('f', 'm')) << "ﾌｧｲﾙ → メモ帳へ";
    const auto mail = written(MailBoxes::kMemo);
    ASSERT_TRUE(mail);
    EXPECT_TRUE(mail->text.contains(QStringLiteral("have a look.")) && mail->text.contains(QStringLiteral("Roses are red.")))
        << mail->text.toStdString();
    const QString html = mail->html;
    EXPECT_TRUE(html.contains(QStringLiteral("Roses are red."))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("refresh"), Qt::CaseInsensitive)) << html.toStdString();
    ASSERT_TRUE(waitComposerEnded());
}

}  // namespace

namespace {

// Run as root with the browser's sandbox on (as the station runs it), the
// composer cannot start its browser engine: it writes plain text and says
// so, and a forwarded HTML mail keeps its text, says that its HTML and
// pictures stay behind, and goes out as text.
TEST_F(ComposerDeskEdits, AsRootTheComposerWritesPlainTextAndSaysSo) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root is refused by the browser engine";
    sandbox_->unset();
    CompanionRecord record;
    record.ToText = QStringLiteral("hanako@example.org");
    record.OptionText = QStringLiteral("lunch");
    record.SenderAddress = kTaro;
    xcb_window_t window = open(record, QStringLiteral("新規作成"));
    ASSERT_NE(window, 0u) << "no compose window; the screen has: " << screen().titles().join(" | ").toStdString();
    ASSERT_TRUE(type(QStringLiteral("noon at the station.")));
    kivotest::KeepShot(shot(window), QStringLiteral("compose-root-plain.png"));
    ASSERT_TRUE(menu('f', 'g')) << "ﾌｧｲﾙ → 送信";
    auto mail = written(MailBoxes::kSend);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->text.section(QStringLiteral("\r\n"), 0, 0).toStdString(), "noon at the station.");
    EXPECT_TRUE(mail->html.isNull()) << "no HTML part";
    ASSERT_TRUE(waitComposerEnded());

    put(QStringLiteral("受信/html"),
        ReceivedMail("Garden photos", "Roses are red.\r\n",
                     "<html><body><div>Roses are <b>red</b>.</div><img src=\"cid:rose@example.org\"></body></html>"));
    ASSERT_TRUE(startComposer());
    ASSERT_TRUE(request(StoredMailRequest(QStringLiteral("html"), 2)));
    ASSERT_TRUE(EventWait::until([&] { return questionShown(); }, 120000))
        << "the HTML left behind is told; the screen has: " << screen().titles().join(" | ").toStdString();
    ASSERT_TRUE(focus(screen().find(QStringLiteral("確認"))));
    ASSERT_TRUE(screen().key(XK_Return));
    ASSERT_TRUE(EventWait::until([&] { return !questionShown(); }, 20000));
    window = waitWindow(QStringLiteral("Garden photos"));
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(focus(window));
    ASSERT_TRUE(waitCaret(window));
    ASSERT_TRUE(menu('f', 'm')) << "ﾌｧｲﾙ → メモ帳へ";
    mail = written(MailBoxes::kMemo);
    ASSERT_TRUE(mail);
    EXPECT_TRUE(mail->text.contains(QStringLiteral("Roses are red.")) &&
                mail->text.contains(QStringLiteral("----- Orgianl Message -----")))
        << mail->text.toStdString();
    EXPECT_TRUE(mail->html.isNull()) << "no HTML part";
    ASSERT_TRUE(waitComposerEnded());
}

}  // namespace

namespace {

// The window's smaller parts as the desktop shows them: the request's
// picture is drawn, To grows with a long list, Enter in the sender box goes
// on to the body, and Tab in the source view is an edit of the body.
TEST_F(ComposerDeskEdits, TheWindowsSmallerPartsWorkOnTheDesktop) {
    CompanionRecord record;
    record.OptionText = QStringLiteral("plans");
    record.SenderAddress = kTaro;
    xcb_window_t window = open(record, QStringLiteral("新規作成"));
    ASSERT_NE(window, 0u) << "the screen has: " << screen().titles().join(" | ").toStdString();
    Boxes before = boxes(window);
    ASSERT_EQ(before.fields.size(), 4) << "To, Cc, the subject, the sender";
    // The picture box stands in the left column beside the sender row.
    const QRect sender = before.fields[3];
    const QImage picture = shot(window).copy(0, sender.top(), 80, sender.height());
    EXPECT_GE(kivotest::ShotColours(picture), 6) << "Image1 shows a picture";

    ASSERT_TRUE(clickField(window, 0));
    QString many;
    for (int i = 0; i < 12; ++i) many += QStringLiteral("family%1@example.org,").arg(i);
    many.chop(1);
    ASSERT_TRUE(type(many));
    EXPECT_TRUE(EventWait::until([&] { return boxes(window).fields.value(0).height() > before.fields[0].height() * 3 / 2; }, 10000))
        << "To grows with its text";
    ASSERT_TRUE(clickField(window, 3));
    ASSERT_TRUE(screen().key(XK_Return));
    ASSERT_TRUE(waitCaret(window)) << "Enter in the sender box goes on to the body";
    ASSERT_TRUE(type(QStringLiteral("hello.")));
    kivotest::KeepShot(shot(window), QStringLiteral("compose-grown.png"));
    ASSERT_TRUE(menu('f', 'g')) << "ﾌｧｲﾙ → 送信";
    const auto mail = written(MailBoxes::kSend);
    ASSERT_TRUE(mail) << "nothing was sent; the screen has: " << screen().titles().join(" | ").toStdString();
    EXPECT_EQ(mail->to.size(), 12);
    EXPECT_TRUE(mail->text.startsWith(QStringLiteral("hello."))) << "Enter went on to the body: " << mail->text.toStdString();
    ASSERT_TRUE(waitComposerEnded());

    // A reply edited only by a Tab in the source view is sent without the
    // not-edited question.
    window = openReply();
    ASSERT_NE(window, 0u) << "the screen has: " << screen().titles().join(" | ").toStdString();
    // The lower box shows the document's source in the source view, and an
    // empty body again after it.
    const auto sourceShown = [&] {
        const QImage image = shot(window);
        const QList<QRect> areas = boxes(window).areas;
        if (areas.size() != 2) return false;
        return kivotest::ShotColours(image.copy(0, areas[1].top(), image.width(), areas[1].height())) > 4;
    };
    ASSERT_TRUE(menu('e', 'e')) << "編集 → ｿｰｽ編集";
    ASSERT_TRUE(EventWait::until(sourceShown, 60000)) << "the source view";
    ASSERT_TRUE(click(window, boxes(window).areas[1].center()));
    ASSERT_TRUE(screen().key(XK_Tab));
    ASSERT_TRUE(menu('e', 'e')) << "back to the HTML view";
    ASSERT_TRUE(EventWait::until([&] { return !sourceShown(); }, 60000)) << "the HTML view";
    ASSERT_TRUE(menu('f', 'g')) << "ﾌｧｲﾙ → 送信";
    const QString path = waitMailWritten(MailBoxes::kSend, 60000);
    EXPECT_FALSE(path.isEmpty()) << "sent at once; the screen has: " << screen().titles().join(" | ").toStdString();
    if (path.isEmpty() && questionShown()) {
        ASSERT_TRUE(focus(screen().find(QStringLiteral("確認"))));
        ASSERT_TRUE(screen().key(XK_y));
    }
    ASSERT_TRUE(waitComposerEnded());
}

}  // namespace
