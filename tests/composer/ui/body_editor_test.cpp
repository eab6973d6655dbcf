// The body editor on a real browser page: its reads answer from the mirror at
// once, our own writes are no edit, plain mode refuses markup, and a mail's
// scripts and remote pictures never run or load.
#include "composer/ui/body_editor.h"
#include "composer/window/html_document.h"
#include "platform/event_wait.h"
#include "tests/support/web_engine_test_env.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

namespace {

using ComposeWindowUi::BodyEditor;

constexpr int kPageWaitMs = 60000;

class BodyEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kivotest::WebEngineTestEnvironment(); }

    // Loads the document and waits until the mirror holds it.
    static bool Load(BodyEditor& editor, const QString& html) {
        editor.setDocument(html, QString());
        return EventWait::until([&] { return !editor.busy(); }, kPageWaitMs);
    }
    static bool Settled(BodyEditor& editor) {
        return EventWait::until([&] { return !editor.busy(); }, kPageWaitMs);
    }
};

QString Doc(const QString& text) {
    return ComposeWindow::HtmlDocMake(text, QString(), ComposeWindow::StyleBlockMake({}), false);
}

TEST_F(BodyEditorTest, TheDocumentsTextIsTheBrowsersTextWithCrLfLines) {
    BodyEditor editor;
    editor.resize(400, 300);
    editor.show();
    ASSERT_TRUE(Load(editor, Doc(QStringLiteral("一行目\r\n\r\n三行目 <b>&"))));
    EXPECT_EQ(editor.plainText(), QStringLiteral("一行目\r\n \r\n三行目 <b>&"));
    EXPECT_TRUE(editor.documentHtml().contains(QStringLiteral("三行目 &lt;b&gt;&amp;")));
    EXPECT_FALSE(editor.edited());

    editor.focus();
    editor.pasteText(QStringLiteral("差し込み\r\n"));
    ASSERT_TRUE(Settled(editor));
    EXPECT_TRUE(editor.plainText().contains(QStringLiteral("差し込み"))) << editor.plainText().toStdString();
    EXPECT_FALSE(editor.edited()) << "our own paste is no edit of the user's";
}

TEST_F(BodyEditorTest, PlainModeRefusesMarkupAndHtmlModeTakesIt) {
    BodyEditor editor;
    editor.show();
    ASSERT_TRUE(Load(editor, Doc(QStringLiteral("太字にする"))));
    struct Case {
        bool html;
        bool bold;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        editor.setHtmlCommandsEnabled(c.html);
        editor.execCommand(QStringLiteral("selectAll"));
        editor.execCommand(QStringLiteral("bold"));
        ASSERT_TRUE(Settled(editor));
        EXPECT_EQ(editor.documentHtml().contains(QStringLiteral("<b>")), c.bold) << c.html;
        EXPECT_EQ(editor.queryStatus(QStringLiteral("bold")) == 7, c.bold) << c.html;
        if (!c.html) {
            EXPECT_EQ(editor.queryStatus(QStringLiteral("bold")), 1) << "disabled in plain mode";
        }
    }
}

TEST_F(BodyEditorTest, AMailsScriptNeverRunsAndNothingRemoteLoads) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            ++connections;
            socket->close();
            socket->deleteLater();
        }
    });
    const QString port = QString::number(server.serverPort());
    BodyEditor editor;
    editor.show();
    ASSERT_TRUE(Load(editor, QStringLiteral("<html><head><link rel=stylesheet href=\"http://127.0.0.1:") + port +
                                 QStringLiteral("/s.css\"></head><body><div id=t>元</div><img src=\"http://127.0.0.1:") +
                                 port +
                                 QStringLiteral("/p.png\"><script>document.getElementById('t').textContent="
                                                "'ran';</script></body></html>")));
    EventWait::pumpFor(500);
    EXPECT_EQ(editor.plainText().trimmed(), QStringLiteral("元"));
    EXPECT_EQ(connections, 0);
}

}  // namespace
