// The real KivoSock program runs the local SMTP server: a mail handed over by
// smtplib reaches the main program as the protocol says, and is put in place
// as the main program answered.
#include "foundation/channel/engine_file_path.h"
#include "foundation/channel/sock_protocol.h"
#include "platform/event_wait.h"
#include "tests/engine/scripted_peer.h"
#include "tests/support/loopback_port.h"
#include "tests/support/channel_harness.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

namespace {

using namespace SockProtocol;

// Three processes take part: this one in the main program's place, the engine, and a Python mail
// client. The harness takes the slot before the engine starts, so that the engine finds a main
// program to report "Active" to.
TEST(KivoSockProcess, LocalSmtpServerTakesAMail) {
    kivotest::TempProgramFolder folder;
    QDir().mkpath(folder.file(QStringLiteral("KivoSock")));
    QDir().mkpath(folder.file(QStringLiteral("送信")));
    folder.put(QStringLiteral("mail.eml"), "Subject: hi\r\n\r\n.dot\r\n");
    kivotest::MainProgramHarness main;
    ASSERT_TRUE(main.holdsSlot());
    // Plays the main program: keeps the engine's files as they were at the
    // note, stores the mail and its envelope as copies beside them and names
    // its id.
    QStringList notes;
    QByteArray mail, recipients;
    main.setPolicy([&](const QStringList& request) {
        notes << request.join(QLatin1Char('\t'));
        const QString path = request.value(3);
        // Field 3 is the full path of the mail; cutting off the folder's own path leaves the
        // relative name that get() takes.
        mail = folder.get(path.mid(folder.path().size()));
        recipients = folder.get(path.mid(folder.path().size()) + ".rcpt");
        QFile::copy(path, EngineFilePath::FilingCopyOf(path));
        QFile::copy(path + ".rcpt", EngineFilePath::FilingCopyOf(path) + ".rcpt");
        // The answer repeats the request's field 1, and its last field, "stored", is the name the
        // mail must bear in the folder at the end.
        return QStringLiteral("RES\t%1\tOK\tnew\tstored").arg(request.value(1));
    });
    kivotest::StationProcess engine;
    ASSERT_TRUE(engine.start(QStringLiteral("KivoSock")));
    ASSERT_TRUE(main.engineSays("Active\t3"));

    const int port = kivotest::FreeLoopbackPort();
    main.send(QStringLiteral("SSMTP\t7\t%1\t%2\t\t\t\t\t\t\t").arg(port).arg(folder.file(QStringLiteral("送信/"))));
    EXPECT_TRUE(main.engineSays("SSMTP\tOK\t0\t\t0"));
    EXPECT_TRUE(main.logShows(QStringLiteral("SSMTP開始")));
    // The client starts only once the port has a listener, and a listener of another process does
    // not count.
    ASSERT_TRUE(EventWait::until([&] { return kivotest::LoopbackPortListenedBy(port, engine.processId()); }, 10000));

    QProcess client;
    client.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(KIVO_SOURCE_DIR "/tests/engine/peers/smtp_send.py"), QString::number(port),
                  folder.file(QStringLiteral("mail.eml")), "taro@example.jp", "a@example.jp", "bcc@example.jp"});
    ASSERT_TRUE(EventWait::until([&] { return client.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(client.readAllStandardOutput(), "sent\n");
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(main.engineSays(notes[0]));
    const QString path = notes[0].section(QLatin1Char('\t'), 3);
    EXPECT_TRUE(main.engineSays("RECVEnd\t1\t" + path + "\tOK"));
    // smtplib doubles a dot that starts a line and the server takes one off again, so ".dot"
    // crosses as "..dot" and is stored with one dot.
    EXPECT_EQ(mail, "Subject: hi\r\n\r\n.dot\r\n");
    EXPECT_EQ(recipients, "a@example.jp\r\nbcc@example.jp\r\n");
    EXPECT_EQ(folder.get(QStringLiteral("送信/stored")), mail);
    EXPECT_EQ(folder.get(QStringLiteral("送信/stored.rcpt")), recipients);
    // Hidden files are listed too, so a leftover of the engine's own pair or of the filing copies
    // would fail the test.
    EXPECT_EQ(QDir(folder.file(QStringLiteral("送信"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"stored", "stored.rcpt"}));
    // Entry 1 is the client's connection and entry 0 the listener, which goes on until the "Close"
    // below.
    EXPECT_TRUE(main.engineSays("SSMTP\tSingleEnd\t1\t\t0"));

    main.send(QStringLiteral("Close\t0"));
    EXPECT_TRUE(main.engineSays("SSMTP\tSingleEnd\t0\t\t0"));
    main.send(QStringLiteral("Quit"));
    ASSERT_TRUE(engine.waitForExit(10000));
}

}  // namespace
