// The send session against a real SMTP server (aiosmtpd) and against scripted
// servers that misbehave.
#include "tests/engine/smtp_session_fixture.h"

#include "platform/event_wait.h"

#include <QTemporaryDir>

#include <functional>

namespace {

using namespace SockProtocol;
using kivotest::ScriptedPeer;
using kivotest::SmtpSessionTest;

// aiosmtpd on a loopback port of its own choosing; mails land in a folder.
class SmtpSink {
public:
    // The script gets the mail folder as its first argument and the refused recipients after it.
    // Its error output goes to the test's own, which leaves standard output for the line that
    // names the port.
    explicit SmtpSink(const QStringList& refused = {}) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(kivotest::kDebianPython,
                       QStringList{kivotest::PeerScript("smtp_sink.py"), dir_.path()} + refused);
        // Waiting for the process to end as well keeps a failed start from costing the full 20
        // seconds. In that case no PORT line is read, port_ stays -1, and the tests stop at their
        // ASSERT_GT.
        EventWait::until([this] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; },
                         20000);
        const QByteArray line = process_.readLine().trimmed();
        if (line.startsWith("PORT ")) port_ = line.mid(5).toInt();
    }
    // Closing the process's standard input asks it to stop. If it has not ended in five seconds it
    // is killed, and the second wait collects it before the mail folder goes away.
    ~SmtpSink() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }
    int port() const { return port_; }
    // A file that is missing or cannot be opened gives an empty array, so a comparison with the
    // expected text fails without a separate check.
    QByteArray file(const QString& name) const {
        QFile f(dir_.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files, QDir::Name); }

private:
    // Declared before process_, so it is destroyed after it: the folder outlives the process that
    // writes there.
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = -1;
};

// Policy that lets every request through: the answer repeats the request's second field, so that
// it can be matched to its question, and says OK.
QString accept(const QStringList& request) { return QStringLiteral("RES\t%1\tOK").arg(request.value(1)); }

// Two mails over one connection to a server the project did not write, which checks envelopes, dot
// stuffing and line ends from the other side. The engine's reports are checked first, then the
// files the server wrote.
TEST_F(SmtpSessionTest, SeveralMailsToARealServer) {
    SmtpSink sink;
    ASSERT_GT(sink.port(), 0) << "aiosmtpd did not start";
    const QByteArray first = "From: taro@example.jp\r\nSubject: one\r\n\r\nfirst mail\r\n";
    // Lines that begin with a dot, a lone dot, and no CR LF at the very end.
    const QByteArray second = "Subject: two\r\n\r\n.hidden\r\n.\r\n..two dots\r\nlast line";
    // The bodies must be in place before the command is sent, as the script names them only by
    // their MSID.
    putBody(QStringLiteral("M1"), first);
    putBody(QStringLiteral("M2"), second);
    main.setPolicy(accept);

    main.send(sendCommand(sink.port(),
                          {"Helo station", "MAIL FROM:<taro@example.jp>", "RCPT TO:<a@example.jp>",
                           "RCPT TO:<hidden@example.jp>", "", "DATA", "M1", "MAIL FROM:<taro@example.jp>",
                           "RCPT TO:<b@example.jp>", "", "DATA", "M2"}));
    EXPECT_TRUE(main.engineSays("CSMTP\tOK\t0\t0002\t0"));
    EXPECT_TRUE(main.engineSays("SENDNote\t0\t0002\tM1"));
    EXPECT_TRUE(main.engineSays("SENDNote\t0\t0002\tM2"));
    EXPECT_TRUE(main.engineSays("CSMTP\tSingleEnd\t0\t0002\t0"));
    EXPECT_TRUE(main.logShows("S=[RSET\r\n]"));
    EXPECT_TRUE(main.logShows("SMTPクライアント正常終了しました"));

    // The envelope file holds the sender and then the recipients in order, so the hidden recipient
    // shows up here although no header of the mail names it.
    EXPECT_EQ(sink.file("mail-1.env"), "taro@example.jp\na@example.jp\nhidden@example.jp\n");
    EXPECT_EQ(sink.file("mail-1.eml"), first);
    EXPECT_EQ(sink.file("mail-2.env"), "taro@example.jp\nb@example.jp\n");
    // The dots come back as they were, because the server removes the one that stuffing added. The
    // extra CR LF is there because the body ends without one and the end line has to start on a
    // line of its own.
    EXPECT_EQ(sink.file("mail-2.eml"), second + "\r\n") << "the message itself, as it stands in its file";
}

// One refused recipient stops the whole run: the first mail is not sent, and the second, which has
// a good recipient, is not tried. The end report carries 32768 instead of 0, followed by the
// server's reply without its line end.
TEST_F(SmtpSessionTest, RefusedRecipientEndsTheRunInError) {
    SmtpSink sink({QStringLiteral("nobody@example.jp")});
    ASSERT_GT(sink.port(), 0) << "aiosmtpd did not start";
    putBody(QStringLiteral("M1"), "Subject: x\r\n\r\nbody\r\n");
    putBody(QStringLiteral("M2"), "Subject: y\r\n\r\nbody\r\n");
    main.setPolicy(accept);

    main.send(sendCommand(sink.port(), {"Helo station", "MAIL FROM:<taro@example.jp>", "RCPT TO:<nobody@example.jp>",
                                        "", "DATA", "M1", "MAIL FROM:<taro@example.jp>", "RCPT TO:<b@example.jp>",
                                        "", "DATA", "M2"}));
    EXPECT_TRUE(main.engineSays("CSMTP\tOK\t0\t0002\t0"));
    EXPECT_TRUE(main.engineSays("CSMTP\tSingleEnd\t0\t0002\t32768\t550 5.1.1 no such user"))
        << "no SENDNote for any mail; the refusing reply told";
    EXPECT_TRUE(main.logShows("[550 5.1.1 no such user\r\n]エラー応答です"));
    EXPECT_TRUE(sink.files().isEmpty());
}

// The send session's memory stays flat whatever the size of a mail: the body
// streams from its file (and the server here keeps only a count of it).
TEST_F(SmtpSessionTest, LargeMailStreamsFromItsFile) {
    // 998 bytes and CR LF make 1000, the longest text line SMTP allows. The leading dot forces
    // stuffing on every line, so the streaming is tested together with the work done on each line.
    QByteArray line(998, 'x');
    line[0] = '.';
    line += "\r\n";
    // 51,200 lines of 1000 bytes are about 49 MiB, well over the 20 MiB of growth allowed below.
    // On the wire each line has 1001 bytes; with 16 for the header and blank line and 3 for the
    // closing dot line, the peer must count 51,251,219. The CR LF before that dot already belongs
    // to the last body line.
    constexpr int kLines = 50 * 1024;
    {
        QFile body(workFolder() + QStringLiteral("BIG.smtp"));
        ASSERT_TRUE(body.open(QIODevice::WriteOnly));
        body.write("Subject: big\r\n\r\n");
        for (int i = 0; i < kLines; ++i) body.write(line);
    }
    main.setPolicy(accept);
    ScriptedPeer server;
    // The line counts add up over the connection: one for Helo, two with MAIL, three with RCPT,
    // four with DATA. The body is skipped and not heard, because the peer runs inside this process
    // and keeping the bytes would raise the very peak being measured.
    server.say("220 hi\r\n").hearLines(1).say("250 ok\r\n").hearLines(2).say("250 ok\r\n").hearLines(3)
        .say("250 ok\r\n").hearLines(4).say("354 go\r\n").skipUntil("\r\n.\r\n").say("250 ok\r\n")
        .hearUntil("QUIT\r\n").say("221 bye\r\n").hearClose();
    const int port = server.serve();
    // Taken before the send, so that memory used by earlier tests is not charged to this one.
    const qint64 before = kivotest::PeakResidentKiB();

    main.send(sendCommand(port, {"Helo station", "MAIL FROM:<taro@example.jp>", "RCPT TO:<a@example.jp>", "",
                                 "DATA", "BIG"}));
    EXPECT_TRUE(main.engineSays("CSMTP\tOK\t0\t0002\t0"));
    EXPECT_TRUE(main.engineSays("SENDNote\t0\t0002\tBIG", 60000));
    EXPECT_TRUE(main.engineSays("CSMTP\tSingleEnd\t0\t0002\t0"));
    EXPECT_TRUE(server.finished()) << server.failure().toStdString();
    if (kivotest::kPeakMemoryMeaningful) {
        EXPECT_LT(kivotest::PeakResidentKiB() - before, 20 * 1024) << "the body was held in memory";
    }
    // Every line stuffed with a second dot, then the end line.
    EXPECT_EQ(server.skipped(), 16 + qint64(kLines) * (line.size() + 1) + 3);
}

// A body that stops being readable half-way is cut off without its end
// line, so the server never takes the part as a whole mail.
TEST_F(SmtpSessionTest, BodyCutWhileSendingGetsNoEndLine) {
    const QString path = workFolder() + QStringLiteral("CUT.smtp");
    {
        QFile body(path);
        ASSERT_TRUE(body.open(QIODevice::WriteOnly));
        // Each line is 80 bytes, so a block has 800,000 and the 64 blocks make 51.2 MB.
        const QByteArray lines = (QByteArray(78, 'z') + "\r\n").repeated(10000);
        for (int i = 0; i < 64; ++i) body.write(lines);  // 50 MB, more than the socket buffers hold
    }
    main.setPolicy(accept);
    ScriptedPeer server;
    // After 354 the server reads nothing for half a second, so the session fills the socket
    // buffers and is stuck in the middle of the body. The file is then cut to nothing on the
    // peer's thread, and only after that does the peer read on, looking for an end line that must
    // not come.
    server.say("220 hi\r\n").hearLines(1).say("250 ok\r\n").hearLines(2).say("250 ok\r\n").hearLines(3)
        .say("250 ok\r\n").hearLines(4).say("354 go\r\n").pause(500)
        .then([path] { QFile::resize(path, 0); }).skipUntil("\r\n.\r\n");
    const int port = server.serve();

    main.send(sendCommand(port, {"Helo station", "MAIL FROM:<taro@example.jp>", "RCPT TO:<a@example.jp>", "",
                                 "DATA", "CUT"}));
    EXPECT_TRUE(main.engineSays("CSMTP\tOK\t0\t0002\t0"));
    // Ends in error but without a reply text after the status, since no server reply caused it.
    EXPECT_TRUE(main.engineSays("CSMTP\tSingleEnd\t0\t0002\t32768", 60000));
    EXPECT_TRUE(main.logShows("<File Mapping Err>"));
    // The script is expected to fail at its last step: finished() is true once the thread is done,
    // and a failure text means skipUntil saw the connection end before any end line.
    EXPECT_TRUE(server.finished());
    EXPECT_FALSE(server.failure().isEmpty()) << "the end line came";
}

// Servers that misbehave, each with the transcript it must hear.
struct ScriptedCase {
    // Also used as the name of the gtest case, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // Fills in the peer's steps. It is called before serve(), while no thread is reading them yet.
    std::function<void(ScriptedPeer&)> server;
    QStringList script;
    QByteArray heard;   // what the server must have heard, exactly
    int status;
    QString logText;    // a line the log must show ("" none)
    QStringList notes;  // SENDNote MSIDs
    QString refusal;    // the refusing reply the end report carries ("" none)
};

// The fixture is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ScriptedServerTest : public SmtpSessionTest, public ::testing::WithParamInterface<ScriptedCase> {};

TEST_P(ScriptedServerTest, SessionEndsAsItShould) {
    const ScriptedCase& c = GetParam();
    // Every case gets all three bodies and its script picks one by name. BIG is 8,000,000 bytes,
    // enough to still be on its way when a server drops the connection; LONE mixes bare CR and
    // bare LF.
    putBody(QStringLiteral("M1"), "Subject: x\r\n\r\nbody\r\n");
    putBody(QStringLiteral("BIG"), (QByteArray(78, 'y') + "\r\n").repeated(100000));
    putBody(QStringLiteral("LONE"), "Subject: x\r\n\r\nfirst part\r.\rMAIL FROM:<e@f>\nlast\r");
    main.setPolicy(accept);
    ScriptedPeer server;
    c.server(server);
    const int port = server.serve();
    ASSERT_GT(port, 0);

    main.send(sendCommand(port, c.script));
    EXPECT_TRUE(main.engineSays("CSMTP\tOK\t0\t0002\t0"));
    for (const QString& msid : c.notes) EXPECT_TRUE(main.engineSays("SENDNote\t0\t0002\t" + msid));
    const QString end = QStringLiteral("CSMTP\tSingleEnd\t0\t0002\t%1").arg(c.status);
    // The refusing reply is a further field, present only when a reply ended the session;
    // timeouts, cut connections and file errors end with the status alone. The long wait leaves
    // room for the session's own timeout against a silent server.
    EXPECT_TRUE(main.engineSays(c.refusal.isEmpty() ? end : end + u'\t' + c.refusal, 30000));
    if (!c.logText.isEmpty()) {
        EXPECT_TRUE(main.logShows(c.logText));
    }
    EXPECT_TRUE(server.finished()) << server.failure().toStdString();
    // A null array means that the transcript is not compared, for cases where timing decides how
    // much was heard. An empty one is still compared and demands that the session sent nothing.
    if (!c.heard.isNull()) {
        EXPECT_EQ(server.heard(), c.heard);
    }
}

const QStringList oneMail{"Helo me", "MAIL FROM:<a@b>", "RCPT TO:<c@d>", "", "DATA", "M1"};
// What a server hears of oneMail before the body: four lines, since the empty item that ends the
// recipients is not sent. That is why the scripts answer DATA after hearLines(4).
const QByteArray envelope = "Helo me\r\nMAIL FROM:<a@b>\r\nRCPT TO:<c@d>\r\nDATA\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedServerTest,
    ::testing::Values(
        ScriptedCase{"multi_line_reply_in_pieces",
                     [](ScriptedPeer& p) {
                         // The first cut falls inside a reply code, between "220" and its hyphen,
                         // and the pauses make the pieces likely to arrive in separate reads. The
                         // session must wait for the line with a space after the code: replying to
                         // "220-" or "250-a" would put a command on the wire too early. The 550
                         // answers MAIL, so RCPT is never heard, and no QUIT follows a refusal.
                         p.say("220-first\r\n220").pause(200).say("-second\r\n220 ready\r\n").hearLines(1)
                             .say("250-a\r\n").pause(300).say("250 b\r\n").hearLines(2).say("550 no\r\n").hearClose();
                     },
                     {"Helo me", "MAIL FROM:<a@b>", "RCPT TO:<c@d>"}, "Helo me\r\nMAIL FROM:<a@b>\r\n", 32768,
                     "[550 no\r\n]エラー応答です", {}, "550 no"},
        ScriptedCase{"whole_mail_lf_only",
                     [](ScriptedPeer& p) {
                         // Replies that end in a bare LF are understood, yet the session's own
                         // lines still go out with CR LF.
                         p.say("220 hi\n").hearLines(1).say("250 ok\n").hearLines(2).say("250 ok\n").hearLines(3)
                             .say("250 ok\n").hearLines(4).say("354 go\n").hearUntil("\r\n.\r\n").say("250 ok\n")
                             .hearUntil("QUIT\r\n").say("221 bye\n").hearClose();
                     },
                     oneMail, envelope + "Subject: x\r\n\r\nbody\r\n.\r\nQUIT\r\n", 0, "SMTPクライアント正常終了しました",
                     {"M1"}, {}},
        // A lone CR or LF goes out as CR LF: no server sees a line the
        // next one does not, nor a dot line end the mail early.
        ScriptedCase{"lone_line_ends_go_out_as_cr_lf",
                     [](ScriptedPeer& p) {
                         // Traced through LONE: the CR after "first part" becomes CR LF, which
                         // puts the dot at the start of a line, so it is doubled and goes out as
                         // "..". The LF after the address becomes CR LF as well. The CR at the
                         // very end counts as a complete line end, so the closing dot line follows
                         // without a blank line between.
                         p.say("220 hi\r\n").hearLines(1).say("250 ok\r\n").hearLines(2).say("250 ok\r\n").hearLines(3)
                             .say("250 ok\r\n").hearLines(4).say("354 go\r\n").hearUntil("\r\n.\r\n").say("250 ok\r\n")
                             .hearUntil("QUIT\r\n").say("221 bye\r\n").hearClose();
                     },
                     {"Helo me", "MAIL FROM:<a@b>", "RCPT TO:<c@d>", "", "DATA", "LONE"},
                     envelope + "Subject: x\r\n\r\nfirst part\r\n..\r\nMAIL FROM:<e@f>\r\nlast\r\n.\r\nQUIT\r\n", 0,
                     "SMTPクライアント正常終了しました", {"LONE"}, {}},
        ScriptedCase{"greeting_421",
                     [](ScriptedPeer& p) { p.say("421 busy\r\n").hearClose(); },
                     oneMail, "", 32768, "[421 busy\r\n]エラー応答です", {}, "421 busy"},
        ScriptedCase{"data_refused_554",
                     [](ScriptedPeer& p) {
                         // The refusal comes in place of 354, so the transcript stops at DATA with
                         // no byte of the body.
                         p.say("220 hi\r\n").hearLines(1).say("250 ok\r\n").hearLines(2).say("250 ok\r\n")
                             .hearLines(3).say("250 ok\r\n").hearLines(4).say("554 no data\r\n").hearClose();
                     },
                     oneMail, envelope, 32768, "[554 no data\r\n]エラー応答です", {}, "554 no data"},
        ScriptedCase{"354_before_data",
                     [](ScriptedPeer& p) { p.say("220 hi\r\n").hearLines(1).say("354 go\r\n").hearClose(); },
                     oneMail, "Helo me\r\n", 32768, "[354 go\r\n]エラー応答です", {}, "354 go"},
        ScriptedCase{"mail_text_refused_452",
                     [](ScriptedPeer& p) {
                         // The whole body and its end line were heard, but the mail counts as sent
                         // only on a positive reply: no SENDNote is expected, and the session
                         // closes without QUIT.
                         p.say("220 hi\r\n").hearLines(1).say("250 ok\r\n").hearLines(2).say("250 ok\r\n")
                             .hearLines(3).say("250 ok\r\n").hearLines(4).say("354 go\r\n").hearUntil("\r\n.\r\n")
                             .say("452 full\r\n").hearClose();
                     },
                     oneMail, envelope + "Subject: x\r\n\r\nbody\r\n.\r\n", 32768, "[452 full\r\n]エラー応答です", {},
                     "452 full"},
        ScriptedCase{"dropped_mid_data",
                     [](ScriptedPeer& p) {
                         // The fifth line feed is the first one of the body, so the connection
                         // drops while most of BIG is still unsent. How much the peer heard by
                         // then varies, so this case compares neither transcript nor log, only the
                         // error status.
                         p.say("220 hi\r\n").hearLines(1).say("250 ok\r\n").hearLines(2).say("250 ok\r\n")
                             .hearLines(3).say("250 ok\r\n").hearLines(4).say("354 go\r\n").hearLines(5).close();
                     },
                     {"Helo me", "MAIL FROM:<a@b>", "RCPT TO:<c@d>", "", "DATA", "BIG"}, QByteArray(), 32768, "", {}, {}},
        ScriptedCase{"body_file_missing",
                     [](ScriptedPeer& p) {
                         // The missing file comes to light only after the server has said 354 and
                         // is waiting for text. The session closes without sending an end line,
                         // which the server would take as an empty mail.
                         p.say("220 hi\r\n").hearLines(1).say("250 ok\r\n").hearLines(2).say("250 ok\r\n")
                             .hearLines(3).say("250 ok\r\n").hearLines(4).say("354 go\r\n").hearClose();
                     },
                     {"Helo me", "MAIL FROM:<a@b>", "RCPT TO:<c@d>", "", "DATA", "GONE"}, envelope, 32768,
                     "<File Open Err>", {}, {}},
        ScriptedCase{"body_name_outside_the_work_folder",
                     [](ScriptedPeer& p) {
                         // A body name with folder parts ends just like a missing file: the open
                         // error is logged, the connection closes after DATA, and nothing of any
                         // file reaches the server.
                         p.say("220 hi\r\n").hearLines(1).say("250 ok\r\n").hearLines(2).say("250 ok\r\n")
                             .hearLines(3).say("250 ok\r\n").hearLines(4).say("354 go\r\n").hearClose();
                     },
                     {"Helo me", "MAIL FROM:<a@b>", "RCPT TO:<c@d>", "", "DATA", "../KivoSock/M1"}, envelope, 32768,
                     "<File Open Err>", {}, {}},
        ScriptedCase{"line_without_end",
                     [](ScriptedPeer& p) { p.say("220 " + QByteArray(70000, 'x')).hearClose(); },
                     oneMail, "", 32768, "<受信行が長すぎます(64KiB超)>", {}, {}},
        ScriptedCase{"reply_without_end",
                     [](ScriptedPeer& p) {
                         // 6000 lines of 14 bytes make 84,000 bytes of a reply that never comes to
                         // its last line. Each line is short, so the limit on a single line does
                         // not apply and the length of the whole reply has to be bounded
                         // separately.
                         QByteArray lines;
                         for (int i = 0; i < 6000; ++i) lines += "220-and more\r\n";
                         p.say(lines).hearClose();
                     },
                     oneMail, "", 32768, "<応答が長すぎます>", {}, {}},
        ScriptedCase{"silent_server",
                     [](ScriptedPeer& p) { p.hearClose(); },
                     oneMail, "", 32768, "タイムアウトしました。", {}, {}},
        ScriptedCase{"closed_mid_reply",
                     [](ScriptedPeer& p) { p.say("220-hello\r\n").close(); },
                     oneMail, "", 32768, "<応答の途中で切断されました>", {}, {}},
        ScriptedCase{"closed_before_a_reply",
                     [](ScriptedPeer& p) { p.say("220 hi\r\n").hearLines(1).close(); },
                     oneMail, "Helo me\r\n", 32768, "<応答の途中で切断されました>", {}, {}},
        ScriptedCase{"closed_instead_of_quit_reply",
                     [](ScriptedPeer& p) { p.say("220 hi\r\n").hearLines(1).say("250 ok\r\n").hearLines(2).close(); },
                     {"Helo me"}, "Helo me\r\nQUIT\r\n", 0, "Close OK", {}, {}},
        ScriptedCase{"empty_script_ends_after_greeting",
                     [](ScriptedPeer& p) { p.say("220 hi\r\n").hearClose(); },
                     {}, "", 0, "SMTPクライアント正常終了しました", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
