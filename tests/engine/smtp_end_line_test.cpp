// A mail's end line and what the send session does around it: the end line
// goes out only while a main program answers that it can file the mail, the
// provider's "250" is marked lastingly before the main program hears of it,
// and once the end line is out its reply is heard through the engine's stop.
#include "tests/engine/smtp_session_fixture.h"

#include "engine/transport/transport_texts.h"
#include "foundation/channel/sent_marks.h"
#include "foundation/files/program_folder.h"
#include "platform/event_wait.h"

#include <QFile>

#include <atomic>

namespace {

using kivotest::ScriptedPeer;
using kivotest::SmtpSessionTest;

const QStringList kEndLineScript{"Helo me", "MAIL FROM:<a@b>", "RCPT TO:<c@d>", "", "DATA", "M1"};
const QByteArray kEndLineEnvelope = "Helo me\r\nMAIL FROM:<a@b>\r\nRCPT TO:<c@d>\r\nDATA\r\n";
const QByteArray kEndLineBody = "Subject: x\r\n\r\nbody\r\n";

// Greeting, HELO, MAIL FROM, RCPT TO and DATA answered at once.
ScriptedPeer& ServerUpToTheData(ScriptedPeer& p) {
    return p.say("220 hi\r\n").hearLines(1).say("250 ok\r\n").hearLines(2).say("250 ok\r\n").hearLines(3)
        .say("250 ok\r\n").hearLines(4).say("354 go\r\n");
}

class SmtpEndLine : public SmtpSessionTest {
protected:
    static QString markOf(const QString& msid) { return SentMarks::FolderIn(ProgramFolder()) + msid; }
};

struct EndLineAnswerCase {
    const char* name;
    QString answer;  // the main program's answer to the check ("" none)
};

// A main program that says no, or nothing within the bound, gets no end line:
// the connection is dropped with the mail's last piece unsent, nothing is
// marked and the run ends in error.
TEST_F(SmtpEndLine, NoEndLineWithoutAMainProgramThatCanFileTheMail) {
    for (const EndLineAnswerCase& c : {EndLineAnswerCase{"refused", QStringLiteral("NG")}, EndLineAnswerCase{"silent", QString()}}) {
        SCOPED_TRACE(c.name);
        putBody(QStringLiteral("M1"), kEndLineBody);
        main.setEndLineAnswer(c.answer);
        const int checks = main.endLineChecks();
        ScriptedPeer server;
        ServerUpToTheData(server).hearClose();
        const int port = server.serve();

        main.send(sendCommand(port, kEndLineScript));
        EXPECT_TRUE(main.engineSays("CSMTP\tOK\t0\t0002\t0"));
        EXPECT_TRUE(main.engineSays("CSMTP\tSingleEnd\t0\t0002\t32768", 30000));
        EXPECT_TRUE(main.logShows(TransportTexts::EndLineHeld));
        EXPECT_TRUE(server.finished()) << server.failure().toStdString();
        EXPECT_EQ(main.endLineChecks(), checks + 1);
        EXPECT_EQ(server.heard(), kEndLineEnvelope) << "the mail's last piece and end line stay unsent";
        EXPECT_FALSE(QFile::exists(markOf(QStringLiteral("M1"))));
    }
}

// The provider's "250" is marked before the main program is told: the mark
// stands when the note arrives, and the main program alone removes it.
TEST_F(SmtpEndLine, TheMarkStandsBeforeTheNote) {
    putBody(QStringLiteral("M1"), kEndLineBody);
    bool markedAtNote = false;
    main.setPolicy([&](const QStringList& request) {
        if (request.value(0) == SockProtocol::SENDNote) markedAtNote = QFile::exists(markOf(request.value(3)));
        return QStringLiteral("RES\t%1\tOK").arg(request.value(1));
    });
    ScriptedPeer server;
    ServerUpToTheData(server).hearUntil("\r\n.\r\n").say("250 ok\r\n").hearUntil("QUIT\r\n").say("221 bye\r\n").hearClose();
    const int port = server.serve();

    main.send(sendCommand(port, kEndLineScript));
    EXPECT_TRUE(main.engineSays("CSMTP\tOK\t0\t0002\t0"));
    EXPECT_TRUE(main.engineSays("SENDNote\t0\t0002\tM1"));
    EXPECT_TRUE(main.engineSays("CSMTP\tSingleEnd\t0\t0002\t0"));
    EXPECT_TRUE(markedAtNote);
    QFile mark(markOf(QStringLiteral("M1")));
    ASSERT_TRUE(mark.open(QIODevice::ReadOnly));
    EXPECT_EQ(mark.readAll(), "0002");
}

// The engine told to end while the provider has the mail's end and has not
// answered: the answer is still heard and marked, so the mail is filed at
// the next start rather than sent again.
TEST_F(SmtpEndLine, AnEndLineSentIsAnsweredThroughTheEnginesStop) {
    putBody(QStringLiteral("M1"), kEndLineBody);
    main.setPolicy([](const QStringList& request) { return QStringLiteral("RES\t%1\tOK").arg(request.value(1)); });
    ScriptedPeer server;
    std::atomic<bool> endHeard{false};
    ServerUpToTheData(server).hearUntil("\r\n.\r\n").then([&] { endHeard = true; }).pause(1500).say("250 ok\r\n").hearClose();
    const int port = server.serve();

    main.send(sendCommand(port, kEndLineScript));
    EXPECT_TRUE(main.engineSays("CSMTP\tOK\t0\t0002\t0"));
    ASSERT_TRUE(EventWait::until([&] { return endHeard.load(); }, 20000));
    // The stop the engine's program gives its sessions before it ends.
    static_cast<void>(engine.shutdown(100));
    EXPECT_TRUE(QFile::exists(markOf(QStringLiteral("M1")))) << "the end waited not for the reply";
    EXPECT_TRUE(server.finished()) << server.failure().toStdString();
}

}  // namespace
