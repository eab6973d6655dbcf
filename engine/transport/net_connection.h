// One TCP connection of a session: a non-blocking socket whose every wait
// also watches the engine's stop descriptor (and, where given, a listener's
// close descriptor), so "Quit" and "Close" end a blocked session at once.
// Each failure leaves its text in failure(), which the caller logs.
#pragma once

#include "engine/transport/dot_stuffing.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QFile;

class NetConnection {
public:
    using Log = std::function<void(const QString&)>;

    // The longest line taken without its end; a longer one fails the read.
    static constexpr qsizetype kMaxLine = 64 * 1024;
    static constexpr qsizetype kReceiveRoom = 4096;

    // fd: a connected (or connecting) socket, owned from now on.
    NetConnection(int fd, int stopFd, int timeoutMs, Log log);
    ~NetConnection();
    NetConnection(const NetConnection&) = delete;
    NetConnection& operator=(const NetConnection&) = delete;

    int fd() const { return fd_; }
    const QString& failure() const { return failure_; }
    bool timedOut() const { return timedOut_; }
    void clearTimedOut() { timedOut_ = false; }
    // The limit of every wait for the peer from now on.
    int timeoutMs() const { return timeoutMs_; }
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }
    // Whether the engine's stop ends a wait (it does from the start). A reply
    // the peer owes for something that cannot be taken back (a mail's end
    // line) is waited for through a stop, within the time-out.
    void setStopHeard(bool heard) { stopHeard_ = heard; }

    // Waits for a started connect to complete (at most the time-out).
    bool waitConnected();

    enum class Event { Data, PeerClosed, Failed };
    // Waits at most the time-out for the peer to send something or close.
    // Bytes already received count as data.
    Event waitForData();

    // Sends all bytes, waiting without limit for room (the stop ends it);
    // logs them once as traffic ("S").
    bool send(QByteArrayView bytes);
    // More bytes of the answer last sent, not logged again.
    bool sendMore(QByteArrayView bytes) { return sendRaw(bytes); }

    // One line with its line end: up to the first LF (and, in a dialogue
    // whose line end is LF CR, the CR after it). Bytes after it stay for the
    // next read.
    bool readLine(QByteArray& line, const QByteArray& lineEnd = {});

    // A multi-line reply: the status line, and when it begins with "+" the
    // body up to its end line, stuffing removed. `reply` holds the status line
    // and the body (which keeps the line end of its last line), at most
    // `limit` bytes; more fails.
    bool readMultiLine(QByteArray& reply, const QByteArray& lineEnd, qsizetype limit);

    // A body into a file (made or emptied), stuffing removed, up to and
    // including the line end before the end line. With statusLead the reply
    // begins with a status line, returned in `status` without its line end;
    // one that does not begin with "+" leaves the file empty and succeeds.
    // A failure deletes the file. The first bytes are logged as traffic.
    // With a limit of 0 or more, a message that passes it is not stored: the
    // file is deleted, the rest is read up to the end line and discarded,
    // and overLimit() tells (size -1).
    bool readBodyToFile(const QString& path, bool statusLead, const QByteArray& lineEnd,
                        QByteArray& status, qint64& size, qint64 limit = -1);
    bool overLimit() const { return overLimit_; }

    // Sends a file with stuffing and its terminator (".\r\n" after a body
    // ending in CR LF, else "\r\n.\r\n"). True when the contents went out.
    // With terminateAfterFailure false, contents that cannot be read or sent
    // whole get no terminator (the caller drops the connection, so a cut
    // body never ends as a mail) and the failure is left for the caller.
    // A lead (the reply's status line) goes out before the body in the same
    // write and is logged on its own. With CrLf lines a lone CR or LF of the
    // file goes out as CR LF (a mail for an SMTP server).
    bool sendFile(QFile& file, bool terminateAfterFailure = true, QByteArrayView lead = {},
                  DotStuffing::Encoder::Lines lines = DotStuffing::Encoder::Lines::AsStored);
    // A mail's text for an SMTP server (CrLf lines), its end line only when
    // endLineAllowed() says so right before it: otherwise the last piece and
    // the end line stay unsent, the failure is left for the caller, who
    // drops the connection, and the server keeps nothing.
    bool sendMailText(QFile& file, const std::function<bool()>& endLineAllowed);
    // The header up to and including the first empty line and the next
    // `lines` lines; short of those, the whole file as sendFile sends it.
    bool sendFileTop(QFile& file, int lines, QByteArrayView lead = {});

    // Shuts down sending, drops what is still waiting, closes.
    void closeGracefully();

    // Bytes received but not yet read.
    qsizetype buffered() const { return buffer_.size(); }

private:
    enum class Wait { Ready, TimedOut, Stopped, Failed };
    Wait waitFor(short events, int timeoutMs);
    // Receives what is there (at least one byte) into the buffer. 0: closed.
    qsizetype receiveSome(const QString& timeoutText);
    // More bytes of a reply already begun; a close is a failure here.
    bool receiveMore();
    bool sendRaw(QByteArrayView bytes);
    bool sendBody(QFile& file, qint64 length, QByteArray terminator, bool terminateAfterFailure, QByteArrayView lead,
                  DotStuffing::Encoder::Lines lines = DotStuffing::Encoder::Lines::AsStored,
                  const std::function<bool()>& endLineAllowed = {});
    void logTraffic(char letter, QByteArrayView bytes);

    int fd_ = -1;
    int stopFd_ = -1;
    int timeoutMs_ = 0;
    bool stopHeard_ = true;
    Log log_;
    QString failure_;
    bool timedOut_ = false;
    bool overLimit_ = false;
    QByteArray buffer_;
};
