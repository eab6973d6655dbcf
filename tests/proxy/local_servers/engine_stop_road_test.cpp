// A program of the station that stops without ending (SIGSTOP, a debugger, a
// machine swapping hard), with the real KivoMail and KivoSock: an engine that
// leaves the main program's heartbeat unanswered is ended and replaced, and
// the family's clients that came meanwhile are served by the next engine,
// no mail lost or sent twice; a main program stopped for a while and
// continued keeps its engine.
#include "tests/proxy/local_servers/local_road_fixture.h"
#include "tests/support/smtp_road_peer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

using namespace kivotest::LocalRoad;

class StoppedProgramRoad : public kivotest::LocalRoadStation {
protected:
    StoppedProgramRoad() { keepMainErrors = true; }
    void SetUp() override {
        ASSERT_GT(provider.port(), 0) << "aiosmtpd did not start";
        providerPort = provider.port();
        LocalRoadStation::SetUp();
    }
    void TearDown() override {
        if (HasFailure()) std::fprintf(stderr, "%s\n", main.standardError().toUtf8().constData());
        if (main.running()) ::kill(pid_t(main.processId()), SIGCONT);
        for (const auto& c : clients)
            if (c->state() != QProcess::NotRunning) c->kill();
        for (const auto& c : clients) c->waitForFinished(5000);
        LocalRoadStation::TearDown();
        // A stopped engine the station never ended.
        if (const qint64 engine = kivotest::StationProgramProcess(QStringLiteral("KivoSock")))
            ::kill(pid_t(engine), SIGKILL);
    }

    // A client started now and left running; its output once it ended.
    QProcess& startClient(const QStringList& arguments) {
        clients.push_back(std::make_unique<QProcess>());
        QProcess& p = *clients.back();
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setProcessEnvironment(clientEnvironment);
        p.start(python, QStringList{kClients, QStringLiteral("--wait"), QStringLiteral("120")} + arguments);
        return p;
    }

    // Asks for a send run and waits until the provider holds that many mails.
    ::testing::AssertionResult sendUntilReceived(int count) {
        kivotest::PopUpSlot popUp;
        if (!popUp.command(QStringLiteral("Command\tSEND\t")))
            return ::testing::AssertionFailure() << "the send was not asked for";
        if (!EventWait::until([&] { return provider.received() >= count; }, kivotest::kRoadWaitMs))
            return ::testing::AssertionFailure() << "the provider holds " << provider.received();
        // A second copy would follow its first within the run.
        EventWait::pumpFor(2000);
        return ::testing::AssertionSuccess();
    }

    kivotest::SmtpPeer provider{QStringLiteral("take")};
    std::vector<std::unique_ptr<QProcess>> clients;
};

TEST_F(StoppedProgramRoad, AStoppedEngineIsReplacedAndServesTheClientsThatCameMeanwhile) {
    const qint64 engine = kivotest::StationProgramProcess(QStringLiteral("KivoSock"));
    ASSERT_NE(engine, 0);
    ASSERT_EQ(::kill(pid_t(engine), SIGSTOP), 0);

    QTemporaryDir out;
    QProcess& fetcher = startClient({"fetch", QString::number(pop3Port), "taro", "Taro-Pass", out.path()});
    QProcess& sender = startClient({"note", QString::number(smtpPort), "taro@example.jp", "while stopped",
                                    "friend2@example.org"});
    const QString sent = LocalRoadStation::output(sender, {"note"}, kivotest::kRoadWaitMs);
    LocalRoadStation::output(fetcher, {"fetch"}, kivotest::kRoadWaitMs);
    EXPECT_EQ(sent, "sent 0 refused");
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files, QDir::Name).filter(QRegularExpression("^[^.]+$")),
              Sorted({forJiro, forTaro, forAll}));

    const qint64 replaced = kivotest::StationProgramProcess(QStringLiteral("KivoSock"));
    EXPECT_NE(replaced, 0);
    EXPECT_NE(replaced, engine) << "the stopped engine still runs";

    // The mail handed in to the new engine leaves once.
    EXPECT_EQ(IndexIdsOnce(MailBoxes::kSend, 1).size(), 1);
    ASSERT_TRUE(sendUntilReceived(1));
    EXPECT_EQ(provider.received(), 1);
    EXPECT_TRUE(provider.mail(1).contains("Subject: while stopped"));
}

// Stopped longer than the engine's heartbeat bound, less than the engine's
// own bound for a silent main program: when it goes on, neither program
// takes the other for gone.
TEST_F(StoppedProgramRoad, AMainProgramStoppedForAWhileKeepsItsEngine) {
    const qint64 engine = kivotest::StationProgramProcess(QStringLiteral("KivoSock"));
    ASSERT_NE(engine, 0);
    ASSERT_EQ(::kill(pid_t(main.processId()), SIGSTOP), 0);
    EventWait::pumpFor(8000);
    ASSERT_EQ(::kill(pid_t(main.processId()), SIGCONT), 0);

    QTemporaryDir out;
    EXPECT_EQ(fetch("taro", "Taro-Pass", out), Sorted({forJiro, forTaro, forAll}));
    EXPECT_EQ(client({"note", QString::number(smtpPort), "taro@example.jp", "after the stop", "friend2@example.org"}),
              "sent 0 refused");
    // A few of the watch's looks after the main program went on.
    EventWait::pumpFor(3000);
    EXPECT_EQ(kivotest::StationProgramProcess(QStringLiteral("KivoSock")), engine);
    EXPECT_EQ(IndexIdsOnce(MailBoxes::kSend, 1).size(), 1);
}

// The main program stopped while its engine runs (less than the engine's
// bound for a silent main program): the engine greets every client that
// comes, whatever the lines it cannot hand over meanwhile, and the main
// program's answers, once it goes on, log in only the client they were for.
// A login asked while it stood is answered after its wait ran out; the next
// client on the same entry of the engine's table, with a wrong password,
// must not take that late acceptance for its own.
TEST_F(StoppedProgramRoad, AStoppedMainProgramsClientsAreGreetedAndALateAnswerLogsNobodyIn) {
    const QString pop3 = QString::number(pop3Port);
    ASSERT_EQ(::kill(pid_t(main.processId()), SIGSTOP), 0);
    QProcess& first = startClient({"login-then", pop3, "taro", "Taro-Pass"});
    ASSERT_TRUE(EventWait::until([&] { return first.canReadLine(); }, kivotest::kRoadWaitMs));
    // Far more lines than the channel holds while nobody reads them; a
    // client turned away while the places of its account are still taken
    // tries again.
    EXPECT_EQ(client({"greetings", QString::number(smtpPort), "80"}, kivotest::kRoadWaitMs).toStdString(),
              "greeted 80 gave-up 0");
    EXPECT_EQ(client({"greetings", pop3, "80"}, kivotest::kRoadWaitMs).toStdString(), "greeted 80 gave-up 0");
    // Its login got no answer within the engine's wait.
    EXPECT_EQ(LocalRoadStation::output(first, {"login-then"}, kivotest::kRoadWaitMs).toStdString(), "sent\n-ERR");

    QProcess& next = startClient({"login-then", pop3, "jiro", "wrong"});
    ASSERT_TRUE(EventWait::until([&] { return next.canReadLine(); }, kivotest::kRoadWaitMs));
    ASSERT_EQ(::kill(pid_t(main.processId()), SIGCONT), 0);
    EXPECT_EQ(LocalRoadStation::output(next, {"login-then"}, kivotest::kRoadWaitMs).toStdString(), "sent\n-ERR");

    QTemporaryDir out;
    EXPECT_EQ(fetch("taro", "Taro-Pass", out), Sorted({forJiro, forTaro, forAll}));
}

}  // namespace
