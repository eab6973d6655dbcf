// The real KivoSock program against providers nobody here wrote the client
// for: a POP3 server that checks APOP the RFC 1939 way, one whose LIST never
// ends, and SMTP servers slow to answer. The engine's waits are shortened
// through its settings for each run, so no test waits minutes.
#include "engine/transport/net_timeouts.h"
#include "engine/transport/transport_texts.h"
#include "foundation/channel/sock_protocol.h"
#include "platform/event_wait.h"
#include "tests/engine/pop3_fixture.h"
#include "tests/engine/scripted_peer.h"
#include "tests/engine/smtp_session_fixture.h"
#include "tests/support/channel_harness.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include <functional>

namespace {

using namespace SockProtocol;
using kivotest::ScriptedPeer;

// tests/engine/peers/pop3_provider.py: its port, and the events it printed.
class Pop3Provider {
public:
    explicit Pop3Provider(const QStringList& arguments) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(kivotest::kDebianPython, QStringList{kivotest::PeerScript("pop3_provider.py")} + arguments);
        EventWait::until([this] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; },
                         20000);
        const QByteArray line = process_.readLine().trimmed();
        if (line.startsWith("PORT ")) port_ = line.mid(5).toInt();
    }
    ~Pop3Provider() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }
    int port() const { return port_; }
    QStringList events() {
        while (process_.canReadLine()) events_ << QString::fromUtf8(process_.readLine().trimmed());
        return events_;
    }
    // The first event that begins with `lead`; waits for it.
    QString event(const QString& lead, int timeoutMs = 20000) {
        QString found;
        EventWait::until([&] {
            for (const QString& e : events())
                if (e.startsWith(lead)) found = e;
            return !found.isEmpty();
        }, timeoutMs);
        return found;
    }

private:
    QProcess process_;
    QStringList events_;
    int port_ = 0;
};

class KivoSockAgainstProviders : public ::testing::Test {
protected:
    KivoSockAgainstProviders() { QDir().mkpath(folder.file(QStringLiteral("KivoSock"))); }
    void TearDown() override {
        if (!engine.running()) return;
        main.send(QStringLiteral("Quit"));
        engine.waitForExit(10000);
    }

    // Starts the engine with its network time-out and its wait for the
    // answer to a mail's end line.
    ::testing::AssertionResult startEngine(int networkMs, int dataEndMs) {
        networkTimeout.set(QString::number(networkMs));
        dataEndTimeout.set(QString::number(dataEndMs));
        if (!main.holdsSlot()) return ::testing::AssertionFailure() << "no channel slot";
        if (!engine.start(QStringLiteral("KivoSock"))) return ::testing::AssertionFailure() << "KivoSock did not start";
        return main.engineSays(QStringLiteral("Active\t3"));
    }
    QString workFolder() const { return folder.file(QStringLiteral("KivoSock/")); }
    QString fetchCommand(int port, int options, const QString& password) const {
        return kivotest::FetchCommandLine(workFolder(), port, options, password);
    }
    QString sendCommand(int port, const QStringList& script) const {
        return kivotest::SendCommandLine(workFolder(), kScriptId, port, script);
    }
    bool sent(const QString& command) const {
        for (const kivotest::EngineLogLine& l : main.logs())
            if (l.text.startsWith(QStringLiteral("S=[") + command)) return true;
        return false;
    }

    static constexpr qint64 kScriptId = 12;
    kivotest::TempProgramFolder folder;
    kivotest::ScopedEnvironment networkTimeout{"KIVO_NET_TIMEOUT_MS"};
    kivotest::ScopedEnvironment dataEndTimeout{"KIVO_DATA_END_TIMEOUT_MS"};
    kivotest::MainProgramHarness main;
    kivotest::StationProcess engine;
};

// The digest covers the whole stamp and the whole password (its CP932 bytes,
// double-byte characters included): the provider takes it, and the password
// never crosses the network in clear.
TEST_F(KivoSockAgainstProviders, ApopLogsInWithTheDigestOfStampAndPassword) {
    const QString password = QStringLiteral("tanstaaf秘密");
    Pop3Provider provider({QStringLiteral("apop"), password});
    ASSERT_GT(provider.port(), 0) << "the provider did not start";
    ASSERT_TRUE(startEngine(10000, 10000));

    main.send(fetchCommand(provider.port(), kOptionApop, password));
    EXPECT_TRUE(main.engineSays(QStringLiteral("CPOP3\tOK\t0\t0001\t0")));
    EXPECT_TRUE(main.engineSays(QStringLiteral("CPOP3\tSingleEnd\t0\t0001\t%1").arg(kStatusLoggedIn + kOptionApop),
                                30000));
    EXPECT_EQ(provider.event(QStringLiteral("APOP")).toStdString(), "APOP good");
    EXPECT_FALSE(provider.events().contains(QStringLiteral("USER"))) << provider.events().join(u'\n').toStdString();
    EXPECT_FALSE(provider.events().contains(QStringLiteral("PASS")));
    EXPECT_TRUE(sent(QStringLiteral("STAT")));
}

// STAT announces two thousand million messages and LIST never ends: the
// session ends with an error long before the memory fills.
TEST_F(KivoSockAgainstProviders, AnEndlessListEndsTheSession) {
    Pop3Provider provider({QStringLiteral("endless-list")});
    ASSERT_GT(provider.port(), 0) << "the provider did not start";
    ASSERT_TRUE(startEngine(10000, 10000));

    main.send(fetchCommand(provider.port(), 0, QStringLiteral("secret")));
    EXPECT_TRUE(main.engineSays(QStringLiteral("CPOP3\tOK\t0\t0001\t0")));
    EXPECT_TRUE(main.engineSays(QStringLiteral("CPOP3\tSingleEnd\t0\t0001\t%1").arg(kStatusLoggedIn + kStatusError),
                                60000));
    EXPECT_TRUE(main.logShows(TransportTexts::ReplyTooLong));
    const QString listed = provider.event(QStringLiteral("LIST sent "));
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_LT(listed.mid(10).toLongLong(), 64LL * 1024 * 1024) << "the engine read on";
}

TEST(NetTimeouts, TheAnswerToAMailsEndLineIsAwaitedTenMinutes) {
    if (qEnvironmentVariableIsSet("KIVO_DATA_END_TIMEOUT_MS")) GTEST_SKIP() << "replaced for this run";
    EXPECT_EQ(NetTimeouts::DataEndMs(), 10 * 60 * 1000);
}

// Servers that take their time, each against an engine waiting 1 s for a
// reply and 8 s for the answer to a mail's end line.
struct SlowCase {
    const char* name;
    std::function<void(ScriptedPeer&)> server;
    int status;
    bool taken;  // SENDNote for the mail
};

const QByteArray kBody = "Subject: slow\r\n\r\nbody\r\n";

// Greeting, HELO, MAIL FROM, RCPT TO and DATA answered at once.
void UpToTheMailText(ScriptedPeer& p) {
    p.say("220 hi\r\n").hearLines(1).say("250 ok\r\n").hearLines(2).say("250 ok\r\n").hearLines(3)
        .say("250 ok\r\n").hearLines(4).say("354 go\r\n").hearUntil("\r\n.\r\n");
}

const SlowCase kSlowCases[] = {
    // A server checking the mail for 3 s before its "250" gets it once.
    {"mail_text_answered_after_3s",
     [](ScriptedPeer& p) {
         UpToTheMailText(p);
         p.pause(3000).say("250 taken\r\n").hearUntil("QUIT\r\n").say("221 bye\r\n").hearClose();
     },
     0, true},
    // The long wait still ends.
    {"mail_text_never_answered",
     [](ScriptedPeer& p) {
         UpToTheMailText(p);
         p.hearClose();
     },
     kStatusError, false},
    // Every other reply keeps the short wait.
    {"mail_from_answered_after_3s",
     [](ScriptedPeer& p) { p.say("220 hi\r\n").hearLines(1).say("250 ok\r\n").hearLines(2).pause(3000).hearClose(); },
     kStatusError, false},
};

TEST_F(KivoSockAgainstProviders, TheEndOfAMailIsAwaitedLongerThanOtherReplies) {
    folder.put(QStringLiteral("KivoSock/M1.smtp"), kBody);
    main.setPolicy([](const QStringList& r) { return QStringLiteral("RES\t%1\tOK").arg(r.value(1)); });
    ASSERT_TRUE(startEngine(1000, 8000));
    for (const SlowCase& c : kSlowCases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer server;
        c.server(server);
        const int port = server.serve();
        ASSERT_GT(port, 0);
        main.send(sendCommand(port, {"Helo me", "MAIL FROM:<a@b>", "RCPT TO:<c@d>", "", "DATA", "M1"}));
        EXPECT_TRUE(main.engineSays(QStringLiteral("CSMTP\tOK\t0\t0002\t0")));
        if (c.taken) {
            EXPECT_TRUE(main.engineSays(QStringLiteral("SENDNote\t0\t0002\tM1"), 20000));
        }
        EXPECT_TRUE(main.engineSays(QStringLiteral("CSMTP\tSingleEnd\t0\t0002\t%1").arg(c.status), 20000));
        EXPECT_TRUE(server.finished()) << server.failure().toStdString();
        if (c.taken) {
            EXPECT_EQ(server.heard().toStdString(),
                      ("Helo me\r\nMAIL FROM:<a@b>\r\nRCPT TO:<c@d>\r\nDATA\r\n" + kBody + ".\r\nQUIT\r\n").toStdString());
        }
    }
}

}  // namespace
