// The HTML pane against a hostile mail page: a script, remote images and
// styles served by a loopback server that counts what reaches it, and links
// of every kind clicked in the page; and the Japanese of HTML mails in each
// charset, with and without their own declaration, as the pane reads it.
#include "mailbox/ui/view/mail_html_pane.h"
#include "platform/event_wait.h"
#include "tests/maillib/mime/opened_mail.h"
#include "tests/support/outside_tool.h"
#include "tests/support/web_engine_test_env.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineScript>

namespace {

using MailViewing::MailHtmlPage;

constexpr int kPageWaitMs = 60000;

// Counts the connections that reach it; answers nothing.
class CountingServer {
public:
    CountingServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections;
                socket->close();
                socket->deleteLater();
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    int connections = 0;

private:
    QTcpServer server_;
};

QVariant runInPage(MailHtmlPage& page, const QString& script) {
    QVariant result;
    bool done = false;
    // The station's world, not the page's: the page's own scripts are off.
    page.runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    EventWait::until([&] { return done; }, kPageWaitMs);
    return result;
}

class HtmlPaneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kivotest::WebEngineTestEnvironment(); }
};

TEST_F(HtmlPaneTest, HostilePageLoadsNothingRemoteRunsNoScriptAndOnlyWebLinksLeave) {
    kivotest::TempProgramFolder folder;
    CountingServer server;
    ASSERT_GT(server.port(), 0);
    const QString remote = QStringLiteral("http://127.0.0.1:%1/").arg(server.port());
    const QString parts = folder.file(QStringLiteral("WORK/m.parts/"));
    QDir().mkpath(parts);
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(parts + QStringLiteral("pic.png")));
    // Another mail's part: local, but not this mail's.
    QDir().mkpath(folder.file(QStringLiteral("WORK/other.parts")));
    ASSERT_TRUE(picture.save(folder.file(QStringLiteral("WORK/other.parts/pic.png"))));

    const QString html = QStringLiteral(
        "<html><head><title>mail</title>"
        "<script>document.title='ran'; new Image().src='%1script';</script>"
        "<link rel=stylesheet href='%1style.css'>"
        "<meta http-equiv='refresh' content='0; url=%1refresh'></head><body>"
        "<img id=remote src='%1remote.png'><img id=local src='%2pic.png'><img id=other src='%2../other.parts/pic.png'>"
        "<iframe src='%1frame'></iframe>"
        "<a id=file href='file:///etc/passwd'>f</a> <a id=js href=\"javascript:document.title='js'\">j</a>"
        "<a id=custom href='ms-settings:home'>c</a> <a id=unc href='file://server/share/a.exe'>u</a>"
        "<a id=web href='https://example.org/x'>w</a> <a id=anchor href='#end'>a</a>"
        "<div style='height:5000px'></div><p id=end>end</p></body></html>")
                             .arg(remote, QUrl::fromLocalFile(parts).toString());
    folder.put(QStringLiteral("WORK/m.html"), html.toUtf8());

    MailHtmlPage page;
    QStringList launched;
    page.webLinkFollowed = [&](const QUrl& url) { launched << url.toString(); };
    bool loaded = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool) { loaded = true; });
    page.showFile(folder.file(QStringLiteral("WORK/m.html")), parts);
    ASSERT_TRUE(EventWait::until([&] { return loaded; }, kPageWaitMs));

    EXPECT_EQ(page.title(), QStringLiteral("mail")) << "the page's script ran";
    EXPECT_EQ(runInPage(page, QStringLiteral("document.getElementById('local').naturalWidth")).toInt(), 4)
        << "the mail's own part is shown";
    EXPECT_EQ(runInPage(page, QStringLiteral("document.getElementById('remote').naturalWidth")).toInt(), 0);
    EXPECT_EQ(runInPage(page, QStringLiteral("document.getElementById('other').naturalWidth")).toInt(), 0)
        << "a file outside the mail's part folder was loaded";

    for (const char* id : {"file", "js", "custom", "unc", "anchor", "web"})
        runInPage(page, QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(id)));
    EXPECT_TRUE(EventWait::until([&] { return launched.contains(QStringLiteral("https://example.org/x")); }, kPageWaitMs));
    EXPECT_EQ(launched, QStringList{QStringLiteral("https://example.org/x")}) << "the refresh went out, or a link";
    EXPECT_EQ(page.url().adjusted(QUrl::RemoveFragment), page.shownPage()) << "the pane never left the mail";
    EXPECT_NE(page.title(), QStringLiteral("js"));
    EXPECT_GT(runInPage(page, QStringLiteral("window.scrollY")).toInt(), 0) << "an anchor scrolls";
    EXPECT_EQ(server.connections, 0);
}

// An HTML mail written in charset (bytes made by nkf), its page declaring
// that charset or not, opened into its display files and shown.
TEST_F(HtmlPaneTest, JapaneseHtmlMailsReadRightInEveryCharset) {
    KIVO_SKIP_WITHOUT_TOOL("nkf");
    const QString words = QStringLiteral("明日は駅で会いましょう。①～③");
    struct Case {
        const char* charset;
        const char* nkf;
        bool meta;
    };
    const Case cases[] = {{"UTF-8", "-w", true},     {"UTF-8", "-w", false},     {"ISO-2022-JP", "-j", true},
                          {"ISO-2022-JP", "-j", false}, {"Shift_JIS", "-s", true}, {"Shift_JIS", "-s", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.charset) + (c.meta ? " with its meta" : " without a meta"));
        kivotest::TempProgramFolder folder;
        const QString meta = c.meta ? QStringLiteral("<meta charset=\"%1\">").arg(QLatin1String(c.charset)) : QString();
        const QString page =
            QStringLiteral("<!DOCTYPE html><html><head>%1<title>お知らせ</title></head><body><p id=w>%2</p></body></html>")
                .arg(meta, words);
        const auto bytes =
            kivotest::RunTool(QStringLiteral("nkf"), {QLatin1String(c.nkf), QStringLiteral("-W")}, page.toUtf8());
        ASSERT_TRUE(bytes);
        const QByteArray mail = "From: mother@example.jp\r\nSubject: html\r\nMIME-Version: 1.0\r\n"
                                "Content-Type: multipart/alternative; boundary=\"b\"\r\n\r\n"
                                "--b\r\nContent-Type: text/plain; charset=US-ASCII\r\n\r\ntext\r\n"
                                "--b\r\nContent-Type: text/html; charset=" +
                                QByteArray(c.charset) + "\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + *bytes +
                                "\r\n--b--\r\n";
        folder.put(QStringLiteral("WORK/.keep"), QByteArray());
        const mimetest::OpenedMail opened = mimetest::OpenMail(folder, mail);
        ASSERT_TRUE(opened.htmlExists);

        MailHtmlPage shown;
        bool loaded = false;
        QObject::connect(&shown, &QWebEnginePage::loadFinished, [&](bool) { loaded = true; });
        shown.showFile(opened.view.HtmlFile, QString());
        ASSERT_TRUE(EventWait::until([&] { return loaded; }, kPageWaitMs));
        EXPECT_EQ(runInPage(shown, QStringLiteral("document.getElementById('w').textContent")).toString(), words);
        EXPECT_EQ(shown.title(), QStringLiteral("お知らせ"));
        EXPECT_EQ(runInPage(shown, QStringLiteral("document.compatMode")).toString(), QStringLiteral("CSS1Compat"))
            << "the declaration put the page in quirks mode";
    }
}

}  // namespace
