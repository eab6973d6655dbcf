// The real composer on a desktop, written in as a family member writes: a
// forward holds the original's header block, what is typed into a new mail
// goes out as typed, and nothing typed is lost to a menu or a dialog.
#include "tests/composer/desk/composer_desk_edits.h"
#include "maillib/mime/page_stopped.h"
#include "tests/support/drawing_pages.h"
#include "tests/support/page_navigations.h"
#include "tests/support/peak_memory.h"
#include "tests/support/station_waits.h"
#include "tests/support/self_loading_pages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <unistd.h>

#include <vector>

namespace {

using namespace composertest;

// A forward, plain and HTML, kept as a memo: its body holds the block with
// the original's header summary, in the text and the HTML the mail carries,
// and the line typed below it. An HTML original starting in bold or in a
// paragraph leaves the block and the typed line as a plain forward has
// them: not bold, single-spaced; the page names the part's charset.
TEST_F(ComposerDeskEdits, AForwardHoldsTheOriginalsHeaderBlock) {
    struct Case {
        const char* name;
        QByteArray subject;
        QByteArray html;
    };
    const Case cases[] = {
        {"plain", "Picnic plan", {}},
        {"html", "Garden photos", "<html><head><title>t</title></head><body><div>Roses are <b>red</b>.</div></body></html>"},
        {"bold", "Shop news", "<html><head><title>t</title></head><body><p><b>Sale</b> starts today.</p></body></html>"},
    };
    const QString typed = QStringLiteral("Look at this.");
    // The plain forward's lines above the typed one, its subject left out.
    QStringList plainBlock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(QStringLiteral("受信/") + QLatin1String(c.name), ReceivedMail(c.subject, "See you on Sunday.\r\n", c.html));
        const CompanionRecord record = StoredMailRequest(QLatin1String(c.name), 2);
        const xcb_window_t window = open(record, QString::fromLatin1(c.subject));
        ASSERT_NE(window, 0u) << "the screen has: " << screen().titles().join(" | ").toStdString();
        const QImage before = screen().shownPart(window);
        ASSERT_TRUE(type(typed));
        // The text shows, then only the caret still changes: all of it is in
        // before the mail is saved.
        ASSERT_TRUE(desk.waitTyped(window, before) && desk.waitCaret(window));
        kivotest::KeepShot(shot(window), QStringLiteral("compose-forward-") + QLatin1String(c.name) + QStringLiteral(".png"));
        ASSERT_TRUE(menu('f', 'm')) << "ﾌｧｲﾙ → メモ帳へ";
        const auto mail = written(MailBoxes::kMemo);
        ASSERT_TRUE(mail);
        EXPECT_TRUE(mail->text.contains(QStringLiteral("----- Orgianl Message -----"))) << mail->text.toStdString();
        // The summary: the subject, the sender's name, the time.
        EXPECT_TRUE(mail->text.contains(QStringLiteral("Hanako")) && mail->text.contains(QString::fromLatin1(c.subject)) &&
                    mail->text.contains(QStringLiteral("2025/03/01")))
            << "the header summary: " << mail->text.toStdString();
        EXPECT_TRUE(mail->text.contains(QStringLiteral("See you on Sunday.")) || mail->text.contains(QStringLiteral("Roses")) ||
                    mail->text.contains(QStringLiteral("Sale starts today.")))
            << "the original's text";
        // The block, then the typed line, single-spaced as in a plain forward.
        const QStringList lines = mail->text.split(QStringLiteral("\r\n"));
        const qsizetype typedLine = lines.indexOf(typed);
        ASSERT_GE(typedLine, 0) << mail->text.toStdString();
        QStringList block = lines.mid(0, typedLine);
        block.replaceInStrings(QString::fromLatin1(c.subject), QStringLiteral("<subject>"));
        if (c.html.isEmpty())
            plainBlock = block;
        else
            EXPECT_EQ(block, plainBlock) << mail->text.toStdString();
        if (!c.html.isEmpty()) {
            const QString html = mail->html;
            EXPECT_TRUE(html.contains(QStringLiteral("----- Orgianl Message -----"))) << html.toStdString();
            // Nothing bold from the body's start down to the typed line.
            const qsizetype body = html.indexOf(QStringLiteral("<body"), 0, Qt::CaseInsensitive);
            const QString above = html.mid(body, html.indexOf(typed) - body);
            EXPECT_FALSE(above.contains(QStringLiteral("<b>"), Qt::CaseInsensitive) ||
                         above.contains(QStringLiteral("<strong"), Qt::CaseInsensitive) ||
                         above.contains(QStringLiteral("font-weight"), Qt::CaseInsensitive))
                << above.toStdString();
            EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("charset=[\"']?iso-2022-jp"),
                                                         QRegularExpression::CaseInsensitiveOption)))
                << html.toStdString();
            EXPECT_FALSE(html.contains(QStringLiteral("Shift_JIS"), Qt::CaseInsensitive)) << html.toStdString();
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

// A forwarded HTML mail whose page and frames ask to be loaded again at once
// (frames holding the page, written in it, within one another, of a data
// address): once the editor's frames stand, none of them loads again.
TEST_F(ComposerDeskEdits, AForwardedPageWhoseFramesRefreshThemselvesStaysStill) {
    namespace Pages = kivotest::SelfLoadingPages;
    put(QStringLiteral("受信/frames"), ReceivedMail("Framed page", "Roses are red.\r\n", Pages::AllKinds().toUtf8()));
    kivotest::PageNavigations navigations;
    const xcb_window_t window = open(StoredMailRequest(QStringLiteral("frames"), 2), QStringLiteral("Framed page"));
    ASSERT_NE(window, 0u) << "the screen has: " << screen().titles().join(" | ").toStdString();
    ASSERT_TRUE(navigations.attach([](const QString&) { return true; }, 60000)) << navigations.error().toStdString();
    const int commits = navigations.commitsOnceShown(Pages::WrittenFrames());
    kivotest::KeepShot(shot(window), QStringLiteral("compose-forward-framed-page.png"));
    ASSERT_GE(commits, 0) << "the page's frames do not stand as written: " << navigations.lastFrames().toStdString();
    EXPECT_EQ(commits, 0) << "the page loads itself again and again: " << navigations.lastFrames().toStdString();
    ASSERT_TRUE(type(QStringLiteral("have a look.")));
    ASSERT_TRUE(menu('f', 'm')) << "ﾌｧｲﾙ → メモ帳へ";
    const auto mail = written(MailBoxes::kMemo);
    ASSERT_TRUE(mail);
    EXPECT_TRUE(mail->html.contains(QStringLiteral("have a look."))) << mail->html.toStdString();
    ASSERT_TRUE(waitComposerEnded());
}

}  // namespace

namespace {

// Forwarded pages that ask the browser to draw without end (no script): the
// editor shows each standing still, or the browser is stopped drawing it and
// the editor holds the mail's text, its first line saying why; the composer
// with its engine stays within a few hundred megabytes, and the forward is
// kept with the page's text.
TEST_F(ComposerDeskEdits, AForwardedPageThatDrawsWithoutEndStandsStillOrBecomesText) {
    namespace Pages = kivotest::DrawingPages;
    const std::vector<Pages::Case> cases = Pages::Cases();
    for (std::size_t number = 0; number < cases.size(); ++number) {
        const Pages::Case& c = cases[number];
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("drawing%1").arg(number);
        put(QStringLiteral("受信/") + name,
            "From: Hanako <hanako@example.org>\r\nTo: taro@example.jp\r\nSubject: Drawn page\r\n"
            "Date: Sat, 01 Mar 2025 10:00:00 +0900\r\nMessage-ID: <m1@example.org>\r\nMIME-Version: 1.0\r\n" +
                Pages::MailContent(c, "Roses are red.\r\n"));
        kivotest::PageNavigations navigations;
        ASSERT_TRUE(startComposer() && request(StoredMailRequest(name, 2)));
        const xcb_window_t window = waitWindow(QStringLiteral("Drawn page"));
        ASSERT_NE(window, 0u) << "the screen has: " << screen().titles().join(" | ").toStdString();
        ASSERT_TRUE(navigations.attach([](const QString&) { return true; }, 60000)) << navigations.error().toStdString();
        if (c.outcome == Pages::Outcome::Still) {
            EXPECT_TRUE(Pages::StandsStillAndRests(navigations, composer_.processId()));
        } else {
            ASSERT_TRUE(navigations.waitForEnd(Pages::kOutcomeWaitMs)) << "the page was not stopped";
            ASSERT_TRUE(EventWait::until(
                [&] {
                    const QString text = navigations.evaluate(QStringLiteral("document.body.innerText"), 5000);
                    if (Pages::SaysWhyStopped(QJsonDocument::fromJson("[" + text.toUtf8() + "]").array().at(0).toString()))
                        return true;
                    navigations.attach([](const QString&) { return true; }, 5000);
                    return false;
                },
                kivotest::kRoadWaitMs))
                << "the editor does not hold the text saying why: " << navigations.error().toStdString();
        }
        kivotest::KeepShot(shot(window), QStringLiteral("compose-forward-drawing-page-%1.png").arg(number));
        EXPECT_LT(kivotest::ProcessTreeProportionalMiB(composer_.processId()), Pages::kMostProgramMiB);
        ASSERT_TRUE(focus(window));
        ASSERT_TRUE(menu('f', 'm')) << "ﾌｧｲﾙ → メモ帳へ";
        const auto mail = written(MailBoxes::kMemo);
        ASSERT_TRUE(mail);
        EXPECT_TRUE(mail->html.contains(QStringLiteral("今月のお知らせです。"))) << mail->html.left(300).toStdString();
        ASSERT_TRUE(waitComposerEnded());
    }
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
