// The quick view on the pop-up's channel: the mail the main program's
// "Digest" answer names, its parts and HTML form, and the requests of its
// menus.
#include "foundation/tables/folder_layout.h"
#include "maillib/mime/display_files.h"
#include "maillib/mime/given_page.h"
#include "maillib/mime/page_stopped.h"
#include "maillib/mime/pane_text.h"
#include "platform/cp932.h"
#include "popup/quick/quick_texts.h"
#include "popup/quick/view_form.h"
#include "tests/popup/shell/popup_harness.h"

#include <QFile>

#include <functional>

namespace {

using popuptest::PopUpChannel;

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}


// A long text is read only as far as the quick view shows it: a text longer
// than any mail the companions open gives (the main program opened a mail of
// hundreds of megabytes) not at all, the quick view saying why and where the
// mail can be seen; a text of a few megabytes shows its head, cut at a line
// end within a million characters, and a line that says so.
TEST_F(PopUpChannel, TheQuickViewReadsNoMoreOfALongTextThanItShows) {
    ASSERT_TRUE(start());
    showMails(ThreeMails());
    const QString path = WorkFolder() + QStringLiteral("m1.txt");
    QByteArray lines;
    for (int i = 0; lines.size() < (3 << 20); ++i)
        lines += Cp932::encode(QStringLiteral("%1行目：春の遠足は四月十日です。\r\n").arg(i));
    struct Case {
        const char* name;
        std::function<void()> write;
        std::function<void(const QString& body)> check;
    };
    const Case cases[] = {
        {"beyond the bound",
         [&] {
             QFile text(path);
             ASSERT_TRUE(text.open(QIODevice::WriteOnly));
             ASSERT_TRUE(text.resize(2 * MailEasyOutModule::kMostCompanionMailBytes + 1));
         },
         [](const QString& body) { EXPECT_EQ(body, QuickTexts::kTextTooLarge.arg(129)); }},
        {"3 MB of lines", [&] { put(path, lines); },
         [](const QString& body) {
             EXPECT_TRUE(body.startsWith(QStringLiteral("0行目：春の遠足は四月十日です。\r\n1行目")));
             ASSERT_TRUE(body.endsWith(QStringLiteral("です。\r\n") + QuickTexts::kTextCut))
                 << body.right(80).toStdString();
             EXPECT_LE(body.size() - QuickTexts::kTextCut.size(), qsizetype(1) << 20);
             EXPECT_GT(body.size(), qsizetype(1) << 19);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        c.write();
        select(rowOf(QStringLiteral("m1")));
        form_->MailListClick();
        for (int i = 0; i < 3; ++i) form_->DBWaitTimerTick();
        all("Set\tm1\tDigest\t" + path + "\tdigest");
        ViewForm* view = form_->quickView();
        ASSERT_NE(view, nullptr);
        c.check(view->BodyText);
    }
}

// A page too long for the HTML view is neither asked for nor shown, shown
// at once (the main program's page of a text) or asked for by the family:
// the text stays, its first line saying why, once however often it is asked.
TEST_F(PopUpChannel, APageTooLongForTheHtmlViewLeavesTheTextSayingWhy) {
    ASSERT_TRUE(start());
    auto mails = ThreeMails();
    mails[0].autoHtml = QStringLiteral("1");
    showMails(mails);
    const QByteArray page = "<p>" + QByteArray(MailEasyOutModule::kMostShownPageBytes, 'a') + "</p>";
    for (const char* msid : {"m1", "m2"}) {
        SCOPED_TRACE(msid);
        put(WorkFolder() + msid + ".txt", "\x82\xb1\x82\xea\x82\xcd\x96{\x95\xb6\r\n");  // これは本文
        put(WorkFolder() + msid + (msid == QLatin1String("m1") ? ".htm" : ".html"), page);
        select(rowOf(QLatin1String(msid)));
        const int before = int(requests().size());
        form_->MailListClick();
        for (int i = 0; i < 3; ++i) form_->DBWaitTimerTick();
        ASSERT_TRUE(waitRequests(before + 1));
        all(QStringLiteral("Set\t%1\tDigest\t%2%1.txt\tdigest").arg(QLatin1String(msid), WorkFolder()));
        ViewForm* view = form_->quickView();
        ASSERT_NE(view, nullptr);
        view->HtmlSwitch();
        view->HtmlSwitch();
        EXPECT_FALSE(view->HtmlShown);
        EXPECT_EQ(view->BodyText, MailEasyOutModule::PageTooLongNote(page.size()) + QStringLiteral("これは本文\r\n"));
        EventWait::pumpFor(50);
        EXPECT_EQ(requests().mid(before + 1), QStringList{}) << "the page was asked for";
    }
}

// A page the browser was stopped drawing for what it cost: the text comes
// back in front, its first line saying why (once), and the page is not
// shown again for that mail.
TEST_F(PopUpChannel, APageStoppedForItsCostLeavesTheTextSayingWhy) {
    ASSERT_TRUE(start());
    showMails(ThreeMails());
    put(WorkFolder() + "m1.txt", "\x82\xb1\x82\xea\x82\xcd\x96{\x95\xb6\r\n");  // これは本文
    put(WorkFolder() + "m1.html", "<p>page</p>");
    select(rowOf(QStringLiteral("m1")));
    const int before = int(requests().size());
    form_->MailListClick();
    for (int i = 0; i < 3; ++i) form_->DBWaitTimerTick();
    ASSERT_TRUE(waitRequests(before + 1));
    all(QStringLiteral("Set\tm1\tDigest\t%1m1.txt\tdigest").arg(WorkFolder()));
    ViewForm* view = form_->quickView();
    ASSERT_NE(view, nullptr);
    view->HtmlSwitch();
    ASSERT_TRUE(view->HtmlShown);
    const auto cost = MailEasyOutModule::PageCost::Memory;
    view->HtmlStopped(cost, qint64(600) << 20);
    view->HtmlStopped(cost, qint64(600) << 20);
    EXPECT_FALSE(view->HtmlShown);
    EXPECT_EQ(view->HtmlCaption, QuickTexts::kToHtml);
    EXPECT_EQ(view->BodyText, MailEasyOutModule::PageStoppedNote(cost, qint64(600) << 20) + QStringLiteral("これは本文\r\n"));
    view->HtmlSwitch();
    EXPECT_FALSE(view->HtmlShown) << "the stopped page is shown again";
}

TEST_F(PopUpChannel, TheQuickViewShowsWhatTheMainProgramWrote) {
    ASSERT_TRUE(start());
    auto mails = ThreeMails();
    mails[0].autoHtml = QStringLiteral("1");
    showMails(mails);
    put(WorkFolder() + QStringLiteral("m1.txt"), "\x82\xb1\x82\xea\x82\xcd\x96{\x95\xb6\r\n");  // これは本文
    put(WorkFolder() + QStringLiteral("m1.htm"), "<p>html</p>");
    put(WorkFolder() + QStringLiteral("m1.inf"),
        "\"1\",\"a.txt\",\"text/plain\",\"10\"\r\n\"2\",\"b.jpg\",\"image/jpeg\",\"20\"\r\n\"3\",\"c.pdf\",\"application/pdf\",\"30\"\r\n");
    put(WorkFolder() + QStringLiteral("m3.txt"), "split");
    put(WorkFolder() + QStringLiteral("m3.html"), "<p>html</p>");

    struct Case {
        QString msid;
        QString body;
        bool parts;
        bool htmlExists;
        QStringList sent;  // requests after "SetDate"
    };
    const Case cases[] = {
        {"m1", QStringLiteral("これは本文\r\n"), true, true, {"Command\tREQ\tm1\tHTML"}},
        {"m3", QStringLiteral("分割メールです。\r\nメールの結合を実行してください！"), false, true, {}},
        {"m2", QString(), false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msid.toStdString());
        select(rowOf(c.msid));
        const int before = int(requests().size());
        form_->MailListClick();
        for (int i = 0; i < 3; ++i) form_->DBWaitTimerTick();
        ASSERT_TRUE(waitRequests(before + 1));
        EXPECT_EQ(requests().value(before), "Command\tREQ\t" + c.msid + "\tSetDate");
        all("Set\t" + c.msid + "\tDigest\t" + WorkFolder() + c.msid + ".txt\tdigest");
        ViewForm* view = form_->quickView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->BodyText, c.body);
        EXPECT_EQ(view->HasParts, c.parts);
        EXPECT_EQ(view->HtmlExists, c.htmlExists);
        EXPECT_TRUE(view->HeaderText.startsWith(QStringLiteral("ﾀｲﾄﾙ　： ")));
        EXPECT_EQ(view->Caption, "[" + form_->PopUpList.cell(rowOf(c.msid), 0) + "]");
        EventWait::pumpFor(50);
        EXPECT_EQ(requests().mid(before + 1), c.sent);
    }
    EXPECT_EQ(quickViews_, 1) << "one window for every mail";

    // The split mail's join and the other requests of the menus.
    select(rowOf(QStringLiteral("m3")));
    form_->MailListClick();
    for (int i = 0; i < 3; ++i) form_->DBWaitTimerTick();
    all("Set\tm3\tDigest\t" + WorkFolder() + "m3.txt\tdigest");
    ViewForm* view = form_->quickView();
    EXPECT_TRUE(view->joinEnabled());
    EXPECT_EQ(view->ViewHtmlFile, WorkFolder() + QStringLiteral("m3.html"));
    const int before = int(requests().size());
    view->Join();
    view->Mailer();
    view->Print();
    view->HtmlSwitch();
    view->HtmlSwitch();
    view->PartsExec({1, 3}, 0);
    view->PartsExec({2}, 1);
    view->WriteMail(QStringLiteral("  宛先は MAILTO:Hanako@Example.JP まで\t"));
    ASSERT_TRUE(waitRequests(before + 8));
    EXPECT_EQ(requests().mid(before),
              (QStringList{"Command\tREQ\tm3\tJoin", "Command\tMailer\tm3", "Command\tPrint\tm3\t" + view->HeaderText,
                           "Command\tREQ\tm3\tHTML", "Command\tREQ\tm3\tExec\t1\t0", "Command\tREQ\tm3\tExec\t3\t0",
                           "Command\tREQ\tm3\tExec\t2\t1", "Tran\tSend\t\t0\t\t0\t\thanako@example.jp\t\t\t0"}));
    EXPECT_EQ(view->HtmlCaption, QStringLiteral("HTML表示へ(&H)")) << "switched there and back";

    // The main program wrote the HTML file: it is shown, as given to the browser.
    all(QStringLiteral("Set\tm3\tHtml"));
    const QString given = MailEasyOutModule::GivenPageFile(WorkFolder() + QStringLiteral("m3.html"));
    EXPECT_EQ(htmlLoaded_, QStringList{given});
    // Its rewrite stopped where it would have passed the bound: the text
    // stays, its first line saying why.
    all(QStringLiteral("Set\tm3\tHtml\t900000"));
    EXPECT_EQ(htmlLoaded_, QStringList{given});
    EXPECT_TRUE(view->BodyText.startsWith(MailEasyOutModule::PageTooLongNote(900000))) << view->BodyText.toStdString();
    EXPECT_EQ(view->HtmlCaption, QStringLiteral("HTML表示へ(&H)"));
}

TEST_F(PopUpChannel, TheQuickViewOpensOnlyWebAddressesOfTheSelection) {
    const struct {
        QString selection;
        bool browser;
        bool write;
        QString address;
    } cases[] = {
        {QStringLiteral("詳しくは http://example.jp/a?b=1 を見て\r\n次の行"), true, false, QStringLiteral("http://example.jp/a?b=1")},
        {QStringLiteral("\tHTTPS://Example.JP/Path\t"), false, false, QString()},
        {QStringLiteral("see (https://example.jp/x) now"), true, false, QStringLiteral("https://example.jp/x")},
        {QStringLiteral("\\\\server\\share\\file.txt"), true, false, QStringLiteral("\\\\server\\share\\file.txt")},
        {QStringLiteral("taro@example.jp"), false, true, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection.toStdString());
        EXPECT_EQ(ViewForm::BrowserEnabled(c.selection), c.browser);
        EXPECT_EQ(ViewForm::WriteEnabled(c.selection), c.write);
        if (c.browser) {
            EXPECT_EQ(ViewForm::BrowserAddress(c.selection), c.address);
        }
    }
}

}  // namespace
