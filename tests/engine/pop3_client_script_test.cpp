// The POP3 fetch against a scripted provider, for what Dovecot never does:
// refusing APOP or TOP, stalling in a mail, splitting replies byte by byte,
// over-long lines, closing in the middle of a reply.
#include "tests/engine/pop3_fixture.h"
#include "tests/support/loopback_port.h"

#include "engine/transport/transport_texts.h"

#include <QFile>

#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace SockProtocol;
using namespace std::chrono_literals;

// One step of a scripted connection: send bytes (whole or byte by byte), take
// one command line, wait without a word, or close. Next closes the connection
// and takes the next one; Abandon takes the next one and leaves this one
// open without another word.
struct Step {
    enum Kind { Send, Trickle, Take, Stall, Close, Next, Abandon } kind;
    QByteArray bytes;
};
Step send(const QByteArray& b) { return {Step::Send, b}; }
Step trickle(const QByteArray& b) { return {Step::Trickle, b}; }
Step take() { return {Step::Take, {}}; }
const Step kStall{Step::Stall, {}};
const Step kNextConnection{Step::Next, {}};
const Step kAbandon{Step::Abandon, {}};

class ScriptedProvider {
public:
    explicit ScriptedProvider(QList<Step> steps) : steps_(std::move(steps)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        port_ = kivotest::FreeLoopbackPort();
        at.sin_port = htons(quint16(port_));
        const int one = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::listen(listener_, 4);
        thread_ = std::thread([this] { run(); });
    }
    ~ScriptedProvider() {
        done_ = true;
        thread_.join();
        ::close(listener_);
    }
    int port() const { return port_; }

private:
    int accept() {
        pollfd p{listener_, POLLIN, 0};
        return ::poll(&p, 1, 20000) == 1 ? ::accept(listener_, nullptr, nullptr) : -1;
    }
    void run() {
        std::vector<int> abandoned;
        int fd = accept();
        for (const Step& s : steps_) {
            if (fd < 0) return;
            switch (s.kind) {
            case Step::Send: ::send(fd, s.bytes.constData(), size_t(s.bytes.size()), MSG_NOSIGNAL); break;
            case Step::Trickle:
                for (const char c : s.bytes) {
                    ::send(fd, &c, 1, MSG_NOSIGNAL);
                    std::this_thread::sleep_for(1ms);
                }
                break;
            case Step::Take: {
                char c = 0;
                pollfd p{fd, POLLIN, 0};
                while (::poll(&p, 1, 20000) == 1 && ::recv(fd, &c, 1, 0) == 1 && c != '\n') {
                }
                break;
            }
            case Step::Stall:
                while (!done_) std::this_thread::sleep_for(10ms);
                break;
            case Step::Close: ::close(fd); fd = -1; break;
            case Step::Next:
                ::close(fd);
                fd = accept();
                break;
            case Step::Abandon:
                abandoned.push_back(fd);
                fd = accept();
                break;
            }
        }
        // Wait for the client to go before closing.
        char sink[256];
        pollfd p{fd, POLLIN, 0};
        while (fd >= 0 && ::poll(&p, 1, 5000) == 1 && ::recv(fd, sink, sizeof sink, 0) > 0) {
        }
        if (fd >= 0) ::close(fd);
        for (const int left : abandoned) ::close(left);
    }

    QList<Step> steps_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

const QList<Step> kLogin{send("+OK ready\r\n"), take(), send("+OK\r\n"), take(), send("+OK\r\n")};

// Logged in, STAT and LIST of `count` mails of 10 bytes each.
QList<Step> Listed(int count) {
    QByteArray list = "+OK\r\n";
    for (int i = 1; i <= count; ++i) list += QByteArray::number(i) + " 10\r\n";
    return kLogin + QList<Step>{take(), send("+OK " + QByteArray::number(count) + " " + QByteArray::number(count * 10) + "\r\n"),
                                take(), send(list + ".\r\n")};
}
// TOP and the whole of RETR of one mail, its DELE.
QList<Step> Fetched(const QByteArray& subject) {
    return {take(), send("+OK\r\nSubject: " + subject + "\r\n\r\n.\r\n"), take(),
            send("+OK\r\nSubject: " + subject + "\r\n\r\nbody\r\n.\r\n"), take(), send("+OK\r\n")};
}
// TOP, then a RETR that sends half of the mail and nothing more.
QList<Step> Stalled(const QByteArray& subject) {
    return {take(), send("+OK\r\nSubject: " + subject + "\r\n\r\n.\r\n"), take(),
            send("+OK\r\nSubject: " + subject + "\r\n\r\nhal"), kAbandon};
}
// TOP, then a RETR that gets no reply at all.
QList<Step> Unanswered(const QByteArray& subject) {
    return {take(), send("+OK\r\nSubject: " + subject + "\r\n\r\n.\r\n"), take(), kAbandon};
}
const QList<Step> kQuit{take(), send("+OK bye\r\n")};
const QByteArray kFiftyLines = QByteArray(40, 'x').append("\r\n").repeated(50);

struct ScriptCase {
    const char* name;
    int options;
    QList<Step> steps;
    int status;
    QStringList logs;          // log texts that must be there
    QStringList mailNotes;     // MAILNote lines' last three fields
};

class FetchFromScript : public kivotest::Pop3Dialogue, public ::testing::WithParamInterface<ScriptCase> {
protected:
    FetchFromScript() : Pop3Dialogue(1500) {}
};

TEST_P(FetchFromScript, EndsAsThePeerMakesIt) {
    const ScriptCase& c = GetParam();
    ScriptedProvider provider(c.steps);
    main.setPolicy([](const QStringList& r) {
        if (r[0] == MailChk) return QStringLiteral("MAILCHK\t%1\tGETandDEL\tM%2").arg(r[1], r[5]);
        return QStringLiteral("RES\t%1\tOK").arg(r[1]);
    });
    main.send(fetchCommand(provider.port(), c.options));
    // The time-out is read once per test program: a longer one of an earlier
    // test makes each stall last that long.
    EXPECT_EQ(endStatus(QStringLiteral("CPOP3"), 60000), c.status) << main.transcript().toStdString();
    for (const QString& text : c.logs) EXPECT_TRUE(logged(text)) << text.toStdString() << main.transcript().toStdString();
    QStringList notes;
    for (const QString& l : linesOf(MAILNote)) notes << l.section(QLatin1Char('\t'), 4).section(QLatin1Char('/'), -1);
    EXPECT_EQ(notes, c.mailNotes);
}

const QByteArray kStamp = "+OK ready <1.2@host>\r\n";

class FetchByUidl : public kivotest::Pop3Dialogue {
protected:
    FetchByUidl() : Pop3Dialogue(1500) {}
};

// UidlChk carries the size LIST gave, and the listing file is gone once the
// main program has answered for it.
TEST_F(FetchByUidl, AsksWithTheSizeAndRemovesTheListing) {
    ScriptedProvider provider(kLogin + QList<Step>{take(), send("+OK 1 1234\r\n"), take(), send("+OK\r\n1 1234\r\n.\r\n"),
                                                   take(), send("+OK\r\n1 u-1\r\n.\r\n"), take(), send("+OK bye\r\n")});
    QString listing;
    main.setPolicy([&](const QStringList& r) {
        if (r[0] == UidlSet) {
            listing = r.value(4);
            QFile file(listing);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.readAll() == "1 u-1\r\n");
            return QStringLiteral("RES\t%1\tOK").arg(r[1]);
        }
        return QStringLiteral("UIDLCHK\t%1\tHORYU\t").arg(r[1]);
    });
    main.send(fetchCommand(provider.port(), 2));
    EXPECT_EQ(endStatus(), kStatusLoggedIn + 2) << main.transcript().toStdString();
    ASSERT_EQ(linesOf(UidlChk).size(), 1);
    EXPECT_EQ(linesOf(UidlChk)[0].section(QLatin1Char('\t'), 2), QStringLiteral("0001\t1\t1234"));
    ASSERT_FALSE(listing.isEmpty());
    EXPECT_FALSE(QFile::exists(listing));
}

// The filing of a fetched mail may take longer than the request wait (a
// large mail on a loaded machine): the engine waits while the main program
// holds its slot, up to its filing wait, and a filing never answered shows as
// a receive error with the mail left on the provider.
struct FilingCase {
    const char* name;
    int answerAfterMs;  // -1: never
    bool deleted;
    int status;
};

class FilingAnswer : public kivotest::Pop3Dialogue, public ::testing::WithParamInterface<FilingCase> {
protected:
    static SockEngineOptions Options() {
        SockEngineOptions o;
        o.requestWaitMs = 300;
        o.mainWatchMs = 50;
        o.filingWaitMs = 3000;
        return o;
    }
    FilingAnswer() : Pop3Dialogue(Options(), 10000) {}
};

TEST_P(FilingAnswer, WaitsWhileTheMainProgramLives) {
    const FilingCase& c = GetParam();
    const QList<Step> fetched{take(), send("+OK\r\nSubject: a\r\n\r\n.\r\n"), take(),
                              send("+OK\r\nSubject: a\r\n\r\nbody\r\n.\r\n")};
    const QList<Step> dele{take(), send("+OK\r\n")};
    ScriptedProvider provider(Listed(1) + fetched + (c.deleted ? dele : QList<Step>{}) + kQuit);
    QString filing;
    main.setPolicy([&](const QStringList& r) {
        if (r[0] == MailChk) return QStringLiteral("MAILCHK\t%1\tGETandDEL\tM1").arg(r[1]);
        if (r[0] == MAILNote) {
            filing = r[1];
            return QString();
        }
        return QStringLiteral("RES\t%1\tOK").arg(r[1]);
    });
    main.send(fetchCommand(provider.port(), 0));
    ASSERT_TRUE(EventWait::until([&] { return !filing.isEmpty(); }, 20000)) << main.transcript().toStdString();
    if (c.answerAfterMs >= 0) {
        EventWait::until([] { return false; }, c.answerAfterMs);
        main.send(QStringLiteral("RES\t%1\tOK").arg(filing));
    }
    EXPECT_EQ(endStatus(QStringLiteral("CPOP3"), 60000), c.status) << main.transcript().toStdString();
    EXPECT_EQ(logged(QStringLiteral("S=[DELE 1\r\n]")), c.deleted) << main.transcript().toStdString();
    EXPECT_EQ(loggedStarting(QStringLiteral("メール1の登録に応答がない")), !c.deleted) << main.transcript().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Waits, FilingAnswer,
    ::testing::Values(FilingCase{"AnsweredAfterFiveRequestWaits", 1500, true, kStatusLoggedIn},
                      FilingCase{"NeverAnswered", -1, false, kStatusLoggedIn + kStatusError}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Providers, FetchFromScript,
    ::testing::Values(
        ScriptCase{"ApopRefusedThenUserAndPass", 1,
                   {send(kStamp), take(), send("-ERR no apop\r\n"), kNextConnection, send(kStamp), take(),
                    send("+OK\r\n"), take(), send("+OK\r\n"), take(), send("+OK 0 0\r\n"), take(), send("+OK bye\r\n")},
                   kStatusLoggedIn + 1,
                   {"APOP失敗のため通常系に変更", "S=[USER taro\r\n]", "POP3クライアント正常終了しました"}, {}},
        ScriptCase{"TopRefused", 0,
                   kLogin + QList<Step>{take(), send("+OK 1 10\r\n"), take(), send("+OK\r\n1 10\r\n.\r\n"), take(),
                                        send("-ERR no top\r\n")},
                   kStatusLoggedIn + kStatusError, {"[-ERR no top]エラー応答です"}, {}},
        // A stalled mail is left on the server; a new connection goes on
        // with the next one and ends with QUIT.
        ScriptCase{"StallInAMail", 0, Listed(2) + Stalled("a") + Listed(2) + Fetched("b") + kQuit, kStatusLoggedIn,
                   {TransportTexts::ReceiveTimedOut, "受信が完了しないメールを残して接続し直します", "S=[TOP 2 0\r\n]",
                    "S=[DELE 2\r\n]", "POP3クライアント正常終了しました"},
                   {"M1\t1\t1", "M2\t2\t0"}},
        // A RETR whose reply never begins is a stalled mail too, not the
        // end of the session.
        ScriptCase{"RetrNeverAnswered", 0, Listed(2) + Unanswered("a") + Listed(2) + Fetched("b") + kQuit,
                   kStatusLoggedIn,
                   {"受信が完了しないメールを残して接続し直します", "S=[DELE 2\r\n]", "POP3クライアント正常終了しました"},
                   {"M1\t1\t1", "M2\t2\t0"}},
        // The provider forgets the DELE of a connection without QUIT: the
        // next one asks about that mail again and skips the stalled one.
        ScriptCase{"StallAfterADelete", 0,
                   Listed(3) + Fetched("a") + Stalled("b") + Listed(3) + Fetched("a") + Fetched("c") + kQuit,
                   kStatusLoggedIn, {"S=[DELE 3\r\n]", "POP3クライアント正常終了しました"},
                   {"M1\t1\t0", "M2\t2\t1", "M1\t1\t0", "M3\t3\t0"}},
        // A provider that stalls in every mail is given up on.
        ScriptCase{"StallInEveryMail", 0,
                   Listed(4) + Stalled("a") + Listed(4) + Stalled("b") + Listed(4) + Stalled("c").mid(0, 4) + QList<Step>{kStall},
                   kStatusLoggedIn + kStatusError, {TransportTexts::ReceiveTimedOut},
                   {"M1\t1\t1", "M2\t2\t1", "M3\t3\t1"}},
        ScriptCase{"RepliesByteByByte", 0,
                   {trickle("+OK ready\r\n"), take(), trickle("+OK\r\n"), take(), trickle("+OK\r\n"), take(),
                    trickle("+OK 1 10\r\n"), take(), trickle("+OK\r\n1 10\r\n.\r\n"), take(),
                    trickle("+OK\r\nSubject: a\r\n\r\n.\r\n"), take(), trickle("+OK\r\nSubject: a\r\n\r\n..b\r\n.\r\n"),
                    take(), trickle("+OK\r\n"), take(), trickle("+OK\r\n")},
                   kStatusLoggedIn, {"S=[DELE 1\r\n]", "POP3クライアント正常終了しました"}, {"M1\t1\t0"}},
        // Byte by byte, the mail takes longer than the time-out in all; it
        // still arrives, for the time-out counts from the last byte.
        ScriptCase{"SlowButSteadyMail", 0,
                   Listed(1) + QList<Step>{take(), send("+OK\r\nSubject: a\r\n\r\n.\r\n"), take(),
                                           trickle("+OK\r\nSubject: a\r\n\r\n" + kFiftyLines + ".\r\n"),
                                           take(), send("+OK\r\n")} + kQuit,
                   kStatusLoggedIn, {"S=[DELE 1\r\n]", "POP3クライアント正常終了しました"}, {"M1\t1\t0"}},
        ScriptCase{"OverLongGreeting", 0, {send(QByteArray(70000, 'x'))}, kStatusError, {TransportTexts::LineTooLong}, {}},
        ScriptCase{"CloseInTheList", 0,
                   kLogin + QList<Step>{take(), send("+OK 2 10\r\n"), take(), send("+OK\r\n1 10\r\n"), Step{Step::Close, {}}},
                   kStatusLoggedIn + kStatusError, {TransportTexts::PeerClosedMidReply}, {}},
        ScriptCase{"NotPlusIsNegative", 0, {send("?? hello\r\n")}, kStatusError, {"[?? hello]エラー応答です"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
