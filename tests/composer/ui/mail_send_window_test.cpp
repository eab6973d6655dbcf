// The compose window over its rules: a new mail typed into the window goes
// to the writer with the window's fields and the editor's text, and the
// window closes; a failed write keeps it open.
#include "composer/ui/body_editor.h"
#include "composer/ui/mail_send_window.h"
#include "foundation/channel/qor_module.h"
#include "maillib/msg_string.h"
#include "platform/event_wait.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/web_engine_test_env.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QToolBar>

namespace {

using ComposeWindowUi::MailSendWindow;

class MailSendWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kivotest::WebEngineTestEnvironment(); }
};

TEST_F(MailSendWindowTest, SendTakesTheFieldsAndTheEditorsTextAndAFailedWriteKeepsTheWindow) {
    for (const bool writeOk : {false, true}) {
        kivotest::TempProgramFolder folder;
        std::vector<CompanionRecord> written, notified;
        QStringList notices;
        ComposeWindow::ComposeLinks links;
        links.msgYesNo = [](const QString&, int) { return 6; };
        links.msgOk = [&](const QString& text) { notices << text; };
        links.htmlComposeMode = [] { return 0; };
        links.writeMail = [&](CompanionRecord& r, const Table&, const ComposeWindow::HtmlMail& html, QString* error) {
            written.push_back(r);
            EXPECT_TRUE(html.document.isEmpty()) << "a plain mail has no HTML document";
            if (!writeOk) *error = QStringLiteral("書き込めません");
            r.BodyText = QStringLiteral("/box/mail");
            return writeOk;
        };
        links.notifyMailWritten = [&](const CompanionRecord& r) { notified.push_back(r); };
        QPointer<MailSendWindow> window = new MailSendWindow(links);
        bool unloaded = false;
        window->unloaded = [&] { unloaded = true; };
        CompanionRecord request;
        request.ToText = QStringLiteral("mother@example.org");
        request.OptionText = QStringLiteral("週末の予定");
        request.SenderAddress = QStringLiteral("taro@example.jp");
        window->startCom(QOR_Module::CompanionRecordMake(QStringLiteral("Send"), request));
        ComposeWindowUi::BodyEditor* editor = window->editor();
        ASSERT_TRUE(EventWait::until([&] { return !editor->busy(); }, 60000));
        editor->pasteText(QStringLiteral("土曜日は晴れ。"));
        ASSERT_TRUE(EventWait::until([&] { return !editor->busy(); }, 60000));
        window->findChildren<QLineEdit*>().value(1)->setText(QStringLiteral("hanako@example.jp"));
        const QString plain = editor->plainText();
        EXPECT_TRUE(plain.contains(QStringLiteral("土曜日は晴れ。"))) << plain.toStdString();

        window->toolbar()->findChild<QAction*>(QStringLiteral("MAILSEND"))->trigger();
        EventWait::pumpFor(100);
        ASSERT_EQ(written.size(), 1u) << writeOk;
        const CompanionRecord& r = written[0];
        EXPECT_EQ(r.Kind, QStringLiteral("SendMail"));
        EXPECT_EQ(r.BoxNo, 2);
        EXPECT_EQ(r.ToText, QStringLiteral("mother@example.org"));
        EXPECT_EQ(r.CcText, QStringLiteral("hanako@example.jp"));
        EXPECT_EQ(r.SubjectText, QStringLiteral("週末の予定"));
        EXPECT_EQ(r.FromText, QStringLiteral("taro@example.jp"));
        EXPECT_EQ(r.BodyText, MsgString::JisTextChg(plain));
        EXPECT_EQ(r.HtmlFlag, 0);
        EXPECT_EQ(notified.size(), writeOk ? 1u : 0u);
        EXPECT_EQ(notices, writeOk ? QStringList() : QStringList{QStringLiteral("書き込めません")});
        EXPECT_EQ(unloaded, writeOk) << "a failed write keeps the window open";
        if (window) {
            window->closeForQuit();
            EventWait::pumpFor(50);
        }
    }
}

TEST_F(MailSendWindowTest, SwitchingTheModeKeepsWhatWasTypedInTheFields) {
    kivotest::TempProgramFolder folder;
    ComposeWindow::ComposeLinks links;
    links.htmlComposeMode = [] { return 0; };
    links.quitOrdered = [] { return true; };
    links.msgOk = [](const QString&) {};
    links.writeMail = [](CompanionRecord&, const Table&, const ComposeWindow::HtmlMail&, QString*) { return true; };
    QPointer<MailSendWindow> window = new MailSendWindow(links);
    window->startCom(QOR_Module::CompanionRecordMake(QStringLiteral("Send"), CompanionRecord{}));
    window->findChildren<QLineEdit*>().value(0)->setText(QStringLiteral("mother@example.org"));
    window->findChildren<QLineEdit*>().value(2)->setText(QStringLiteral("週末"));
    auto* html = window->findChild<QCheckBox*>(QStringLiteral("HTMLCheck"));
    ASSERT_NE(html, nullptr);
    html->click();
    EXPECT_EQ(window->form().HtmlSend, 1);
    EXPECT_EQ(window->findChildren<QLineEdit*>().value(0)->text(), QStringLiteral("mother@example.org"));
    EXPECT_EQ(window->findChildren<QLineEdit*>().value(2)->text(), QStringLiteral("週末"));
    window->closeForQuit();
    EventWait::pumpFor(50);
}

TEST_F(MailSendWindowTest, TheMainProgramsEndWhileTheSetUpAsksClosesTheWindowAfterIt) {
    kivotest::TempProgramFolder folder;
    folder.put(QStringLiteral("受信/m1"),
               "From: mother@example.org\r\nTo: taro@example.jp, hanako@example.jp\r\nSubject: x\r\n\r\nbody\r\n");
    QPointer<MailSendWindow> window;
    bool unloaded = false;
    ComposeWindow::ComposeLinks links;
    links.htmlComposeMode = [] { return 0; };
    links.msgOk = [](const QString&) {};
    // "Q" arrives while the reply-to-everyone question is open.
    links.msgYesNo = [&](const QString&, int) {
        window->closeForQuit();
        EXPECT_FALSE(unloaded) << "not while the set-up runs";
        return 7;
    };
    window = new MailSendWindow(links);
    window->unloaded = [&] { unloaded = true; };
    CompanionRecord request;
    request.FilePath = folder.file(QStringLiteral("受信/m1"));
    request.Mode = 1;
    window->startCom(QOR_Module::CompanionRecordMake(QStringLiteral("Send"), request));
    EXPECT_TRUE(unloaded) << "closed once the set-up was done";
    EventWait::pumpFor(50);
    EXPECT_TRUE(window.isNull());
}

}  // namespace
