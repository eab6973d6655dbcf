// A mail's end line and what the send session does around it: the end line
// goes out only while the mail's mark is ready and a main program answers
// that it can file the mail, the provider's "250" is marked lastingly before
// the main program hears of it, and once the end line is out its reply is
// heard through the engine's stop.
#include "tests/engine/smtp_session_fixture.h"

#include "engine/sessions/smtp_client/smtp_client_texts.h"
#include "engine/transport/transport_texts.h"
#include "foundation/channel/sent_marks.h"
#include "foundation/files/program_folder.h"
#include "foundation/files/write_cause.h"
#include "platform/event_wait.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>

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
    static QString readyMarkOf(const QString& msid) { return markOf(msid) + QStringLiteral(".ready"); }
};

struct EndLineHeldCase {
    const char* name;
    QString answer;       // the main program's answer to the check ("" none)
    bool markBlocked;     // a file where the marks' folder should be
};

// A main program that says no, or nothing within the bound, and a mark that
// cannot be made ready however the main program answers: no end line. The
// connection is dropped with the mail's last piece unsent, nothing is
// marked, the run ends in error, and the check tells the main program why
// the mark is not ready.
TEST_F(SmtpEndLine, NoEndLineWithoutAMarkMadeReadyAndAMainProgramThatCanFileTheMail) {
    for (const EndLineHeldCase& c : {EndLineHeldCase{"refused", QStringLiteral("NG"), false},
                                     EndLineHeldCase{"silent", QString(), false},
                                     EndLineHeldCase{"mark not ready", QStringLiteral("OK"), true}}) {
        SCOPED_TRACE(c.name);
        putBody(QStringLiteral("M1"), kEndLineBody);
        if (c.markBlocked) {
            ASSERT_TRUE(QDir(folder.file(QStringLiteral("SentMarks"))).removeRecursively());
            folder.put(QStringLiteral("SentMarks"), "in the way");
        }
        main.setEndLineAnswer(c.answer);
        QStringList check;
        main.setEndLineWatch([&](const QStringList& fields) { check = fields; });
        ScriptedPeer server;
        ServerUpToTheData(server).hearClose();
        const int port = server.serve();

        main.send(sendCommand(port, kEndLineScript));
        EXPECT_TRUE(main.engineSays("CSMTP\tOK\t0\t0002\t0"));
        EXPECT_TRUE(main.engineSays("CSMTP\tSingleEnd\t0\t0002\t32768", 30000));
        const int cause = c.markBlocked ? ENOTDIR : 0;
        EXPECT_TRUE(main.logShows(c.markBlocked ? SmtpClientTexts::MarkNotReady.arg(WriteCause::Words(cause))
                                                : TransportTexts::EndLineHeld));
        EXPECT_TRUE(server.finished()) << server.failure().toStdString();
        EXPECT_EQ(check, (QStringList{SockProtocol::EndLineChk, "0", "0002", "M1", QString::number(cause)}));
        EXPECT_EQ(server.heard(), kEndLineEnvelope) << "the mail's last piece and end line stay unsent";
        EXPECT_FALSE(QFile::exists(markOf(QStringLiteral("M1"))));
        EXPECT_FALSE(QFile::exists(readyMarkOf(QStringLiteral("M1"))));
    }
}

// The provider's "250" is marked before the main program is told: the mark
// is ready when the main program is asked before the end line, stands when
// the note arrives, and the main program alone removes it.
TEST_F(SmtpEndLine, TheMarkStandsBeforeTheNote) {
    putBody(QStringLiteral("M1"), kEndLineBody);
    bool readyAtCheck = false;
    main.setEndLineWatch([&](const QStringList& check) {
        readyAtCheck = check.value(4) == "0" && QFile::exists(readyMarkOf(check.value(3)));
    });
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
    EXPECT_TRUE(readyAtCheck);
    EXPECT_TRUE(markedAtNote);
    QFile mark(markOf(QStringLiteral("M1")));
    ASSERT_TRUE(mark.open(QIODevice::ReadOnly));
    EXPECT_EQ(mark.readAll(), "0002");
    EXPECT_FALSE(QFile::exists(readyMarkOf(QStringLiteral("M1"))));
}

// A provider that refuses the mail at its end, and one that closes the
// connection before it answers: the ready mark goes, nothing counts as sent.
TEST_F(SmtpEndLine, AMailNotTakenLeavesNoMark) {
    for (const bool refuses : {true, false}) {
        SCOPED_TRACE(refuses ? "refused" : "closed");
        putBody(QStringLiteral("M1"), kEndLineBody);
        bool readyAtCheck = false;
        main.setEndLineWatch([&](const QStringList&) { readyAtCheck = QFile::exists(readyMarkOf("M1")); });
        ScriptedPeer server;
        ServerUpToTheData(server).hearUntil("\r\n.\r\n");
        if (refuses) server.say("554 no\r\n").hearClose();
        else server.close();
        const int port = server.serve();

        main.send(sendCommand(port, kEndLineScript));
        EXPECT_TRUE(main.engineSays("CSMTP\tOK\t0\t0002\t0"));
        EXPECT_TRUE(main.engineSays(refuses ? "CSMTP\tSingleEnd\t0\t0002\t32768\t554 no" : "CSMTP\tSingleEnd\t0\t0002\t32768",
                                    30000));
        EXPECT_TRUE(server.finished()) << server.failure().toStdString();
        EXPECT_TRUE(readyAtCheck);
        EXPECT_FALSE(QFile::exists(markOf(QStringLiteral("M1"))));
        EXPECT_FALSE(QFile::exists(readyMarkOf(QStringLiteral("M1"))));
    }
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
