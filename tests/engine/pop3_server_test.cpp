// The local POP3 server against real clients: Python's poplib, fetchmail,
// and a raw client for the answers a standard client never asks for.
#include "tests/engine/pop3_fixture.h"
#include "tests/support/loopback_port.h"
#include "tests/support/outside_tool.h"

#include "engine/sessions/pop3_server/pop3_server_texts.h"
#include "engine/transport/net_listener.h"
#include "engine/transport/peer_account.h"
#include "engine/transport/transport_texts.h"
#include "foundation/channel/list_snapshot.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace SockProtocol;

const QByteArray kMail1 = "Subject: one\r\n\r\nfirst\r\n.dot line\r\nlast\r\n";
const QByteArray kMail2 = "Subject: two\r\nX: y\r\n\r\nbody without line end";

class LocalPop3 : public kivotest::Pop3Dialogue {
protected:
    LocalPop3() = default;
    explicit LocalPop3(SockEngineOptions options) : Pop3Dialogue(std::move(options)) {}

    void SetUp() override {
        Pop3Dialogue::SetUp();
        port = kivotest::FreeLoopbackPort();
        folder.put(QStringLiteral("KivoSock/M1"), kMail1);
        folder.put(QStringLiteral("KivoSock/M2"), kMail2);
        main.setPolicy([this](const QStringList& r) {
            if (r[0] == UserChk || r[0] == APOPChk) {
                if (r[0] == UserChk && r.value(3) != QStringLiteral("secret")) return QStringLiteral("RES\t%1\tNG").arg(r[1]);
                return QStringLiteral("RES\t%1\tOK\t%2").arg(r[1]).arg(listId);
            }
            return QStringLiteral("RES\t%1\tOK").arg(r[1]);
        });
        maildrop({{QStringLiteral("M1"), kMail1.size()}, {QStringLiteral("M2"), kMail2.size()}});
        main.send(serverCommand(port));
        ASSERT_TRUE(main.engineSays(QStringLiteral("SPOP3\tOK\t0\t\t0")));
        // The engine runs in this process: its listener must be ours.
        ASSERT_TRUE(EventWait::until(
            [this] { return kivotest::LoopbackPortListenedBy(port, QCoreApplication::applicationPid()); }, 10000));
    }
    void maildrop(const QVector<ListSnapshot::Item>& items) {
        ASSERT_TRUE(ListSnapshot::Write(ListSnapshot::FilePath(workFolder(), listId), items));
    }
    // Runs the client to its end while the harness answers the engine.
    QStringList client(const QStringList& arguments) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(kivotest::ToolPath(QStringLiteral("python3")), QStringList{QStringLiteral(KIVO_SOURCE_DIR "/tests/engine/pop3_peer.py")} + arguments);
        EventWait::until([&] { return p.state() == QProcess::NotRunning; }, 60000);
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QStringList raw(const QStringList& lines) {
        return client(QStringList{QStringLiteral("raw"), QString::number(port)} + lines);
    }

    int port = 0;
    qint64 listId = 4242;
};

TEST_F(LocalPop3, PoplibFetchesTheMaildrop) {
    QStringList out = client({QStringLiteral("poplib"), QString::number(port), QStringLiteral("taro"),
                              QStringLiteral("secret")});
    const QString mail1Lines = QStringLiteral("[b'Subject: one', b'', b'first', b'.dot line', b'last']");
    ASSERT_EQ(out.size(), 10) << out.join(QLatin1Char('\n')).toStdString() << main.transcript().toStdString();
    const QString capabilities = QStringLiteral("{'USER': [], 'UIDL': [], 'TOP': []}");
    EXPECT_EQ(out.takeFirst(), capabilities);
    EXPECT_EQ(out.takeFirst(), capabilities) << "after the login";
    EXPECT_EQ(out[0], QStringLiteral("(2, %1)").arg(kMail1.size() + kMail2.size()));
    EXPECT_EQ(out[1], QStringLiteral("(b'+OK 2 %1', [b'1 %2', b'2 %3'], 12)")
                          .arg(kMail1.size() + kMail2.size()).arg(kMail1.size()).arg(kMail2.size()));
    EXPECT_EQ(out[2], QStringLiteral("(b'+OK 2 %1', [b'1 M1', b'2 M2'], 12)").arg(kMail1.size() + kMail2.size()));
    EXPECT_TRUE(out[3].startsWith(QStringLiteral("(b'+OK 1 %1', [b'Subject: one', b'']").arg(kMail1.size())));
    EXPECT_EQ(out[4], QStringLiteral("(b'+OK 1 %1', %2, 40)").arg(kMail1.size()).arg(mail1Lines));
    EXPECT_TRUE(out[5].contains(QStringLiteral("b'body without line end']"))) << out[5].toStdString();
    EXPECT_EQ(out[6], QStringLiteral("b'+OK 1 %1'").arg(kMail1.size()));
    EXPECT_EQ(out[7], QStringLiteral("b'+OK POP3ZahoServer(Ver2.00) at localhost signing off'"));
    EXPECT_EQ(linesOf(UserChk), QStringList{QStringLiteral("UserChk\t1\ttaro\tsecret")});
    EXPECT_EQ(linesOf(DELENote), QStringList{QStringLiteral("DELENote\t1\tM1")});
    EXPECT_EQ(linesOf(RenewReq), QStringList{QStringLiteral("RenewReq\t1")});
    EXPECT_EQ(endStatus(QStringLiteral("SPOP3")), 0);
    EXPECT_TRUE(logged(QStringLiteral("R=[PASS ****]")));
    EXPECT_TRUE(loggedStarting(QStringLiteral("P=[Connection accepted on socket:")));
}

// fetchmail with the poll line a plain-text server needs, as its manual sets
// it up (no uidl, no --all): it probes CAPA and LAST, fetches each mail once
// and deletes it at QUIT.
TEST_F(LocalPop3, FetchmailFetchesEachMailOnce) {
    const QString fetchmail = QStandardPaths::findExecutable(QStringLiteral("fetchmail"));
    if (fetchmail.isEmpty()) GTEST_SKIP() << "fetchmail is not installed";
    const QString out = folder.file(QStringLiteral("fetched.mbox"));
    folder.put(QStringLiteral("fetchmailrc"), QStringLiteral("poll 127.0.0.1 protocol pop3 port %1 user taro password secret sslproto ''\n")
                                                  .arg(port).toUtf8());
    QFile::setPermissions(folder.file(QStringLiteral("fetchmailrc")), QFile::ReadOwner | QFile::WriteOwner);
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(fetchmail, {QStringLiteral("-f"), folder.file(QStringLiteral("fetchmailrc")), QStringLiteral("--nosyslog"),
                        QStringLiteral("--invisible"), QStringLiteral("--pidfile"), folder.file(QStringLiteral("fetchmail.pid")),
                        QStringLiteral("--idfile"), folder.file(QStringLiteral("fetchids")), QStringLiteral("--mda"),
                        QStringLiteral("/bin/sh -c 'cat >> %1; echo ==== >> %1'").arg(out)});
    EventWait::until([&] { return p.state() == QProcess::NotRunning; }, 60000);
    const QByteArray fetched = folder.get(QStringLiteral("fetched.mbox"));
    EXPECT_EQ(fetched.count("Subject: one"), 1) << fetched.toStdString() << main.transcript().toStdString();
    EXPECT_EQ(fetched.count("Subject: two"), 1);
    EXPECT_TRUE(fetched.contains("first\r\n.dot line\r\nlast\r\n") || fetched.contains("first\n.dot line\nlast\n"));
    EXPECT_TRUE(fetched.contains("body without line end")) << fetched.toStdString();
    EXPECT_TRUE(loggedStarting(QStringLiteral("S=[+OK Capability list follows")));
    EXPECT_EQ(linesOf(DELENote), QStringList({QStringLiteral("DELENote\t1\tM1"), QStringLiteral("DELENote\t1\tM2")}));
    EXPECT_EQ(linesOf(RenewReq).size(), 1);
    EXPECT_EQ(p.exitCode(), 0);
}

struct RawCase {
    const char* name;
    QStringList lines;     // what the client sends ("*": a multi-line answer)
    QStringList answers;   // greeting left out; the last is the connection's state
};

class LocalPop3Raw : public LocalPop3, public ::testing::WithParamInterface<RawCase> {};

TEST_P(LocalPop3Raw, AnswersByteExact) {
    const RawCase& c = GetParam();
    QStringList out = raw(c.lines);
    ASSERT_FALSE(out.isEmpty()) << main.transcript().toStdString();
    EXPECT_TRUE(out.takeFirst().startsWith(QStringLiteral("b'+OK POP3ZahoServer(Ver2.00) at localhost ready <")));
    EXPECT_EQ(out, c.answers) << main.transcript().toStdString();
}

const QString kLogin = QStringLiteral("+OK maildrop has 2 messages(%1 octets)").arg(kMail1.size() + kMail2.size());

QString ok(const QString& text) { return QStringLiteral("b'%1\\r\\n'").arg(text); }

const QString kCapabilities = QStringLiteral("+OK Capability list follows\\r\\nUSER\\r\\nUIDL\\r\\nTOP\\r\\n.");

INSTANTIATE_TEST_SUITE_P(
    Clients, LocalPop3Raw,
    ::testing::Values(
        RawCase{"LowerCaseLogin", {"user taro", "pass secret", "stat"},
                {ok("+OK password required for taro"), ok(kLogin), ok(QStringLiteral("+OK 2 %1").arg(kMail1.size() + kMail2.size())), "<open>"}},
        RawCase{"UnofferedCommandsKeepTheAuthorisationState", {"AUTH", "STLS", "*CAPA", "USER taro", "XTND", "*CAPA", "PASS secret"},
                {ok("-ERR No Sport AUTH"), ok("-ERR No Sport STLS"), ok(kCapabilities), ok("+OK password required for taro"),
                 ok("-ERR No Sport XTND"), ok(kCapabilities), ok(kLogin), "<open>"}},
        RawCase{"QuitAfterUserEnds", {"USER taro", "QUIT"}, {ok("+OK password required for taro"), ok("-ERR No Sport QUIT"), "<closed>"}},
        RawCase{"QuitBeforeLogin", {"QUIT"}, {ok("-ERR No Sport QUIT"), "<closed>"}},
        RawCase{"UserWithoutName", {"USER"}, {ok("-ERR missing user name argument"), "<open>"}},
        RawCase{"WrongPassword", {"USER taro", "PASS nope"},
                {ok("+OK password required for taro"), ok("-ERR authentication failure"), "<closed>"}},
        RawCase{"ListArguments", {"USER taro", "PASS secret", "*LIST 0", "LIST 2", "LIST 99", "UIDL 1", "UIDL 3"},
                {ok("+OK password required for taro"), ok(kLogin),
                 QStringLiteral("b'+OK 2 %1\\r\\n1 %2\\r\\n2 %3\\r\\n.\\r\\n'").arg(kMail1.size() + kMail2.size()).arg(kMail1.size()).arg(kMail2.size()),
                 ok(QStringLiteral("+OK 2 %1").arg(kMail2.size())), ok("-ERR 99 dose not exist"), ok("+OK 1 M1"),
                 ok("-ERR 3 dose not exist"), "<open>"}},
        RawCase{"MessageNumbers", {"USER taro", "PASS secret", "DELE 0", "RETR x", "TOP 9 1", "DELE 2", "DELE 2"},
                {ok("+OK password required for taro"), ok(kLogin), ok("-ERR message-number dose no exist"),
                 ok("-ERR message-number dose no exist"), ok("-ERR message 9 dose not exist"),
                 ok(QStringLiteral("+OK 2 %1").arg(kMail2.size())), ok(QStringLiteral("+OK 2 %1").arg(kMail2.size())), "<open>"}},
        RawCase{"TopWithOneArgument", {"USER taro", "PASS secret", "*TOP 1"},
                {ok("+OK password required for taro"), ok(kLogin),
                 QStringLiteral("b'+OK 1 %1\\r\\nSubject: one\\r\\n\\r\\n.\\r\\n'").arg(kMail1.size()), "<open>"}},
        RawCase{"RetrStuffsDotLines", {"USER taro", "PASS secret", "*RETR 1"},
                {ok("+OK password required for taro"), ok(kLogin),
                 QStringLiteral("b'+OK 1 %1\\r\\nSubject: one\\r\\n\\r\\nfirst\\r\\n..dot line\\r\\nlast\\r\\n.\\r\\n'").arg(kMail1.size()), "<open>"}},
        RawCase{"UnknownCommandsKeepTheTransactionState", {"USER taro", "PASS secret", "LAST", "XTND", "*CAPA", "STAT"},
                {ok("+OK password required for taro"), ok(kLogin), ok("-ERR [LAST]unkown command"), ok("-ERR [XTND]unkown command"),
                 ok(kCapabilities), ok(QStringLiteral("+OK 2 %1").arg(kMail1.size() + kMail2.size())), "<open>"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Deletions: DELE marks, RSET takes the marks back, QUIT hands the marked
// messages over; a client that leaves without QUIT has deleted nothing.
struct UpdateCase {
    const char* name;
    QStringList lines;      // after the login
    QStringList deletions;  // the DELENote lines, in order
    int signOffs;           // RenewReq lines
};

class LocalPop3Update : public LocalPop3, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(LocalPop3Update, DeletionsWaitForQuit) {
    const UpdateCase& c = GetParam();
    raw(QStringList{QStringLiteral("USER taro"), QStringLiteral("PASS secret")} + c.lines);
    ASSERT_EQ(endStatus(QStringLiteral("SPOP3")), 0) << main.transcript().toStdString();
    EXPECT_EQ(linesOf(DELENote), c.deletions);
    EXPECT_EQ(linesOf(RenewReq).size(), c.signOffs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalPop3Update,
    ::testing::Values(
        UpdateCase{"QuitActsOnEachMarkOnce", {"DELE 2", "DELE 1", "DELE 2", "QUIT"},
                   {"DELENote\t1\tM1", "DELENote\t1\tM2"}, 1},
        UpdateCase{"RsetTakesTheMarksBack", {"DELE 1", "RSET", "DELE 2", "QUIT"}, {"DELENote\t1\tM2"}, 1},
        UpdateCase{"NoQuitNoDeletion", {"DELE 1", "DELE 2", "*RETR 1"}, {}, 0},
        UpdateCase{"AnUnknownCommandKeepsTheMarks", {"DELE 1", "LAST", "QUIT"}, {"DELENote\t1\tM1"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A word of the client that would add fields to the channel line is refused
// before any line goes to the main program.
TEST_F(LocalPop3, ArgumentsWithFieldBreaksAreRefused) {
    const QString refused = ok(QStringLiteral("-ERR invalid character in argument"));
    const QStringList out = raw({QStringLiteral("USER ta\\tro"), QStringLiteral("APOP taro\\t<1.2@localhost>\\tx"),
                                 QStringLiteral("USER taro"), QStringLiteral("PASS se\\tcret"),
                                 QStringLiteral("PASS secret")});
    ASSERT_EQ(out.size(), 7) << main.transcript().toStdString();
    EXPECT_EQ(out.mid(1), (QStringList{refused, refused, ok(QStringLiteral("+OK password required for taro")), refused,
                                       ok(kLogin), QStringLiteral("<open>")}));
    EXPECT_TRUE(linesOf(APOPChk).isEmpty());
    EXPECT_EQ(linesOf(UserChk), QStringList{QStringLiteral("UserChk\t1\ttaro\tsecret")});
}

TEST_F(LocalPop3, AnApopLoginCarriesTheSessionsStampAndItsDigestIsNotLogged) {
    const QStringList out = raw({QStringLiteral("APOP taro 0123456789abcdef0123456789abcdef")});
    ASSERT_EQ(out.size(), 3) << main.transcript().toStdString();
    const QString stamp = out[0].section(QLatin1Char(' '), -1).section(QLatin1Char('\\'), 0, 0);
    EXPECT_EQ(linesOf(APOPChk),
              QStringList{QStringLiteral("APOPChk\t1\ttaro\t%1\t0123456789abcdef0123456789abcdef").arg(stamp)});
    EXPECT_TRUE(logged(QStringLiteral("R=[APOP taro ****]")));
    for (const auto& l : main.logs()) EXPECT_FALSE(l.text.contains(QStringLiteral("0123456789abcdef"))) << l.text.toStdString();
}

TEST_F(LocalPop3, UnreadableMailIsRefused) {
    maildrop({{QStringLiteral("GONE"), 10}});
    const QStringList out = raw({QStringLiteral("USER taro"), QStringLiteral("PASS secret"), QStringLiteral("*RETR 1")});
    ASSERT_EQ(out.size(), 5) << main.transcript().toStdString();
    EXPECT_EQ(out[3], ok("-ERR message 1 can not be read"));
    EXPECT_EQ(out[4], QStringLiteral("<open>"));
    EXPECT_TRUE(logged(QStringLiteral("<File Open Err>")));
}

TEST_F(LocalPop3, EmptyMaildrop) {
    maildrop({});
    const QStringList out = raw({QStringLiteral("USER taro"), QStringLiteral("PASS secret")});
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(out[2], ok("+OK maildrop has 0 messages(0 octets)"));
}

// A second server on the port of the first: its bind fails, which the
// main program hears ("ReRise", naming nobody) before its end report; the
// first serves on.
TEST_F(LocalPop3, ASecondServerOnTheSamePortIsRefusedAndEnds) {
    main.send(serverCommand(port));
    EXPECT_TRUE(main.engineSays(QStringLiteral("SPOP3\tOK\t1\t\t0")));
    EXPECT_TRUE(main.engineSays(QStringLiteral("ReRise\tSPOP3\t1\t%1").arg(port)));
    EXPECT_TRUE(main.engineSays(QStringLiteral("SPOP3\tSingleEnd\t1\t\t0")));
    EXPECT_TRUE(logged(QStringLiteral("bind()エラー")));
    const QStringList out = client({QStringLiteral("poplib"), QString::number(port), QStringLiteral("taro"),
                                    QStringLiteral("secret")});
    EXPECT_EQ(out.value(9), QStringLiteral("b'+OK POP3ZahoServer(Ver2.00) at localhost signing off'"))
        << main.transcript().toStdString();
    EXPECT_EQ(linesOf(UserChk), QStringList{QStringLiteral("UserChk\t1\ttaro\tsecret")});
}

TEST_F(LocalPop3, CloseEndsTheListener) {
    main.send(QStringLiteral("Close\t0"));
    EXPECT_TRUE(main.engineSays(QStringLiteral("SPOP3\tSingleEnd\t0\t\t0")));
    EXPECT_TRUE(logged(QStringLiteral("サーバーを終了します。")));
}

}  // namespace

namespace {

// Python clients of the local POP3 server, run while the harness answers
// the engine: the script's standard output, its lines.
QStringList RunClients(const QString& script, QProcess& p, int timeoutMs = 60000) {
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(kivotest::ToolPath(QStringLiteral("python3")), {QStringLiteral("-c"), script});
    QStringList out;
    EventWait::until([&] {
        while (p.canReadLine()) out << QString::fromUtf8(p.readLine()).trimmed();
        return p.state() == QProcess::NotRunning && !p.canReadLine();
    }, timeoutMs);
    return out;
}

// Seventy clients that connect and wait, as many local accounts as need be
// (one account may take every place here): the local servers take their
// share of the table (the listener in slot 0 and 32 clients), the others hear
// that the server is busy before they are closed, and a receive still gets a
// slot of its own.
class LocalPop3OneAccountMayTakeAll : public LocalPop3 {
protected:
    LocalPop3OneAccountMayTakeAll() : LocalPop3(WholeShare()) {}
    static SockEngineOptions WholeShare() {
        SockEngineOptions options{kAnswerWaitMs, {}};
        options.localConnectionsPerAccount = SockProtocol::kMaxSessions;
        return options;
    }
};

// Connections that wait: how many were greeted, how many heard the server
// was busy, how many were closed without a word; held until stdin closes.
QString Crowd(int port, int count) {
    return QStringLiteral(R"(
import socket, sys
socks = [socket.create_connection(("127.0.0.1", %1), timeout=20) for _ in range(%2)]
got = [s.makefile("rb").readline() for s in socks]
print(sum(1 for g in got if g.startswith(b"+OK")), sum(1 for g in got if g.startswith(b"-ERR [SYS/TEMP]")),
      sum(1 for g in got if g == b""), flush=True)
sys.stdin.read()
)").arg(port).arg(count);
}

TEST_F(LocalPop3OneAccountMayTakeAll, WaitingClientsLeaveRoomForTheStationsOwnSessions) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(kivotest::ToolPath(QStringLiteral("python3")), {QStringLiteral("-c"), Crowd(port, 70)});
    ASSERT_TRUE(EventWait::until([&] { return p.canReadLine(); }, 30000));
    EXPECT_EQ(QString::fromUtf8(p.readLine()).trimmed(), QStringLiteral("32 38 0"));
    EXPECT_TRUE(main.logShows(LogNoFreeThread));

    main.send(fetchCommand(kivotest::FreeLoopbackPort(), 0));
    // The receive's first word: it got a slot and started (its end, a failed
    // connection to a port nobody serves, may follow at once).
    QString started;
    EXPECT_TRUE(EventWait::until([&] {
        for (const QString& l : main.lines()) {
            if (!l.startsWith(QStringLiteral("CPOP3\t"))) continue;
            started = l;
            break;
        }
        return !started.isEmpty();
    }, 10000));
    EXPECT_EQ(started, QStringLiteral("CPOP3\tOK\t33\t0001\t0")) << main.transcript().toStdString();
    p.closeWriteChannel();
    p.waitForFinished(10000);
}

// The clients of one local account take their share of the local places;
// the next ones hear that the server is busy.
TEST_F(LocalPop3, OneAccountsClientsTakeItsShare) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(kivotest::ToolPath(QStringLiteral("python3")), {QStringLiteral("-c"), Crowd(port, 12)});
    ASSERT_TRUE(EventWait::until([&] { return p.canReadLine(); }, 30000));
    EXPECT_EQ(QString::fromUtf8(p.readLine()).trimmed(),
              QStringLiteral("%1 %2 0").arg(kLocalConnectionsPerAccount).arg(12 - kLocalConnectionsPerAccount));
    EXPECT_TRUE(main.logShows(TransportTexts::AccountShareTaken.arg(PeerAccount::Name(qint64(::geteuid())))));
    p.closeWriteChannel();
    p.waitForFinished(10000);
}

// A short login time for the test.
class LocalPop3LoginTime : public LocalPop3 {
protected:
    LocalPop3LoginTime() : LocalPop3(SockEngineOptions{kAnswerWaitMs, {}, 1000, kMaxLocalConnections, 1500, {}}) {}
};

// A client that connects and says nothing is closed once its login time is
// over; one that spoke (a client asking CAPA, then its member for the
// password) and a logged-in one keep the network time-out.
TEST_F(LocalPop3LoginTime, AClientThatSaysNothingIsClosed) {
    const QString script = QStringLiteral(R"(
import socket, time
def connect():
    s = socket.create_connection(("127.0.0.1", %1), timeout=20)
    f = s.makefile("rb")
    f.readline()
    return s, f
def idle():
    s, f = connect()
    start = time.time()
    return "closed" if f.readline() == b"" and time.time() - start < 8 else "open"
def busy():
    s, f = connect()
    start = time.time()
    while time.time() - start < 8:
        s.sendall(b"CAPA\r\n")
        if f.readline() == b"":
            return "closed"
        time.sleep(0.3)
    return "open"
def logged_in():
    s, f = connect()
    s.sendall(b"USER taro\r\nPASS secret\r\n")
    f.readline()
    f.readline()
    time.sleep(3)
    s.sendall(b"STAT\r\n")
    return "open" if f.readline().startswith(b"+OK") else "closed"
print(idle(), busy(), logged_in(), flush=True)
)").arg(port);
    QProcess p;
    EXPECT_EQ(RunClients(script, p), QStringList{QStringLiteral("closed open open")}) << main.transcript().toStdString();
    EXPECT_TRUE(logged(Pop3ServerTexts::LoginTimedOut));
}

// A short login penalty for the test.
class LocalPop3Guessing : public LocalPop3 {
protected:
    LocalPop3Guessing()
        : LocalPop3(SockEngineOptions{kAnswerWaitMs, {}, 1000, kMaxLocalConnections, 0, {300, 1200, 60000}}) {}
};

// Four clients guessing taro's password side by side for two seconds: after
// the first round each check of the name waits its turn (0.3 s, 0.6 s, then
// 1.2 s apart), so a handful of guesses are checked where hundreds were; the
// failures in a row are logged, and the right password still logs in.
TEST_F(LocalPop3Guessing, GuessesArePenalisedAndLogged) {
    const QString script = QStringLiteral(R"(
import socket, threading, time
def guess(n):
    start = time.time()
    while time.time() - start < 2:
        s = socket.create_connection(("127.0.0.1", %1), timeout=60)
        f = s.makefile("rb")
        f.readline()
        s.sendall(b"USER taro\r\nPASS guess%d\r\n" % n)
        f.readline()
        f.readline()
        s.close()
threads = [threading.Thread(target=guess, args=(n,)) for n in range(4)]
for t in threads: t.start()
for t in threads: t.join()
print("done", flush=True)
)").arg(port);
    QProcess p;
    ASSERT_EQ(RunClients(script, p), QStringList{QStringLiteral("done")}) << main.transcript().toStdString();
    const int checks = int(linesOf(UserChk).size());
    EXPECT_GE(checks, 4);
    EXPECT_LE(checks, 12) << main.transcript().toStdString();
    EXPECT_TRUE(loggedStarting(QStringLiteral("ユーザー taro のログイン失敗が "))) << main.transcript().toStdString();

    const QStringList out = raw({QStringLiteral("USER taro"), QStringLiteral("PASS secret")});
    ASSERT_EQ(out.size(), 4) << main.transcript().toStdString();
    EXPECT_EQ(out[2], ok(kLogin));
}

// After one failure of the name every login of the test's account waits
// longer than it may queue: each is refused unchecked, the right password
// too, with the temporary answer; nothing more is checked, the main program
// hears of each refusal, and the log counts them. A login the main program
// never answers was not checked either. The penalty outlasts the test by
// far: a client started on a busy machine takes many seconds, and one that
// came after the penalty would rightly be checked.
class LocalPop3Unchecked : public LocalPop3 {
protected:
    LocalPop3Unchecked()
        : LocalPop3(SockEngineOptions{3000, {}, 1000, kMaxLocalConnections, 0, {600000, 600000, 1000}}) {}
};

TEST_F(LocalPop3Unchecked, ALoginNotCheckedIsToldSoNeverAsAWrongPassword) {
    const QString user = ok(QStringLiteral("+OK password required for taro"));
    const QString notChecked = ok(QString::fromLatin1(Pop3ServerTexts::NotChecked).trimmed());
    EXPECT_EQ(raw({QStringLiteral("USER taro"), QStringLiteral("PASS nope")}).mid(1),
              (QStringList{user, ok(QStringLiteral("-ERR authentication failure")), QStringLiteral("<closed>")}));
    for (const QString& password : {QStringLiteral("nope"), QStringLiteral("secret")})
        EXPECT_EQ(raw({QStringLiteral("USER taro"), QStringLiteral("PASS ") + password}).mid(1),
                  (QStringList{user, notChecked, QStringLiteral("<closed>")}))
            << main.transcript().toStdString();
    EXPECT_EQ(linesOf(UserChk).size(), 1);
    const QString account = PeerAccount::Name(qint64(::geteuid()));
    ASSERT_TRUE(EventWait::until([&] { return linesOf(LoginRefused).size() == 2; }, 10000)) << main.transcript().toStdString();
    for (const QString& line : linesOf(LoginRefused))
        EXPECT_EQ(line.section('\t', 2), QStringLiteral("taro\t") + account);
    EXPECT_TRUE(main.logShows(Pop3ServerTexts::LoginQueueFull.arg(QStringLiteral("taro"), account).arg(2)));

    // Unanswered: the harness leaves the next login without an answer.
    main.setPolicy([](const QStringList&) { return QString(); });
    EXPECT_EQ(raw({QStringLiteral("USER mute"), QStringLiteral("PASS secret")}).mid(1),
              (QStringList{ok(QStringLiteral("+OK password required for mute")), notChecked, QStringLiteral("<closed>")}));
}

}  // namespace
