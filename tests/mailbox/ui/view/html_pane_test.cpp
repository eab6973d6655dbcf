// The HTML pane against a hostile mail page: a script, remote images and
// styles served by a loopback server that counts what reaches it, and links
// of every kind clicked in the page; and the Japanese of HTML mails in each
// charset, with and without their own declaration, as the pane reads it and
// as a window on an X display shows it.
#include "maillib/ui/web/mail_html_pane.h"
#include "platform/event_wait.h"
#include "tests/maillib/mime/opened_mail.h"
#include "tests/support/helper_screenshot.h"
#include "tests/support/outside_tool.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/web_engine_test_env.h"
#include "tests/support/xwd_image.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEngineScript>
#include <QWebEngineView>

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

// A page that asks to be loaded again (a refresh to itself, at once or to
// a place in it) stays as it is: only the station's own loads and the
// reader's clicks load the pane.
TEST_F(HtmlPaneTest, APageThatRefreshesItselfIsLoadedOnlyWhenTheStationAsks) {
    for (const char* refresh : {"0", "0; url=#top", "1"}) {
        SCOPED_TRACE(refresh);
        kivotest::TempProgramFolder folder;
        folder.put(QStringLiteral("WORK/r.html"),
                   QStringLiteral("<html><head><meta http-equiv=\"refresh\" content=\"%1\"></head>"
                                  "<body><p id=top>お知らせ</p></body></html>")
                       .arg(QLatin1String(refresh))
                       .toUtf8());
        MailHtmlPage page;
        int started = 0;
        int loaded = 0;
        QObject::connect(&page, &QWebEnginePage::loadStarted, [&] { ++started; });
        QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool ok) { loaded += ok ? 1 : 0; });
        page.showFile(folder.file(QStringLiteral("WORK/r.html")), QString());
        ASSERT_TRUE(EventWait::until([&] { return loaded > 0; }, kPageWaitMs));
        EventWait::pumpFor(2500);
        // The refused refresh shows as one load begun and failed.
        EXPECT_EQ(loaded, 1) << "the page loaded itself again";
        EXPECT_LE(started, 2) << "the page keeps asking to be loaded";

        // 再読込 of the same mail is the station's own.
        page.showFile(folder.file(QStringLiteral("WORK/r.html")), QString());
        EXPECT_TRUE(EventWait::until([&] { return loaded > 1; }, kPageWaitMs)) << "the station's reload was refused";
    }
}

// A frame of the page holds the page itself, never another file, not even
// one of the mail's own parts: only the page's own frames are sandboxed, and
// another file's frames could refresh themselves for ever.
TEST_F(HtmlPaneTest, AFrameHoldsThePageItselfAndNoOtherFile) {
    kivotest::TempProgramFolder folder;
    const QString parts = folder.file(QStringLiteral("WORK/m.parts/"));
    QDir().mkpath(parts);
    folder.put(QStringLiteral("WORK/m.parts/part.html"), "<p id=part>part</p>");
    const QString part = QUrl::fromLocalFile(parts + QStringLiteral("part.html")).toString();
    folder.put(QStringLiteral("WORK/m.html"),
               QStringLiteral("<html><body><p id=page>page</p><iframe id=self src=\"#f\"></iframe>"
                              "<iframe id=frame src=\"%1\"></iframe><object id=object type=text/html data=\"%1\">"
                              "</object></body></html>")
                   .arg(part)
                   .toUtf8());
    MailHtmlPage page;
    bool loaded = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool) { loaded = true; });
    page.showFile(folder.file(QStringLiteral("WORK/m.html")), parts);
    ASSERT_TRUE(EventWait::until([&] { return loaded; }, kPageWaitMs));
    const auto holds = [&](const char* id, const char* element) {
        return runInPage(page, QStringLiteral("(function(){ const d = document.getElementById('%1').contentDocument;"
                                              " return !!(d && d.getElementById('%2')); })()")
                                   .arg(QLatin1String(id), QLatin1String(element)))
            .toBool();
    };
    EXPECT_TRUE(holds("self", "page")) << "the frame holding the page is empty";
    EXPECT_FALSE(holds("frame", "part")) << "a frame loaded another file";
    EXPECT_FALSE(holds("object", "part")) << "an object loaded another file";
}

const QString kHtmlMailWords = QStringLiteral("明日は駅で会いましょう。①～③");

// An HTML mail written in charset by nkf (its option), its page declaring
// that charset or not; empty when nkf failed.
QByteArray HtmlMail(const char* charset, const char* nkfOption, bool meta) {
    const QString declared = meta ? QStringLiteral("<meta charset=\"%1\">").arg(QLatin1String(charset)) : QString();
    const QString page =
        QStringLiteral("<!DOCTYPE html><html><head>%1<title>お知らせ</title></head><body><p id=w>%2</p></body></html>")
            .arg(declared, kHtmlMailWords);
    const auto bytes = kivotest::RunTool(QStringLiteral("nkf"), {QLatin1String(nkfOption), QStringLiteral("-W")},
                                         page.toUtf8());
    if (!bytes) return {};
    return "From: mother@example.jp\r\nSubject: html\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/alternative; boundary=\"b\"\r\n\r\n"
           "--b\r\nContent-Type: text/plain; charset=US-ASCII\r\n\r\ntext\r\n"
           "--b\r\nContent-Type: text/html; charset=" +
           QByteArray(charset) + "\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + *bytes + "\r\n--b--\r\n";
}

// Opens the mail into its display files and shows its page; false when it did not load.
bool ShowHtmlMail(const kivotest::TempProgramFolder& folder, const QByteArray& mail, MailHtmlPage& shown) {
    folder.put(QStringLiteral("WORK/.keep"), QByteArray());
    const mimetest::OpenedMail opened = mimetest::OpenMail(folder, mail);
    if (!opened.htmlExists) return false;
    bool loaded = false;
    QObject::connect(&shown, &QWebEnginePage::loadFinished, [&](bool) { loaded = true; });
    shown.showFile(opened.view.HtmlFile, QString());
    return EventWait::until([&] { return loaded; }, kPageWaitMs);
}

// An HTML mail in each charset, its page declaring that charset or not,
// opened into its display files and shown.
TEST_F(HtmlPaneTest, JapaneseHtmlMailsReadRightInEveryCharset) {
    KIVO_SKIP_WITHOUT_TOOL("nkf");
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
        const QByteArray mail = HtmlMail(c.charset, c.nkf, c.meta);
        ASSERT_FALSE(mail.isEmpty());
        MailHtmlPage shown;
        ASSERT_TRUE(ShowHtmlMail(folder, mail, shown));
        EXPECT_EQ(runInPage(shown, QStringLiteral("document.getElementById('w').textContent")).toString(),
                  kHtmlMailWords);
        EXPECT_EQ(shown.title(), QStringLiteral("お知らせ"));
        EXPECT_EQ(runInPage(shown, QStringLiteral("document.compatMode")).toString(), QStringLiteral("CSS1Compat"))
            << "the declaration put the page in quirks mode";
    }
}

// A UTF-8 mail that names its charset, in the pane of a window on an X
// display: the picture is taken from the X server (KIVO_SHOT_DIR keeps it).
TEST(HtmlPaneOnADisplay, AUtfEightMailShowsItsJapanese) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("nkf");
    KIVO_SKIP_WITHOUT_TOOL("xwd");
    kivotest::XvfbDisplay display(QStringLiteral("1024x768x24"));
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display number";
    QTemporaryDir dir;
    const QString png = qEnvironmentVariableIsSet("KIVO_SHOT_DIR")
                            ? qEnvironmentVariable("KIVO_SHOT_DIR") + QStringLiteral("/html_mail.png")
                            : dir.filePath(QStringLiteral("html_mail.png"));
    // On a display the web view's process loads the X server's GL driver and
    // unloads it before the leak check at exit: what the driver kept can no
    // longer be named, so no suppression can take it. The shot is what this
    // helper is for; its leaks are not looked for.
    kivotest::ScopedEnvironment asan("ASAN_OPTIONS");
    asan.set(qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0"));
    const QString failed = display.runShotHelper(QStringLiteral("HtmlPaneOnADisplay.HelperWindow"), png);
    EXPECT_TRUE(failed.isEmpty()) << failed.toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(kivotest::ColoursOnGrid(image), 2) << "the screen came out blank";
}

// Runs inside the child above, on the X display.
TEST(HtmlPaneOnADisplay, HelperWindow) {
    QString target;
    for (const QString& a : QCoreApplication::arguments())
        if (a.startsWith(QStringLiteral("--screenshot="))) target = a.mid(13);
    if (target.isEmpty()) GTEST_SKIP() << "run by AUtfEightMailShowsItsJapanese";
    kivotest::WebEngineTestEnvironment();
    kivotest::TempProgramFolder folder;
    QWebEngineView view;
    auto* shown = new MailHtmlPage(&view);
    view.setPage(shown);
    view.resize(640, 240);
    view.move(0, 0);
    view.show();
    ASSERT_TRUE(ShowHtmlMail(folder, HtmlMail("UTF-8", "-w", true), *shown));
    EXPECT_EQ(runInPage(*shown, QStringLiteral("document.getElementById('w').textContent")).toString(),
              kHtmlMailWords);
    // The web process draws the loaded page a while later.
    QImage pane;
    EventWait::until(
        [&] {
            pane = kivotest::XwdRootShot(QProcessEnvironment::systemEnvironment()).copy(0, 0, 640, 240);
            return !pane.isNull() && kivotest::ColoursOnGrid(pane) > 2;
        },
        60000);
    ASSERT_FALSE(pane.isNull());
    ASSERT_TRUE(pane.save(target));
}

}  // namespace
