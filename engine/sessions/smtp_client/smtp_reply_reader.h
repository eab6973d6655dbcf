// Gathers a provider's reply from received bytes: a reply may come in any
// number of pieces and may span several lines ("250-..." lines before the
// last "250 ..."), and it is one reply only once its last line has come.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

class SmtpReplyReader {
public:
    // Longer than any reply a server has reason to send; a peer that never
    // ends its line must not make us hold an unbounded buffer.
    static constexpr qsizetype kMaxReply = 64 * 1024;

    enum class Status { Partial, Complete, TooLong };

    void append(QByteArrayView bytes);
    Status status();
    // The complete reply, every line with its line end. Bytes after it stay
    // for the next reply.
    QByteArray take();
    bool holdsBytes() const { return !buffer_.isEmpty(); }

private:
    QByteArray buffer_;
    qsizetype scanned_ = 0;   // lines before this offset are continuation lines
    qsizetype replyEnd_ = -1;  // end of the complete reply, once found
};
