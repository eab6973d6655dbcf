// The readers and senders of a connection against a peer that sends what each
// case needs: split replies, stalls, over-long lines, closes in the middle.
#include "tests/support/peak_memory.h"
#include "engine/transport/net_connection.h"
#include "engine/transport/transport_texts.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Our end of a socket pair in a NetConnection, the peer's end plain.
class Wire : public ::testing::Test {
protected:
    // Reads timeoutMs when it builds the connection, so a derived fixture has to set its time-out
    // in the constructor, which runs before SetUp. Only our end is made non-blocking; the peer's
    // end blocks, which lets a feeder thread send more than the socket buffer holds.
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        peer = fds[1];
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
        stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        net = std::make_unique<NetConnection>(fds[0], stopFd, timeoutMs, [this](const QString& t) { logs << t; });
    }
    void TearDown() override {
        // The feeder uses the peer's descriptor, so it is joined before that is closed; the
        // connection likewise goes before the stop descriptor it was given.
        if (feeder.joinable()) feeder.join();
        net.reset();
        if (peer >= 0) ::close(peer);
        ::close(stopFd);
    }
    // Sends the pieces one by one with a pause between them, then closes
    // when asked.
    void feed(QList<QByteArray> pieces, bool closeAfter = false, std::chrono::milliseconds pause = 5ms) {
        // The pieces are captured by value because the thread outlives this call. One feeder runs
        // at a time: assigning to a std::thread that is still joinable ends the program.
        feeder = std::thread([this, pieces, closeAfter, pause] {
            for (const QByteArray& p : pieces) {
                // MSG_NOSIGNAL turns a send to a closed connection into an error return; without
                // it SIGPIPE would kill the test program.
                if (::send(peer, p.constData(), size_t(p.size()), MSG_NOSIGNAL) < 0) return;
                std::this_thread::sleep_for(pause);
            }
            // Only the sending direction is shut: the connection reads the end of the stream after
            // the last piece, and the descriptor stays open for TearDown.
            if (closeAfter) ::shutdown(peer, SHUT_WR);
        });
    }
    QByteArray drainPeer() {
        // Our end has to close first, since the blocking recv loop below ends only at the end of
        // the stream or on an error.
        net->closeGracefully();
        QByteArray all;
        char buf[65536];
        for (ssize_t n; (n = ::recv(peer, buf, sizeof buf, 0)) > 0;) all.append(buf, n);
        return all;
    }
    QString file(const char* name) { return folder.file(QString::fromLatin1(name)); }

    // A reply is waited for as long as a busy machine may need; only the
    // cases of a stalled peer meet a short time-out.
    static constexpr int kStallMs = 300;
    int timeoutMs = 30000;
    int peer = -1;
    int stopFd = -1;
    QStringList logs;
    std::unique_ptr<NetConnection> net;
    std::thread feeder;
    kivotest::TempProgramFolder folder;
};

struct LineCase {
    const char* name;
    QList<QByteArray> pieces;
    bool closeAfter;
    // Empty in the cases whose lines end in CR LF.
    QByteArray lineEnd;
    QByteArray line;      // empty: the read fails
    QString failure;
    QByteArray rest;      // what stays buffered
};

class ReadLines : public Wire, public ::testing::WithParamInterface<LineCase> {
protected:
    ReadLines() {
        // The other failures come from what the peer sends or from its close, so they keep the
        // long time-out.
        if (GetParam().failure == TransportTexts::ReceiveTimedOut) timeoutMs = kStallMs;
    }
};

TEST_P(ReadLines, LineOrFailure) {
    const LineCase& c = GetParam();
    feed(c.pieces, c.closeAfter);
    QByteArray line;
    const bool ok = net->readLine(line, c.lineEnd);
    // An empty line can stand for failure because a line that was read keeps its line end and so
    // is not empty.
    EXPECT_EQ(ok, !c.line.isEmpty()) << net->failure().toStdString();
    if (ok) {
        EXPECT_EQ(line, c.line);
        feeder.join();
        EXPECT_EQ(net->buffered(), c.rest.size());
    } else {
        EXPECT_EQ(net->failure(), c.failure);
    }
}

// In LfCrLineEnd the LF that ends the first piece is no line end until the CR opening the second
// piece completes it; the 7 bytes "+OK b\n\r" then stay buffered. OverLongLine sends 70000 bytes
// with no line end, so it must fail by length and not by time-out.
INSTANTIATE_TEST_SUITE_P(
    Peers, ReadLines,
    ::testing::Values(
        LineCase{"SplitByteByByte", {"+", "O", "K", " ", "h", "i", "\r", "\n"}, false, "", "+OK hi\r\n", "", ""},
        LineCase{"TwoLinesInOneChunk", {"+OK a\r\n+OK b\r\n"}, false, "", "+OK a\r\n", "", "+OK b\r\n"},
        LineCase{"LfCrLineEnd", {"+OK a\n", "\r+OK b\n\r"}, false, "\n\r", "+OK a\n\r", "", "+OK b\n\r"},
        LineCase{"OverLongLine", {QByteArray(70000, 'x')}, false, "", "",
                 TransportTexts::LineTooLong, ""},
        LineCase{"PeerClosesMidLine", {"+OK hal"}, true, "", "", TransportTexts::PeerClosedMidReply, ""},
        LineCase{"PeerStallsMidLine", {"+OK hal"}, false, "", "", TransportTexts::ReceiveTimedOut, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Wire, StopEndsAWaitAtOnce) {
    std::thread stopper([this] {
        std::this_thread::sleep_for(50ms);
        const quint64 one = 1;
        // An eventfd takes exactly 8 bytes; the write raises its counter, which makes the
        // descriptor readable and wakes the wait.
        EXPECT_EQ(::write(stopFd, &one, sizeof one), 8);
    });
    // A second connection on a duplicate of the descriptor, so each closes its own. Its time-out
    // is 30 s, so an end within 5 s can only come from the stop.
    NetConnection waiting(::dup(net->fd()), stopFd, 30000, {});
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(waiting.waitForData(), NetConnection::Event::Failed);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(waiting.failure(), TransportTexts::Stopped);
    stopper.join();
}

class StalledWire : public Wire {
protected:
    StalledWire() { timeoutMs = kStallMs; }
};

TEST_F(StalledWire, SilentPeerMeetsTheTimeOut) {
    EXPECT_EQ(net->waitForData(), NetConnection::Event::Failed);
    // Nothing was sent here, so the failure is TimedOut; a stall within a line gives
    // ReceiveTimedOut.
    EXPECT_EQ(net->failure(), TransportTexts::TimedOut);
    EXPECT_TRUE(net->timedOut());
}

TEST_F(Wire, PeerThatClosesBetweenRepliesIsAClose) {
    feed({}, true);
    // With no reply begun, the close is an event of its own and not a failure, unlike
    // PeerClosesMidLine.
    EXPECT_EQ(net->waitForData(), NetConnection::Event::PeerClosed);
}

struct BodyCase {
    const char* name;
    // When true, the first line goes to status and not into the file.
    bool statusLead;
    QList<QByteArray> pieces;
    bool closeAfter;
    bool ok;
    QByteArray status;
    QByteArray file;  // "-" for no file left
    bool stalls = false;
};

class ReadBodies : public Wire, public ::testing::WithParamInterface<BodyCase> {
protected:
    ReadBodies() {
        if (GetParam().stalls) timeoutMs = kStallMs;
    }
};

TEST_P(ReadBodies, FileHoldsTheMessage) {
    const BodyCase& c = GetParam();
    feed(c.pieces, c.closeAfter);
    QByteArray status;
    qint64 size = -1;
    const QString path = file("body");
    EXPECT_EQ(net->readBodyToFile(path, c.statusLead, "\r\n", status, size), c.ok) << net->failure().toStdString();
    // Checked on failure too: a status line that arrived before the body broke off is still handed
    // back.
    EXPECT_EQ(status, c.status);
    if (c.file == "-") {
        EXPECT_FALSE(QFile::exists(path));
        return;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), c.file);
    // The size counts the bytes stored, not those received: EndMarkerSplitAcrossChunks receives 19
    // bytes before the end marker and stores 18, as "..b" loses a dot.
    EXPECT_EQ(size, c.file.size());
    ASSERT_FALSE(logs.isEmpty());
    EXPECT_TRUE(logs[0].startsWith(QStringLiteral("R=[")));
}

// NegativeReplyLeavesEmptyFile sends no end marker, so the read must finish at the "-ERR" line and
// still count as a success.
INSTANTIATE_TEST_SUITE_P(
    Peers, ReadBodies,
    ::testing::Values(
        BodyCase{"EmptyMail", true, {"+OK\r\n.\r\n"}, false, true, "+OK", ""},
        BodyCase{"NegativeReplyLeavesEmptyFile", true, {"-ERR no such message\r\n"}, false, true,
                 "-ERR no such message", ""},
        BodyCase{"EndMarkerSplitAcrossChunks", true, {"+OK 12\r\nSubject: a\r\n\r\n..b\r", "\n.", "\r", "\n"},
                 false, true, "+OK 12", "Subject: a\r\n\r\n.b\r\n"},
        BodyCase{"BodyWithoutStatusLine", false, {"a\r\n", ".\r\n"}, false, true, "", "a\r\n"},
        BodyCase{"PeerClosesMidBody", true, {"+OK\r\nSubject: a\r\n"}, true, false, "+OK", "-"},
        BodyCase{"PeerStallsMidBody", true, {"+OK\r\nSubject: a\r\n"}, false, false, "+OK", "-", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Wire, FiftyMegabyteMailPassesWithFlatMemory) {
    const qint64 total = 50LL * 1024 * 1024;
    feeder = std::thread([this, total] {
        const QByteArray status = "+OK\r\n";
        ::send(peer, status.constData(), size_t(status.size()), MSG_NOSIGNAL);
        const QByteArray line = QByteArray(78, 'x') + "\r\n";
        QByteArray block;
        while (block.size() < 64 * 1024) block += line;
        // Lines of 80 bytes fill a block to 65600 bytes, the first multiple not below 65536. The
        // loop sends whole blocks, 800 of them, so the body is slightly larger than total and the
        // size is checked with GE.
        for (qint64 sent = 0; sent < total; sent += block.size())
            if (::send(peer, block.constData(), size_t(block.size()), MSG_NOSIGNAL) < 0) return;
        ::send(peer, ".\r\n", 3, MSG_NOSIGNAL);
    });
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    QByteArray status;
    qint64 size = 0;
    ASSERT_TRUE(net->readBodyToFile(file("big"), true, "\r\n", status, size)) << net->failure().toStdString();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_GE(size, total);
    if (kivotest::kPeakMemoryMeaningful) {
        // ru_maxrss is a high-water mark in kilobytes, so the difference is only growth past the
        // earlier peak. The bound is 16 MB; holding the 50 MB mail in memory would break it.
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024) << "kilobytes of peak growth";
    }
}

struct SendCase {
    const char* name;
    QByteArray file;
    int topLines;  // -1: the whole file
    QByteArray wire;
};

class SendFiles : public Wire, public ::testing::WithParamInterface<SendCase> {};

TEST_P(SendFiles, WireCarriesStuffingAndTerminator) {
    const SendCase& c = GetParam();
    QFile f(file("serve"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.file);
    // Closing flushes the written bytes, and opening again starts the read at the beginning of the
    // file.
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(c.topLines < 0 ? net->sendFile(f) : net->sendFileTop(f, c.topLines));
    EXPECT_EQ(drainPeer(), c.wire);
}

// A file that does not end in CR LF gets one before the terminator, and the empty file counts as
// such, hence "\r\n.\r\n". TOP counts lines after the empty line that ends the header: TopTwoLines
// sends b1 and .b2, the latter with its dot doubled, and leaves out b3.
INSTANTIATE_TEST_SUITE_P(
    Files, SendFiles,
    ::testing::Values(
        SendCase{"EndsWithCrLf", "a\r\n.b\r\n", -1, "a\r\n..b\r\n.\r\n"},
        SendCase{"NoCrLfAtTheEnd", "a\r\nb", -1, "a\r\nb\r\n.\r\n"},
        SendCase{"EmptyFile", "", -1, "\r\n.\r\n"},
        SendCase{"OneByte", "a", -1, "a\r\n.\r\n"},
        SendCase{"TopHeaderOnly", "H: 1\r\n\r\nb1\r\nb2\r\n", 0, "H: 1\r\n\r\n.\r\n"},
        SendCase{"TopTwoLines", "H: 1\r\n\r\nb1\r\n.b2\r\nb3\r\n", 2, "H: 1\r\n\r\nb1\r\n..b2\r\n.\r\n"},
        // Short of the lines asked for, the whole mail goes as RETR sends it
        // (fetchmail fetches with "TOP n 99999999").
        SendCase{"TopMoreLinesThanThere", "H: 1\r\n\r\nb1\r\nb2", 5, "H: 1\r\n\r\nb1\r\nb2\r\n.\r\n"},
        SendCase{"TopMoreLinesThanAWholeMail", "H: 1\r\n\r\nb1\r\n", 99999999, "H: 1\r\n\r\nb1\r\n.\r\n"},
        SendCase{"TopWithoutEmptyLine", "H: 1\r\nH: 2", 0, "H: 1\r\nH: 2\r\n.\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Wire, PasswordIsMaskedInTheTrafficLog) {
    EXPECT_TRUE(net->send("PASS secret\r\n"));
    ASSERT_EQ(logs.size(), 1);
    // The mask has four stars for a password of six letters, so the log does not give away its
    // length.
    EXPECT_EQ(logs[0], QStringLiteral("S=[PASS ****]"));
}

}  // namespace
