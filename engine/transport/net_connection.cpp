/*
 * Carries one mail dialogue over a non-blocking socket: lines, multi-line replies and whole bodies
 * in both directions. Reads go through receiveSome into buffer_, and the line and body readers
 * take only their own bytes from its front, so what follows stays for the next call. Writes go
 * through sendRaw, which waits whenever the socket is full. Both wait in waitFor, which also
 * watches the stop descriptor, and failures leave their text in failure_. The connection owns fd_
 * and closes it at the end.
 */
#include "engine/transport/net_connection.h"

#include "engine/transport/dot_stuffing.h"
#include "engine/transport/traffic_text.h"
#include "engine/transport/transport_texts.h"

#include <QFile>

#include <cerrno>
#include <chrono>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The step for both socket reads and file reads, so a body of any size passes through in pieces.
constexpr qsizetype kChunk = 64 * 1024;

// Strips every trailing CR and LF in whatever order, so it serves all three line ends.
QByteArray withoutLineEnd(QByteArray line) {
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    return line;
}

}  // namespace

NetConnection::NetConnection(int fd, int stopFd, int timeoutMs, Log log)
    : fd_(fd), stopFd_(stopFd), timeoutMs_(timeoutMs), log_(std::move(log)) {
    // Every write is a whole command, reply or piece of a body. Left to
    // Nagle, the short end line after a body waits for the peer's delayed
    // acknowledgement (some 40 ms a mail) while the peer waits for it.
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

NetConnection::~NetConnection() { closeGracefully(); }

void NetConnection::logTraffic(char letter, QByteArrayView bytes) {
    if (log_) log_(TrafficText::Of(letter, bytes));
}

// Waits for the socket, the stop or the deadline; a negative timeout means no deadline. The stop
// is watched only while stopHeard_ is set.
NetConnection::Wait NetConnection::waitFor(short events, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once, so a wait interrupted by signals does not grow longer.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const bool watchStop = stopFd_ >= 0 && stopHeard_;
        pollfd fds[2] = {{fd_, events, 0}, {stopFd_, POLLIN, 0}};
        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // Held at 0 or above, since poll takes a negative value as a wait without end.
            wait = int(std::max<qint64>(0, left.count()));
        }
        const int n = ::poll(fds, watchStop ? 2 : 1, wait);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Wait::Failed;
        // Looked at before the socket, so a peer that keeps sending cannot hold off a stop.
        if (watchStop && (fds[1].revents & POLLIN)) return Wait::Stopped;
        if (n == 0) return Wait::TimedOut;
        // Any event counts, also a hang-up or an error that was not asked for; the send or receive
        // that follows then tells which.
        if (fds[0].revents) return Wait::Ready;
    }
}

bool NetConnection::waitConnected() {
    switch (waitFor(POLLOUT, timeoutMs_)) {
    case Wait::TimedOut:
        timedOut_ = true;
        failure_ = TransportTexts::TimedOut;
        return false;
    case Wait::Stopped: failure_ = TransportTexts::Stopped; return false;
    case Wait::Failed: failure_ = TransportTexts::ConnectError.arg(errno); return false;
    case Wait::Ready: break;
    }
    // A socket turns writable when its connect ends, well or badly, so the outcome has to be read
    // from SO_ERROR.
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) < 0) error = errno;
    if (error != 0) {
        failure_ = TransportTexts::ConnectError.arg(error);
        return false;
    }
    return true;
}

// Appends what has arrived to buffer_. Returns the number of bytes, 0 when the peer closed, or -1
// with failure_ set; the callers decide whether a close is an error.
qsizetype NetConnection::receiveSome(const QString& timeoutText) {
    for (;;) {
        switch (waitFor(POLLIN, timeoutMs_)) {
        case Wait::TimedOut:
            timedOut_ = true;
            failure_ = timeoutText;
            return -1;
        case Wait::Stopped: failure_ = TransportTexts::StoppedInTransfer; return -1;
        case Wait::Failed: failure_ = TransportTexts::ReceiveFailed; return -1;
        case Wait::Ready: break;
        }
        const qsizetype old = buffer_.size();
        buffer_.resize(old + kChunk);
        const ssize_t n = ::recv(fd_, buffer_.data() + old, size_t(kChunk), 0);
        // Takes back the room that was not filled. After 0 or -1 the buffer is as it was, so no
        // filler bytes pass for data.
        buffer_.resize(old + std::max<qsizetype>(0, n));
        if (n > 0) return n;
        if (n == 0) return 0;
        // The socket may have nothing to give although poll said so; that leads to a new wait, not
        // to a failure.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
        failure_ = TransportTexts::RecvError.arg(errno);
        return -1;
    }
}

// For use inside a reply or body, where a close by the peer cuts it short and so counts as a
// failure.
bool NetConnection::receiveMore() {
    const qsizetype n = receiveSome(TransportTexts::ReceiveTimedOut);
    if (n == 0) failure_ = TransportTexts::PeerClosedMidReply;
    return n > 0;
}

// For use between commands, where a close by the peer is an ordinary event. Bytes already buffered
// are reported without a wait, because a peer that sent several commands at once may send nothing
// more until they are answered.
NetConnection::Event NetConnection::waitForData() {
    if (!buffer_.isEmpty()) return Event::Data;
    const qsizetype n = receiveSome(TransportTexts::TimedOut);
    if (n < 0) {
        if (failure_ == TransportTexts::StoppedInTransfer) failure_ = TransportTexts::Stopped;
        return Event::Failed;
    }
    return n == 0 ? Event::PeerClosed : Event::Data;
}

bool NetConnection::readLine(QByteArray& line, const QByteArray& lineEnd) {
    qsizetype searched = 0;
    for (;;) {
        const qsizetype lf = buffer_.indexOf('\n', searched);
        if (lf >= 0) {
            qsizetype end = lf + 1;
            const bool lfCr = lineEnd == "\n\r";
            // If the peer closes instead of sending the CR, the line is still given, ending in its
            // LF; a timeout or a stop fails.
            if (lfCr && end == buffer_.size()) {
                // The CR of this line end may still be on its way.
                const qsizetype n = receiveSome(TransportTexts::ReceiveTimedOut);
                if (n < 0) return false;
            }
            const bool crFollows = end < buffer_.size() && buffer_[end] == '\r';
            const bool crLfBefore = lf > 0 && buffer_[lf - 1] == '\r';
            // With no line end known yet, "+OK\n\r" has its LF at 3 and a CR at 4, so five bytes
            // are taken. In "+OK\r\n\r\n" a CR stands before the LF, so the CR after it is left to
            // the next line.
            if (crFollows && (lfCr || (lineEnd.isEmpty() && !crLfBefore))) ++end;
            line = buffer_.left(end);
            buffer_.remove(0, end);
            return true;
        }
        // These bytes hold no LF, so the next search starts at the newly received ones.
        searched = buffer_.size();
        if (buffer_.size() > kMaxLine) {
            failure_ = TransportTexts::LineTooLong;
            return false;
        }
        if (!receiveMore()) return false;
    }
}

// Collects the status line and the decoded text after it in one reply, without the end line. Bytes
// beyond the end line stay in buffer_.
bool NetConnection::readMultiLine(QByteArray& reply, const QByteArray& lineEnd, qsizetype limit) {
    if (!readLine(reply, lineEnd)) return false;
    // Only a "+" status has text after it. Any other line is the whole reply, and waiting for an
    // end line would run into the timeout.
    if (!reply.startsWith('+')) return true;
    DotStuffing::Decoder decoder(lineEnd);
    for (;;) {
        const qsizetype taken = decoder.feed(buffer_, reply);
        buffer_.remove(0, taken);
        if (decoder.finished()) return true;
        // The limit counts the status line too. It is tested after the end, so a reply that is
        // already complete is given even when its last piece went over.
        if (reply.size() > limit) {
            failure_ = TransportTexts::ReplyTooLong;
            return false;
        }
        if (!receiveMore()) return false;
    }
}

// Writes the decoded body to the file piece by piece. True means that the dialogue is in step, not
// that a body was stored: a refusal gives size 0, a body over the limit gives size -1.
bool NetConnection::readBodyToFile(const QString& path, bool statusLead, const QByteArray& lineEnd,
                                   QByteArray& status, qint64& size, qint64 limit) {
    size = 0;
    overLimit_ = false;
    status.clear();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        failure_ = TransportTexts::FileWriteError;
        return false;
    }
    // A body cut short must not stay behind looking like a whole mail, so the file goes with every
    // failure.
    const auto fail = [&] {
        file.close();
        file.remove();
        return false;
    };
    if (statusLead) {
        QByteArray line;
        if (!readLine(line, lineEnd)) return fail();
        // The start of the body often arrives with the status line, so the log shows both
        // together; the buffered bytes are only looked at, not taken.
        logTraffic('R', line + buffer_.left(TrafficText::kShownBytes));
        status = withoutLineEnd(line);
        // A refusal is a complete answer: status holds its text, and the file opened above stays
        // empty.
        if (!status.startsWith('+')) return true;
    } else {
        if (buffer_.isEmpty() && !receiveMore()) return fail();
        logTraffic('R', buffer_);
    }
    DotStuffing::Decoder decoder(lineEnd);
    QByteArray out;
    qint64 stored = 0;
    for (;;) {
        out.clear();
        const qsizetype taken = decoder.feed(buffer_, out);
        buffer_.remove(0, taken);
        // A negative limit means none. With limit 100 and 60 bytes stored, a piece of 50 makes 110
        // and goes over, so none of that piece is written.
        if (!overLimit_ && limit >= 0 && stored + out.size() > limit) {
            // Too large: nothing more is kept, and the rest is read to its
            // end so that the dialogue stays in step and says why.
            overLimit_ = true;
            file.close();
            file.remove();
        }
        if (!overLimit_ && !out.isEmpty()) {
            if (file.write(out) != out.size()) {
                failure_ = TransportTexts::FileWriteError;
                return fail();
            }
            stored += out.size();
        }
        if (decoder.finished()) break;
        if (!receiveMore()) return fail();
    }
    if (overLimit_) {
        size = -1;
        return true;
    }
    // QFile holds back written bytes, so a full disk may show only here.
    if (!file.flush()) {
        failure_ = TransportTexts::FileWriteError;
        return fail();
    }
    size = file.size();
    return true;
}

// Sends every byte or fails. A failure may come after some bytes have gone, so a caller must not
// send the same bytes again.
bool NetConnection::sendRaw(QByteArrayView bytes) {
    if (bytes.isEmpty()) return false;
    const char* at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error; otherwise SIGPIPE would by
        // default end the process.
        const ssize_t n = ::send(fd_, at, size_t(left), MSG_NOSIGNAL);
        if (n > 0) {
            at += n;
            left -= n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            failure_ = TransportTexts::SendError.arg(errno);
            return false;
        }
        // No time limit applies here: a slow reader is waited for until it takes more, the
        // connection fails or the stop is heard.
        switch (waitFor(POLLOUT, -1)) {
        case Wait::Stopped: failure_ = TransportTexts::StoppedInTransfer; return false;
        case Wait::Failed:
        case Wait::TimedOut: failure_ = TransportTexts::SendFailed; return false;
        case Wait::Ready: break;
        }
    }
    return true;
}

bool NetConnection::send(QByteArrayView bytes) {
    if (bytes.isEmpty()) return false;
    logTraffic('S', bytes);
    return sendRaw(bytes);
}

// Sends the lead, the first `length` bytes from the file's current position with dots stuffed, and
// the end line. An empty terminator is chosen from how the body ended. terminateAfterFailure
// decides whether a body cut short still gets an end line.
bool NetConnection::sendBody(QFile& file, qint64 length, QByteArray terminator, bool terminateAfterFailure,
                             QByteArrayView lead, DotStuffing::Encoder::Lines lines,
                             const std::function<bool()>& endLineAllowed) {
    // The lead goes with the first piece and the end line with the last: a
    // reply in several short writes costs the peer a wake-up each.
    DotStuffing::Encoder encoder(lines);
    QByteArray out = lead.toByteArray();
    if (!lead.isEmpty()) logTraffic('S', lead);
    QByteArray lastTwo;
    bool sent = true;
    bool first = true;
    qint64 left = length;
    while (left > 0) {
        const QByteArray chunk = file.read(std::min<qint64>(left, kChunk));
        // An empty read with bytes still due means a read error or a file shorter than `length`.
        if (chunk.isEmpty()) {
            failure_ = TransportTexts::FileMappingError;
            sent = false;
            break;
        }
        left -= chunk.size();
        // Follows the stored bytes across chunks: after a chunk ending in CR, a chunk of a single
        // LF still gives CR LF.
        lastTwo = chunk.size() >= 2 ? chunk.last(2) : (lastTwo + chunk).right(2);
        const qsizetype bodyAt = out.size();
        encoder.feed(chunk, out);
        if (first) logTraffic('S', QByteArrayView(out).sliced(bodyAt));
        first = false;
        // The last piece stays in `out` to leave together with the end line.
        if (left == 0) break;
        if (!sendRaw(out)) {
            // Part of these bytes may be out already; keeping them would send that part twice.
            out.clear();
            sent = false;
            break;
        }
        out.clear();
    }
    if (!sent && !terminateAfterFailure) {
        // The lead still goes; the cut body gets no end line.
        const QString failure = failure_;
        // This send may set failure_ anew, so the cause of the cut is put back after it.
        if (!out.isEmpty()) sendRaw(out);
        failure_ = failure;
        return false;
    }
    // Asked once the whole body has been read. Without the end line the peer cannot take the mail
    // as complete, so a refusal here holds back the delivery.
    if (sent && endLineAllowed && !endLineAllowed()) {
        // The last piece goes with the end line, so neither goes now.
        failure_ = TransportTexts::EndLineHeld;
        return false;
    }
    if (!sent && log_) log_(failure_);
    // Before endedLine(), because a CR held from the last chunk becomes a line end only now.
    encoder.finish(out);
    // A file ending in a lone LF has ended its line in CrLf mode, where it went out as CR LF. As
    // stored it has not, and the longer terminator supplies the CR LF.
    const bool endedLine = lines == DotStuffing::Encoder::Lines::CrLf ? encoder.endedLine() : lastTwo == "\r\n";
    // After a failure the cut may lie anywhere in a line, so even a given terminator is replaced
    // by the one that starts with its own line end.
    if (terminator.isEmpty() || !sent) terminator = DotStuffing::Terminator(sent && endedLine);
    logTraffic('S', terminator);
    out += terminator;
    if (!sendRaw(out)) {
        // The end line is the last of these bytes: it did not go out whole.
        if (sent && log_) log_(failure_);
        sent = false;
        if (log_) log_(TransportTexts::TerminatorError.arg(QString::fromLatin1(terminator)));
    }
    return sent;
}

bool NetConnection::sendFile(QFile& file, bool terminateAfterFailure, QByteArrayView lead,
                             DotStuffing::Encoder::Lines lines) {
    return sendBody(file, file.size(), {}, terminateAfterFailure, lead, lines);
}

// A failure sends no end line, so the server does not accept a mail cut short as a whole one.
bool NetConnection::sendMailText(QFile& file, const std::function<bool()>& endLineAllowed) {
    return sendBody(file, file.size(), {}, false, {}, DotStuffing::Encoder::Lines::CrLf, endLineAllowed);
}

// Finds the cut in a first pass over the file, then sends up to it in a second. The last three
// bytes are carried from chunk to chunk, so a CR LF CR LF split between two chunks is still seen.
bool NetConnection::sendFileTop(QFile& file, int lines, QByteArrayView lead) {
    // Where the part ends: after the empty line and `lines` more lines.
    qint64 cut = -1;
    qint64 headerEnd = -1;
    int counted = 0;
    char p1 = 0, p2 = 0, p3 = 0;
    qint64 offset = 0;
    while (cut < 0) {
        const QByteArray chunk = file.read(kChunk);
        if (chunk.isEmpty()) break;
        for (const char c : chunk) {
            ++offset;
            // Only CR LF counts as a line. For "A: b\r\n\r\nx\r\ny\r\n" and one line, the header
            // ends at offset 8 and the cut is at 11, after "x"; with 0 lines it is at 8.
            if (c == '\n' && p1 == '\r') {
                if (headerEnd < 0) {
                    if (p2 == '\n' && p3 == '\r') headerEnd = offset;
                } else {
                    ++counted;
                }
                if (headerEnd >= 0 && counted >= lines) {
                    cut = offset;
                    break;
                }
            }
            p3 = p2;
            p2 = p1;
            p1 = c;
        }
    }
    // The search moved the file position, and sendBody reads from where the file stands.
    file.seek(0);
    // The cut lies right after a CR LF, so the short end line fits.
    if (cut >= 0) return sendBody(file, cut, DotStuffing::Terminator(true), true, lead);
    // Asked for more lines than the mail has (fetchmail takes whole mails
    // with "TOP n 99999999"): the whole mail, as RETR sends it.
    return sendBody(file, file.size(), {}, true, lead);
}

// Ends the sending side first, then reads away what has already arrived: closing a socket with
// unread data resets the connection, and the peer could lose the last reply. A second call does
// nothing, so the destructor may follow an explicit close.
void NetConnection::closeGracefully() {
    if (fd_ < 0) return;
    ::shutdown(fd_, SHUT_WR);
    char sink[4096];
    // MSG_DONTWAIT takes only what is there, so a silent peer does not delay the close.
    while (::recv(fd_, sink, sizeof sink, MSG_DONTWAIT) > 0) {
    }
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    fd_ = -1;
}
