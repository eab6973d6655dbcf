// The local SMTP server with Python's smtplib as a real mail client, and
// with scripted clients that misbehave.
#include "tests/engine/smtp_session_fixture.h"

#include "engine/sessions/smtp_server/smtp_server_texts.h"
#include "engine/transport/peer_account.h"
#include "engine/transport/transport_texts.h"
#include "foundation/channel/engine_file_path.h"
#include "platform/cp932.h"

#include "platform/event_wait.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {

using namespace SockProtocol;
using kivotest::ScriptedPeer;
using kivotest::SmtpSessionTest;

// Drives the engine's SMTP server over real connections and compares what the client hears, what
// the engine tells the main program and which files stay in sendBox(). The mail tests set the main
// program's policy before startServer() returns the port, so an answer is ready when the first
// mail comes. The engine writes a mail and its ".rcpt" list, sends a RECVNote with the path, and
// answers the client by what comes back. The end of a session shows as a SingleEnd line. The last
// tests need no mail: they check addresses, the share of one account and the greeting time.
const QByteArray greeting = "220 SMTPZahoServer(Ver2.00) at localhost ready\r\n";
const QByteArray hello = "250 Hello 127.0.0.1 Welcome SMTPZahoServer(Ver2.00)\r\n";
const QByteArray senderOk = "250 a@b sender OK\r\n";
const QByteArray recipientOk = "250 c@d Recipient OK\r\n";
const QByteArray dataGo = "354 Enter mail OK; end with <CRLF>.<CRLF>\r\n";
const QByteArray received = "250 mail Reecved OK\r\n";
const QByteArray closing = "221 127.0.0.1 closing connection\r\n";

// A file that cannot be opened gives an empty array, which compares equal to the content of an
// empty file. Whether a file exists has to be seen from a folder listing.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Plays the main program's side of the filing: answers every RECVNote by
// the next verdict ("OK" when they run out) and keeps the requests and the
// engine's files as they were then. "OK" stores the mail and its envelope as
// copies beside the engine's files and answers the id to put them in place
// under ("mailN");
// "gone" answers so but has taken the copy back; "waits" answers that the
// same mail waits to be sent already; "NG" refuses it.
struct MailIntake {
    // The limit for keeping a mail's bytes in mails; a larger one leaves an empty entry, so the
    // indexes of notes, mails and recipients stay in step.
    static constexpr qint64 kKeptBytes = 64 * 1024;
    // Used up from the front, one for each request. The tests fill this struct by position, so the
    // order of the four lists matters to them.
    QStringList verdicts;
    QList<QStringList> notes;
    QList<QByteArray> mails;
    QList<QByteArray> recipients;
    // The returned function holds this object's address: the intake must stay where it is as long
    // as the engine may still ask. It does not look at the kind of request, so whatever reaches it
    // uses up a verdict and counts as a note.
    kivotest::MainProgramHarness::Policy policy() {
        return [this](const QStringList& request) {
            notes << request;
            const QString path = request.value(3);
            // A large mail is not held here: the engine's memory is measured.
            mails << (QFileInfo(path).size() <= kKeptBytes ? fileBytes(path) : QByteArray());
            // Read now, before the answer, because the engine removes its own files once the mail
            // is settled.
            recipients << fileBytes(path + ".rcpt");
            const QString verdict = verdicts.isEmpty() ? QStringLiteral("OK") : verdicts.takeFirst();
            // Field 1 of the request goes back in the answer, which ties the answer to the one who
            // asked.
            const QString res = QStringLiteral("RES\t%1\t").arg(request.value(1));
            if (verdict == "NG") return res + "NG\tno";
            if (verdict == "waits") return res + "OK\twaits";
            if (verdict == "OK") {
                // The copies must be complete before the answer leaves, since the engine puts them
                // in place as soon as it reads "OK". The verdict "gone" skips this step and so
                // answers with an id that has no copy behind it.
                QFile::copy(path, EngineFilePath::FilingCopyOf(path));
                QFile::copy(path + ".rcpt", EngineFilePath::FilingCopyOf(path) + ".rcpt");
            }
            // The request is already in notes, so numbering starts at 1. Refused mails count too:
            // with OK, NG, OK the kept mails are mail1 and mail3.
            return res + QStringLiteral("OK\tnew\tmail%1").arg(notes.size());
        };
    }
    // The lines of the n-th mail's hand-in: its note and its end.
    QStringList linesOf(int n, bool taken) const {
        // n counts from 0 and must be below notes.size(). The end line repeats the note's field 1
        // and its path, and ends in what the client was told: OK for a 250, NG for a 343.
        return {notes[n].join('\t'), QStringLiteral("RECVEnd\t%1\t%2\t%3")
                                         .arg(notes[n].value(1), notes[n].value(3), taken ? "OK" : "NG")};
    }
};

// Three mails go through one session, told by field 1 being "1" in all the notes and by the one
// SingleEnd line. The refusal in the middle must neither end the session nor touch its neighbours.
TEST_F(SmtpSessionTest, RealClientHandsOverMails) {
    MailIntake intake{{"OK", "NG", "OK"}, {}, {}, {}};
    main.setPolicy(intake.policy());
    const int port = startServer();
    const QByteArray first = "From: taro@example.jp\r\nTo: a@example.jp\r\nSubject: one\r\n\r\nhello\r\n";
    // Lines that start with a dot are doubled by smtplib on the way: ".hidden" travels as
    // "..hidden" and the lone "." as "..". The server must take one dot off again and must not
    // read the lone dot as the mail's end.
    const QByteArray third = "Subject: three\r\n\r\n.hidden\r\n.\r\n..two dots\r\n";
    folder.put("m1.eml", first);
    folder.put("m3.eml", third);

    QProcess client;
    client.start(kivotest::kDebianPython,
                 {kivotest::PeerScript("smtp_send.py"), QString::number(port), folder.file("m1.eml"),
                  "taro@example.jp", "a@example.jp", "hidden@example.jp", "--", folder.file("m1.eml"),
                  "taro@example.jp", "a@example.jp", "--", folder.file("m3.eml"), "jiro@example.jp", "b@example.jp"});
    ASSERT_TRUE(EventWait::until([&] { return client.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(QString::fromUtf8(client.readAllStandardOutput()),
              QStringLiteral("sent\n343 mail Regist NG\nsent\n"));
    // Checked with ASSERT because the code below indexes notes, mails and recipients up to 2.
    ASSERT_EQ(intake.notes.size(), 3);
    for (int n = 0; n < 3; ++n)
        for (const QString& line : intake.linesOf(n, n != 1)) EXPECT_TRUE(main.engineSays(line));
    EXPECT_TRUE(main.engineSays("SSMTP\tSingleEnd\t1\t\t0"));

    for (const QStringList& note : intake.notes) {
        EXPECT_EQ(note.value(0), RECVNote);
        EXPECT_EQ(note.value(1), "1");
        EXPECT_TRUE(QFileInfo(note.value(3)).fileName().startsWith("SSM")) << note.value(3).toStdString();
        EXPECT_EQ(QFileInfo(note.value(3)).absolutePath() + "/", sendBox());
    }
    EXPECT_EQ(intake.notes[0].value(2), "taro@example.jp");
    EXPECT_EQ(intake.mails[0], first);
    // The list comes from the RCPT commands, so it holds the recipient the header does not name,
    // in the order given, one to a CRLF line.
    EXPECT_EQ(intake.recipients[0], "a@example.jp\r\nhidden@example.jp\r\n");
    EXPECT_EQ(intake.notes[2].value(2), "jiro@example.jp");
    EXPECT_EQ(intake.mails[2], third) << "the message itself, stuffing taken off";
    EXPECT_EQ(intake.recipients[2], "b@example.jp\r\n");
    // The kept mails lie where the main program said; the engine's own files
    // are gone, the refused mail's with them.
    EXPECT_EQ(fileBytes(sendBox() + "mail1"), first);
    EXPECT_EQ(fileBytes(sendBox() + "mail1.rcpt"), intake.recipients[0]);
    EXPECT_EQ(fileBytes(sendBox() + "mail3"), third);
    // Hidden files are listed too, so a forgotten working copy under a dot name would show. mail2
    // must be absent, as that number went to the refused mail.
    EXPECT_EQ(QDir(sendBox()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"mail1", "mail1.rcpt", "mail3", "mail3.rcpt"}));
    EXPECT_TRUE(main.logShows("SMTPサーバースレッドが起動しました"));
    EXPECT_TRUE(main.logShows("SMTPサーバースレッドが正常終了しました"));
}

// The client hears 250 only for a mail the engine put in place: not when
// the main program took its copy back first, and without moving anything
// when the same mail waits to be sent already.
TEST_F(SmtpSessionTest, AMailIsTakenOnlyWhenItsCopyIsPutInPlace) {
    // The first answer promises mail1 without a copy, so the move fails and the client gets 343.
    // The second says the mail is already waiting, so the client gets 250 although no file is
    // moved.
    MailIntake intake{{"gone", "waits"}, {}, {}, {}};
    main.setPolicy(intake.policy());
    const int port = startServer();
    folder.put("m.eml", "From: taro@example.jp\r\nTo: a@example.jp\r\nSubject: one\r\n\r\nhello\r\n");
    QProcess client;
    client.start(kivotest::kDebianPython, {kivotest::PeerScript("smtp_send.py"), QString::number(port),
                                           folder.file("m.eml"), "taro@example.jp", "a@example.jp", "--",
                                           folder.file("m.eml"), "taro@example.jp", "a@example.jp"});
    ASSERT_TRUE(EventWait::until([&] { return client.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(QString::fromUtf8(client.readAllStandardOutput()), QStringLiteral("343 mail Regist NG\nsent\n"));
    ASSERT_EQ(intake.notes.size(), 2);
    for (int n = 0; n < 2; ++n)
        for (const QString& line : intake.linesOf(n, n == 1)) EXPECT_TRUE(main.engineSays(line));
    EXPECT_TRUE(main.logShows(SmtpServerTexts::FilingNotPlaced));
    // Empty for both mails: the engine removes its own files also when the filing failed or was
    // not needed.
    EXPECT_TRUE(QDir(sendBox()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A mail of any size streams into its file.
TEST_F(SmtpSessionTest, LargeMailFromARealClientStreamsToItsFile) {
    MailIntake intake;
    main.setPolicy(intake.policy());
    const int port = startServer();
    // A line is 998 characters and CRLF, 1000 bytes, and starts with a dot so that stuffing makes
    // it 1001 on the wire. 51200 such lines make about 49 MiB, far above the 20 MiB of growth
    // allowed below.
    QByteArray line(998, 'x');
    line[0] = '.';
    line += "\r\n";
    constexpr int kLines = 50 * 1024;
    {
        // The inner block closes the file, and so writes out its buffer, before the client opens
        // it. It is written line by line to keep this process's own memory use low.
        QFile mail(folder.file("big.eml"));
        ASSERT_TRUE(mail.open(QIODevice::WriteOnly));
        mail.write("Subject: big\r\n\r\n");
        for (int i = 0; i < kLines; ++i) mail.write(line);
    }
    // Taken after the file is written, so the growth measured later belongs to the transfer.
    const qint64 before = kivotest::PeakResidentKiB();

    QProcess client;
    client.start(kivotest::kDebianPython, {kivotest::PeerScript("smtp_send.py"), "--stream", QString::number(port),
                                           folder.file("big.eml"), "taro@example.jp", "a@example.jp"});
    ASSERT_TRUE(EventWait::until([&] { return client.state() == QProcess::NotRunning; }, 100000));
    EXPECT_EQ(QString::fromUtf8(client.readAllStandardOutput()), QStringLiteral("sent\n"))
        << client.readAllStandardError().toStdString();
    if (kivotest::kPeakMemoryMeaningful) {
        EXPECT_LT(kivotest::PeakResidentKiB() - before, 20 * 1024) << "the mail was held in memory";
    }
    ASSERT_EQ(intake.notes.size(), 1);
    // The 16 bytes are the subject line and the empty line after it. The size is taken from the
    // file because the intake keeps no bytes of a mail this large; a dot left on each line would
    // add 51200.
    EXPECT_EQ(QFileInfo(sendBox() + "mail1").size(), 16 + qint64(kLines) * line.size());
    QFile stored(sendBox() + "mail1");
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    stored.seek(stored.size() - line.size());
    EXPECT_EQ(stored.read(line.size()), line) << "stuffing taken off";
}

// Scripted clients: each case the bytes the client sends and must get back.
struct ClientCase {
    const char* name;
    std::function<void(ScriptedPeer&)> client;
    QByteArray heard;
    int status;
    QString logText;
    QByteArray stored;  // the mail handed over; null when none may be kept
    QByteArray recipients = {};
};

class ScriptedClientTest : public SmtpSessionTest, public ::testing::WithParamInterface<ClientCase> {};

// The client's whole script is laid down before connectTo(), and the session's end is awaited
// before the files are checked, so a mail still being cleared away is not mistaken for one left
// behind.
TEST_P(ScriptedClientTest, ServerAnswersAsItShould) {
    const ClientCase& c = GetParam();
    MailIntake intake;
    main.setPolicy(intake.policy());
    const int port = startServer();
    ScriptedPeer client;
    c.client(client);
    client.connectTo(port);

    EXPECT_TRUE(client.finished()) << client.failure().toStdString();
    // No verdicts are given, so whatever was handed in must end as taken. A case without a mail
    // has no notes and skips the loop.
    for (int n = 0; n < intake.notes.size(); ++n)
        for (const QString& line : intake.linesOf(n, true)) EXPECT_TRUE(main.engineSays(line));
    EXPECT_TRUE(main.engineSays(QStringLiteral("SSMTP\tSingleEnd\t1\t\t%1").arg(c.status), 30000));
    EXPECT_EQ(client.heard(), c.heard);
    if (!c.logText.isEmpty()) {
        EXPECT_TRUE(main.logShows(c.logText));
    }
    // Null and empty differ here: QByteArray() means that no mail may be handed in, while "" in
    // empty_mail means that one with no content must be.
    if (c.stored.isNull()) {
        EXPECT_TRUE(intake.notes.isEmpty());
        EXPECT_TRUE(QDir(sendBox()).entryList(QDir::Files).isEmpty()) << "a broken mail must leave nothing";
    } else {
        ASSERT_EQ(intake.notes.size(), 1);
        EXPECT_EQ(intake.mails[0], c.stored);
        EXPECT_EQ(intake.recipients[0], c.recipients);
        EXPECT_EQ(fileBytes(sendBox() + "mail1"), c.stored);
    }
}

// hearLines() counts from the start of the connection, and these are five lines: a script is at
// hearLines(5) when it may send the mail text.
const QByteArray upToData = greeting + hello + senderOk + recipientOk + dataGo;

// Status 0 goes with sessions closed in order, also after a command out of turn; 32768 with those
// broken by an endless line, a cut or silence. The 70000 bytes of command_without_end pass the 64
// KiB limit without a line end. Silence before HELO and silence within the mail text are logged
// with different texts.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedClientTest,
    ::testing::Values(
        ClientCase{"lf_only",
                   [](ScriptedPeer& p) {
                       // A bare LF ends commands, text lines and the final dot alike. "..dot"
                       // loses one dot, and the stored mail keeps its LFs instead of gaining CRs.
                       p.hearLines(1).say("HELO me\n").hearLines(2).say("MAIL FROM:<a@b>\n").hearLines(3)
                           .say("RCPT TO:<c@d>\n").hearLines(4).say("DATA\n").hearLines(5)
                           .say("Subject: x\n\n..dot\nbody\n.\n").hearLines(6).say("QUIT\n").hearClose();
                   },
                   upToData + received + closing, 0, "SMTPサーバースレッドが正常終了しました",
                   "Subject: x\n\n.dot\nbody\n", "c@d\r\n"},
        ClientCase{"lf_cr",
                   [](ScriptedPeer& p) {
                       // The CR after each LF arrives in front of the next line. It must not hide
                       // a command's verb or the closing dot, yet in the stored mail it stays
                       // where it was.
                       p.hearLines(1).say("HELO me\n\r").hearLines(2).say("MAIL FROM:<a@b>\n\r").hearLines(3)
                           .say("RCPT TO:<c@d>\n\r").hearLines(4).say("DATA\n\r").hearLines(5)
                           .say("Subject: x\n\r\n\rbody\n\r.\n\r").hearLines(6).say("QUIT\n\r").hearClose();
                   },
                   upToData + received + closing, 0, "", "Subject: x\n\r\n\rbody\n\r", "c@d\r\n"},
        ClientCase{"crlf_in_pieces",
                   [](ScriptedPeer& p) {
                       // The EHLO refusal adds a line, so the counts run one higher than in the
                       // other cases, and MAIL and RCPT sent together bring two replies, hence the
                       // step from 3 to 5. The pauses cut after a dot at a line's start: followed
                       // by another dot it is stuffing, followed by CRLF it ends the mail, so the
                       // server has to wait for the next byte.
                       p.hearLines(1).say("EHLO me\r\n").hearLines(2).say("HE").pause(100).say("LO me\r\n")
                           .hearLines(3).say("MAIL FROM:<a@b>\r\nRCPT TO:<c@d>\r\n").hearLines(5)
                           .say("DATA\r\n").hearLines(6).say("line\r\n.").pause(100).say(".dot\r\n.")
                           .pause(100).say("\r\n").hearLines(7).say("QUIT\r\n").hearClose();
                   },
                   greeting + "503 Cooamnd not implemented\r\n" + hello + senderOk + recipientOk + dataGo +
                       received + closing,
                   0, "", "line\r\n.dot\r\n", "c@d\r\n"},
        ClientCase{"empty_mail",
                   [](ScriptedPeer& p) {
                       // The closing dot is the very first line of the text, with no line break of
                       // the mail before it. The client then leaves without QUIT, which between
                       // mails still counts as a good end.
                       p.hearLines(1).say("HELO me\r\n").hearLines(2).say("MAIL FROM:<a@b>\r\n").hearLines(3)
                           .say("RCPT TO:<c@d>\r\n").hearLines(4).say("DATA\r\n").hearLines(5).say(".\r\n")
                           .hearLines(6).close();
                   },
                   upToData + received, 0, "Close OK", "", "c@d\r\n"},
        ClientCase{"rcpt_before_mail",
                   [](ScriptedPeer& p) {
                       p.hearLines(1).say("HELO me\r\n").hearLines(2).say("RCPT TO:<c@d>\r\n").hearClose();
                   },
                   greeting + hello + closing, 0, "", QByteArray()},
        ClientCase{"command_without_end",
                   [](ScriptedPeer& p) { p.hearLines(1).say(QByteArray(70000, 'x')).hearClose(); },
                   greeting, 32768, "<受信行が長すぎます(64KiB超)>", QByteArray()},
        ClientCase{"closed_mid_command",
                   [](ScriptedPeer& p) { p.hearLines(1).say("HELO m").close(); },
                   greeting, 32768, "<応答の途中で切断されました>", QByteArray()},
        ClientCase{"closed_mid_mail_text",
                   [](ScriptedPeer& p) {
                       // The cut falls inside a line, when part of the mail has already come in.
                       // That part must be neither handed in nor left on disk.
                       p.hearLines(1).say("HELO me\r\n").hearLines(2).say("MAIL FROM:<a@b>\r\n").hearLines(3)
                           .say("RCPT TO:<c@d>\r\n").hearLines(4).say("DATA\r\n").hearLines(5)
                           .say("Subject: cut\r\n\r\nhalf a").close();
                   },
                   upToData, 32768, "<応答の途中で切断されました>", QByteArray()},
        ClientCase{"silent_mid_mail_text",
                   [](ScriptedPeer& p) {
                       // The client keeps the connection open and sends nothing more, so it is the
                       // server that has to give up and close.
                       p.hearLines(1).say("HELO me\r\n").hearLines(2).say("MAIL FROM:<a@b>\r\n").hearLines(3)
                           .say("RCPT TO:<c@d>\r\n").hearLines(4).say("DATA\r\n").hearLines(5)
                           .say("Subject: slow\r\n").hearClose();
                   },
                   upToData, 32768, "受信タイムアウトが発生しました", QByteArray()},
        ClientCase{"silent_after_greeting",
                   [](ScriptedPeer& p) { p.hearLines(1).hearClose(); },
                   greeting, 32768, SmtpServerTexts::GreetingTimedOut, QByteArray()}),
    [](const auto& info) { return std::string(info.param.name); });

// Both loopback addresses serve (a mail client's "localhost" may be either),
// each client greeted by its own address; no other address of this computer
// does.
TEST_F(SmtpSessionTest, ListensOnBothLoopbackAddressesOnly) {
    const int port = startServer();
    QStringList loopbacks{QStringLiteral("127.0.0.1")};
    // A computer without IPv6 loopback is tested with the IPv4 address alone.
    if (kivotest::HasIpv6Loopback()) loopbacks << QStringLiteral("::1");
    for (const QString& address : loopbacks) {
        ScriptedPeer local;
        local.hearLines(1).say("QUIT\r\n").hearClose();
        local.connectTo(port, address.toLatin1().constData());
        EXPECT_TRUE(local.finished()) << local.failure().toStdString();
        EXPECT_EQ(local.heard(), greeting + "221 " + address.toLatin1() + " closing connection\r\n");
    }

    // Still loopback but not 127.0.0.1, and the computer's other addresses
    // (a link-local one would need its interface named).
    QStringList others{QStringLiteral("127.0.0.2")};
    // The list belongs to this test after getifaddrs() and is freed once the addresses have been
    // copied out as text.
    ifaddrs* list = nullptr;
    ASSERT_EQ(::getifaddrs(&list), 0);
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        // An interface may have no address at all, so the pointer is tested before its family is
        // read. Loopback interfaces are left out because ::1 is meant to answer.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
        const int family = i->ifa_addr->sa_family;
        // Zeroed so that an entry of another family leaves the text empty and is not added below.
        char text[INET6_ADDRSTRLEN] = {};
        if (family == AF_INET) {
            ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr, text, sizeof text);
        } else if (family == AF_INET6) {
            const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr;
            if (IN6_IS_ADDR_LINKLOCAL(&a)) continue;
            ::inet_ntop(AF_INET6, &a, text, sizeof text);
        }
        if (text[0]) others << QString::fromLatin1(text);
    }
    ::freeifaddrs(list);
    for (const QString& address : others) {
        sockaddr_storage at{};
        const socklen_t length = kivotest::SocketAddress(address.toLatin1().constData(), port, at);
        const int other = ::socket(at.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_NE(::connect(other, reinterpret_cast<sockaddr*>(&at), length), 0) << address.toStdString();
        ::close(other);
    }
}

TEST_F(SmtpSessionTest, ConnectionBeyondItsAccountsShareHearsBusyAndIsClosedAtOnce) {
    const int port = startServer();
    // The clients of one local account take their share of the local places;
    // the rest is kept for the other accounts and the station's own sessions.
    std::vector<std::unique_ptr<ScriptedPeer>> clients;
    // The vector holds pointers, so a peer stays at its address while the vector grows. The peers
    // wait for the close and say nothing, which keeps their places taken.
    for (int i = 0; i < kLocalConnectionsPerAccount; ++i) {
        clients.push_back(std::make_unique<ScriptedPeer>());
        clients.back()->hearLines(1).hearClose();
        clients.back()->connectTo(port);
    }
    // A connection can be open before the server has dealt with it. Only when all have been
    // greeted are the places surely taken, and the next client is the one too many.
    ASSERT_TRUE(EventWait::until([&] {
        for (auto& c : clients)
            if (c->heard().isEmpty()) return false;
        return true;
    }, 10000));
    // It expects no greeting and sends nothing: the busy text and the close must come by
    // themselves, within the network time-out.
    ScriptedPeer last;
    last.hearClose();
    last.connectTo(port);
    EXPECT_TRUE(last.finished(kivotest::kTestNetTimeoutMs)) << "the connection beyond the share waited";
    EXPECT_EQ(last.heard(), Cp932::encode(SmtpServerTexts::NoPlace));
    // The clients run in this process, so the account the server finds behind their connections is
    // the test's own effective user.
    EXPECT_TRUE(main.logShows(TransportTexts::AccountShareTaken.arg(PeerAccount::Name(qint64(::geteuid())))));
    for (auto& c : clients) EXPECT_TRUE(c->heard().startsWith("220"));
}

// Gives the fixture its own engine options, by position, so their order must follow
// SockEngineOptions. They have to let the greeting time run out within half of kTestNetTimeoutMs,
// the bound the test sets.
class SmtpGreetingTime : public SmtpSessionTest {
protected:
    SmtpGreetingTime() : SmtpSessionTest(SockEngineOptions{kAnswerWaitMs, {}, 1000, kMaxLocalConnections, 1000, {}}) {}
};

// A client that connects and never says HELO is closed once its greeting
// time is over, long before the network time-out.
TEST_F(SmtpGreetingTime, AClientThatDoesNotGreetIsClosed) {
    const int port = startServer();
    ScriptedPeer idle;
    idle.hearLines(1).hearClose();
    idle.connectTo(port);
    // Waiting only half the network time-out tells the two apart: a close that came from the
    // general time-out would be too late here.
    EXPECT_TRUE(idle.finished(kivotest::kTestNetTimeoutMs / 2)) << "the silent client kept its connection";
    EXPECT_TRUE(idle.heard().startsWith("220"));
    EXPECT_TRUE(main.logShows(SmtpServerTexts::GreetingTimedOut));
}

}  // namespace
