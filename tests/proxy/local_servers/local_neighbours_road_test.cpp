// Other programs of this computer never keep a family member from their
// mail: with the real KivoMail and KivoSock, programs of another local
// account guessing a member's password and holding every connection they can
// get, a member's client still logs in at once and fetches; a client refused
// a place hears that the server is busy; a member who takes their time to
// type the password is not cut off; the station's ports are its own on both
// loopback addresses, and one held by another program is told and taken
// back once free.
#include "proxy/local_servers/local_server_texts.h"
#include "tests/proxy/local_servers/local_road_fixture.h"
#include "tests/support/smtp_road_peer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

#include <unistd.h>

namespace {

using namespace kivotest::LocalRoad;

// A client program of local_clients.py running beside the test (as another
// local account when given one), telling its tally in status lines
// ("word N word N ..."); ended by closing its standard input.
class NeighbourProgram {
public:
    NeighbourProgram(const QString& python, const QStringList& arguments,
                     const std::optional<kivotest::LocalAccount>& account = std::nullopt) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QFile script(kClients);
        if (!script.open(QIODevice::ReadOnly)) return;
        // The other account may not read the source tree: the script goes
        // as the command's text, and Python ignores the test's environment.
        if (account) kivotest::RunAs(process_, *account);
        process_.start(python, QStringList{"-I", "-c", QString::fromUtf8(script.readAll())} + arguments);
    }
    ~NeighbourProgram() { stop(); }

    // The count of `word` in the last status line; -1 before there is one.
    int count(const QString& word) {
        while (process_.canReadLine()) {
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            if (!line.isEmpty()) last_ = line;
        }
        const QStringList words = last_.split(' ', Qt::SkipEmptyParts);
        const qsizetype at = words.indexOf(word);
        return at >= 0 && at + 1 < words.size() ? words[at + 1].toInt() : -1;
    }
    QString lastLine() {
        count(QString());
        return last_;
    }
    void stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.closeWriteChannel();
        if (!EventWait::until([&] { return process_.state() == QProcess::NotRunning; }, 30000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
        count(QString());
    }

private:
    QProcess process_;
    QString last_;
};

class LocalNeighboursRoad : public kivotest::LocalRoadStation {
protected:
    LocalNeighboursRoad() { keepMainErrors = true; }
    void TearDown() override {
        // What the station said (its boxes, the engine's errors) shows with a failure.
        if (HasFailure()) std::fprintf(stderr, "%s\n", main.standardError().toUtf8().constData());
        LocalRoadStation::TearDown();
    }

    // How often the family was told of guessing in a box (on standard error
    // without a display), and whether the text named them.
    int guessingNotices() {
        const QString head = LocalServerTexts::kGuessingNotice.section(QStringLiteral("%1"), 0, 0);
        return int(main.standardError().count(head));
    }
    bool toldOf(const QString& account, const QString& user) {
        QString text = LocalServerTexts::kGuessingNotice.arg(LocalServerTexts::kUncheckedLoginsTold).arg(account, user);
        return main.standardError().contains(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
};

// Five programs guessing taro's password and one holding every connection it
// can get, all as another local account: taro's own client logs in at once
// and fetches, fetchmail fetches hanako's mail; the guessers' logins refused
// unchecked are answered as a temporary refusal, the family is told once, and
// no client is closed without a word.
TEST_F(LocalNeighboursRoad, AnotherAccountsGuessersAndReconnectorKeepNoMemberFromMail) {
    if (::geteuid() != 0) GTEST_SKIP() << "running programs as another local account (nobody) needs root";
    const std::optional<kivotest::LocalAccount> nobody = kivotest::TestAccount("nobody");
    if (!nobody) GTEST_SKIP() << "this computer has no local account nobody";
    const QString port = QString::number(pop3Port);

    NeighbourProgram guessers(python, {"guessers", port, "taro", "5"}, nobody);
    ASSERT_TRUE(EventWait::until([&] { return guessers.count("checked") + guessers.count("unchecked") > 15; },
                                 kivotest::kRoadWaitMs))
        << guessers.lastLine().toStdString();
    NeighbourProgram reconnector(python, {"reconnector", port}, nobody);
    ASSERT_TRUE(EventWait::until([&] { return reconnector.count("busy") + reconnector.count("silent") > 0; },
                                 kivotest::kRoadWaitMs))
        << reconnector.lastLine().toStdString();

    // poplib gives up after 20 s without an answer.
    QTemporaryDir taroOut;
    EXPECT_EQ(fetch("taro", "Taro-Pass", taroOut), Sorted({forJiro, forTaro, forAll}));
    if (!fetchmailPath().isEmpty()) {
        QTemporaryDir work;
        const QString out = work.filePath("fetched");
        fetchmail("hanako", "Hana-Pass", work, out);
        EXPECT_TRUE(read(out).contains("Subject: pet mail")) << "hanako's fetchmail got no mail";
    }

    EXPECT_TRUE(EventWait::until([&] { return guessers.count("unchecked") > LocalServerTexts::kUncheckedLoginsTold; },
                                 kivotest::kRoadWaitMs))
        << guessers.lastLine().toStdString();
    EXPECT_TRUE(EventWait::until([&] { return guessingNotices() > 0; }, kivotest::kRoadWaitMs));
    guessers.stop();
    reconnector.stop();
    EXPECT_EQ(guessers.count("silent"), 0) << guessers.lastLine().toStdString();
    EXPECT_EQ(reconnector.count("silent"), 0) << reconnector.lastLine().toStdString();
    EXPECT_EQ(guessingNotices(), 1);
    EXPECT_TRUE(toldOf(QStringLiteral("nobody"), QStringLiteral("taro")));
}

// A program of the member's own account holding every place it is given:
// a connection beyond the account's share hears at once that the server is
// busy (so fetchmail says "busy", not a network error), never a closed line.
TEST_F(LocalNeighboursRoad, AClientBeyondItsAccountsShareHearsTheServerIsBusy) {
    const QString port = QString::number(pop3Port);
    NeighbourProgram crowd(python, {"crowd", port, "40"});
    ASSERT_TRUE(EventWait::until([&] { return crowd.count("greeted") >= 0; }, kivotest::kRoadWaitMs));
    EXPECT_EQ(crowd.count("silent"), 0) << crowd.lastLine().toStdString();
    EXPECT_GT(crowd.count("busy"), 0) << crowd.lastLine().toStdString();

    EXPECT_TRUE(client({"greeting", port}).startsWith("-ERR [SYS/TEMP]"));
    if (!fetchmailPath().isEmpty()) {
        QTemporaryDir work;
        const QString said = fetchmail("jiro", "jiro-1", work, work.filePath("fetched"));
        EXPECT_TRUE(said.contains(QRegularExpression("busy", QRegularExpression::CaseInsensitiveOption)))
            << said.toStdString();
    }
}

// A member's client asks CAPA, then waits 20 s for its member to type the
// password: still logged in and served.
TEST_F(LocalNeighboursRoad, ASlowTypistLogsIn) {
    EXPECT_EQ(client({"slow-typist", QString::number(pop3Port), "jiro", "jiro-1", "20"}, 120000).left(3), "(3,");
}

// The station's ports are its own on both loopback addresses: a member's
// client set to either, or to "localhost" (which a desktop's hosts file maps
// to one or both), checks and hands in mail at the station, and another
// account's program can listen at the ports on neither, however it asks.
TEST_F(LocalNeighboursRoad, BothLoopbacksAreTheStationsAlone) {
    const QString pop3 = QString::number(pop3Port);
    const QString smtp = QString::number(smtpPort);
    QStringList hosts{"127.0.0.1", "localhost"};
    if (kivotest::HasIpv6Loopback()) hosts << "::1";
    for (const QString& host : hosts) {
        QTemporaryDir out;
        client({"--host", host, "fetch", pop3, "taro", "Taro-Pass", out.path()});
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files, QDir::Name).filter(QRegularExpression("^[^.]+$")),
                  Sorted({forJiro, forTaro, forAll}))
            << host.toStdString();
        EXPECT_EQ(client({"--host", host, "note", smtp, "taro@example.jp", "by " + host, "friend2@example.org"}),
                  "sent 0 refused")
            << host.toStdString();
    }
    EXPECT_EQ(IndexIds(2).size(), hosts.size());

    if (::geteuid() != 0) GTEST_SKIP() << "running a program as another local account (nobody) needs root";
    const std::optional<kivotest::LocalAccount> nobody = kivotest::TestAccount("nobody");
    if (!nobody) GTEST_SKIP() << "this computer has no local account nobody";
    for (const QString& port : {pop3, smtp})
        EXPECT_EQ(clientAs(*nobody, {"bind", port, "127.0.0.1", "::1", "0.0.0.0", "::"}), "none") << port.toStdString();
}

// The ports stay the station's while its engine ends and starts again:
// another account's program trying to listen at them over and over takes
// neither loopback address of either port at any moment, engine kills
// included, and a member's client that connects while no engine runs is
// served by the next one.
TEST_F(LocalNeighboursRoad, NoEnginesEndFreesAPort) {
    if (::geteuid() != 0) GTEST_SKIP() << "running a program as another local account (nobody) needs root";
    const std::optional<kivotest::LocalAccount> nobody = kivotest::TestAccount("nobody");
    if (!nobody) GTEST_SKIP() << "this computer has no local account nobody";
    const QString pop3 = QString::number(pop3Port);
    const QString smtp = QString::number(smtpPort);
    NeighbourProgram binder(python, {"bind-loop", pop3, smtp}, nobody);
    ASSERT_TRUE(EventWait::until([&] { return binder.count("tries") > 0; }, kivotest::kRoadWaitMs));

    for (int kill = 0; kill < 3; ++kill) {
        const qint64 engine = kivotest::StationProgramProcess(QStringLiteral("KivoSock"));
        ASSERT_NE(engine, 0) << "kill " << kill;
        const int triesBefore = binder.count("tries");
        ::kill(pid_t(engine), SIGKILL);
        // In the backlog until the next engine takes it.
        EXPECT_TRUE(client({"--wait", "120", "greeting", pop3}, kivotest::kRoadWaitMs).startsWith("+OK")) << "kill " << kill;
        ASSERT_TRUE(EventWait::until(
            [&] {
                const qint64 again = kivotest::StationProgramProcess(QStringLiteral("KivoSock"));
                return again != 0 && again != engine && kivotest::Greeting(smtpPort).startsWith("220");
            },
            kivotest::kRoadWaitMs))
            << "kill " << kill;
        EXPECT_TRUE(EventWait::until([&] { return binder.count("tries") > triesBefore; }, kivotest::kRoadWaitMs));
    }
    QTemporaryDir out;
    EXPECT_EQ(fetch("taro", "Taro-Pass", out), Sorted({forJiro, forTaro, forAll}));
    binder.stop();
    EXPECT_GT(binder.count("tries"), 0) << binder.lastLine().toStdString();
    EXPECT_EQ(binder.count("got"), 0) << binder.lastLine().toStdString();
}

// Another account's program holds the local POP3 port on a loopback address
// when the station starts (a port of 1024 and above, the station down): the
// family is told which account's program holds it, the other address serves
// at once, and once the program lets the port go the station takes it back
// by itself, with no display to mend it through the ports dialog.
class PortHeldByAnotherAccount : public kivotest::LocalRoadStation, public ::testing::WithParamInterface<const char*> {
protected:
    PortHeldByAnotherAccount() {
        keepMainErrors = true;
        waitForServers = false;
    }
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "holding a port as another local account (nobody) needs root";
        if (QString::fromLatin1(GetParam()).contains(':') && !kivotest::HasIpv6Loopback())
            GTEST_SKIP() << "this computer has no IPv6 loopback address";
        const std::optional<kivotest::LocalAccount> nobody = kivotest::TestAccount("nobody");
        if (!nobody) GTEST_SKIP() << "this computer has no local account nobody";
        pop3Port = kivotest::FreeLoopbackPort();
        kivotest::RunAs(holder, *nobody);
        holder.start(kivotest::kDebianPython3,
                     {"-I", "-c",
                      "import socket,sys\na=sys.argv[1]\n"
                      "s=socket.socket(socket.AF_INET6 if ':' in a else socket.AF_INET)\n"
                      "if ':' in a: s.setsockopt(socket.IPPROTO_IPV6,socket.IPV6_V6ONLY,1)\n"
                      "s.bind((a,int(sys.argv[2])))\ns.listen()\nprint('ready',flush=True)\nsys.stdin.read()",
                      QString::fromLatin1(GetParam()), QString::number(pop3Port)});
        ASSERT_TRUE(holder.waitForReadyRead(10000));
        ASSERT_EQ(holder.readAllStandardOutput().trimmed(), QByteArray("ready"));
        LocalRoadStation::SetUp();
    }
    void TearDown() override {
        if (HasFailure()) std::fprintf(stderr, "%s\n", main.standardError().toUtf8().constData());
        LocalRoadStation::TearDown();
        letGo();
    }
    void letGo() {
        holder.closeWriteChannel();
        if (!holder.waitForFinished(5000)) holder.kill();
    }
    QString greeting(const QString& host) { return client({"--host", host, "greeting", QString::number(pop3Port)}); }
    QProcess holder;
};

TEST_P(PortHeldByAnotherAccount, IsToldNamingTheAccountAndTakenBackOnceFree) {
    const QString held = QString::fromLatin1(GetParam());
    const QString told = QStringLiteral(
        "ＰＯＰ３のポートアドレス[%1]は既に使用されています。\n"
        "使用しているのは、このパソコンのローカルアカウント nobody のプログラムです。\n"
        "使用されているアドレスは %2 です。「localhost」に設定したメールソフトは、"
        "このプログラムに接続することがあります。\n変更してください").arg(pop3Port).arg(held);
    EXPECT_TRUE(EventWait::until([&] { return main.standardError().contains(told); }, kivotest::kRoadWaitMs));
    // The other address is the station's at once (where the computer has it).
    const QString other = held == "127.0.0.1" ? "::1" : "127.0.0.1";
    if (other == "127.0.0.1" || kivotest::HasIpv6Loopback()) {
        EXPECT_TRUE(EventWait::until([&] { return greeting(other).startsWith("+OK"); }, kivotest::kRoadWaitMs))
            << greeting(other).toStdString();
    }

    letGo();
    EXPECT_TRUE(EventWait::until([&] { return greeting(held).startsWith("+OK"); }, kivotest::kRoadWaitMs))
        << greeting(held).toStdString();
    QTemporaryDir out;
    client({"--host", held, "fetch", QString::number(pop3Port), "taro", "Taro-Pass", out.path()});
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files, QDir::Name).filter(QRegularExpression("^[^.]+$")),
              Sorted({forJiro, forTaro, forAll}));
}

INSTANTIATE_TEST_SUITE_P(Held, PortHeldByAnotherAccount, ::testing::Values("127.0.0.1", "::1"),
                         [](const auto& info) { return std::string(info.index == 0 ? "Ipv4" : "Ipv6"); });

}  // namespace
