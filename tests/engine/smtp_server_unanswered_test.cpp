// The local SMTP server when the main program does not answer for a mail:
// the client hears the refusal and the send box keeps nothing of it.
#include "tests/engine/smtp_session_fixture.h"

#include "engine/sessions/smtp_server/smtp_server_texts.h"

#include "platform/event_wait.h"

namespace {

class SmtpServerUnanswered : public kivotest::SmtpSessionTest {
protected:
    SmtpServerUnanswered() : SmtpSessionTest(kShortWaitMs) {}
};

TEST_F(SmtpServerUnanswered, ARefusedMailLeavesNothingInTheSendBox) {
    int asked = 0;
    main.setPolicy([&](const QStringList&) {
        ++asked;
        return QString();
    });
    const int port = startServer();
    folder.put("m.eml", "From: taro@example.jp\r\nTo: a@example.jp\r\nSubject: one\r\n\r\nhello\r\n");
    QProcess client;
    client.start(kivotest::kDebianPython, {kivotest::PeerScript("smtp_send.py"), QString::number(port),
                                           folder.file("m.eml"), "taro@example.jp", "a@example.jp"});
    ASSERT_TRUE(EventWait::until([&] { return client.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(QString::fromUtf8(client.readAllStandardOutput()), QStringLiteral("343 mail Regist NG\n"));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(main.logShows(SmtpServerTexts::FilingUnanswered));
    EXPECT_TRUE(QDir(sendBox()).entryList(QDir::Files).isEmpty()) << QDir(sendBox()).entryList(QDir::Files).join(' ').toStdString();
}

}  // namespace
