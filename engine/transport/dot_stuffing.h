// Bodies as they cross the wire: a line that begins with "." gets a second
// "." before it, and a line holding only "." ends the body. Stored and
// exchanged files hold the message itself, so the stuffing is taken off every
// received body and put on every sent one, here and nowhere else.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace DotStuffing {

// Takes a received body chunk by chunk in the dialogue's line end. The body
// starts at a line start (the status line or the DATA command ended just
// before it), so a "." line at the very beginning ends an empty body.
class Decoder {
public:
    explicit Decoder(QByteArray lineEnd);

    // Appends the message bytes of `chunk` to `out`, up to and including the
    // line end before the end line. Returns how many bytes of `chunk` it took:
    // all of them, or fewer once the end line is complete.
    qsizetype feed(QByteArrayView chunk, QByteArray& out);
    bool finished() const { return finished_; }

private:
    void give(char c, QByteArray& out);

    QByteArray lineEnd_;
    qsizetype matched_ = 0;   // bytes of the line end at the tail of what was given out
    bool lineStart_ = true;
    qsizetype heldDot_ = -1;  // a "." at a line start and this many line-end bytes after it
    bool finished_ = false;
};

// Puts a "." before every line (after a LF, and at the start) that begins
// with one. Sent to an SMTP server, every line ends in CR LF: a lone CR or a
// lone LF in the file goes out as CR LF (RFC 5321 2.3.8), so no server that
// takes a lone one for a line end reads a line the next server does not.
class Encoder {
public:
    enum class Lines { AsStored, CrLf };
    explicit Encoder(Lines lines = Lines::AsStored) : lines_(lines) {}

    void feed(QByteArrayView chunk, QByteArray& out);
    // After the last chunk: a CR that ended it goes out as CR LF.
    void finish(QByteArray& out);
    // With CrLf lines, once finished: the body given out ended with its line end.
    bool endedLine() const { return gave_ && lineStart_; }

private:
    void feedCrLf(QByteArrayView chunk, QByteArray& out);

    Lines lines_;
    bool lineStart_ = true;
    bool crHeld_ = false;  // the last chunk ended with a CR
    bool gave_ = false;
};

// The end line after a sent body: ".\r\n" when the body ended with CR LF,
// else "\r\n.\r\n" (also for an empty body).
QByteArray Terminator(bool bodyEndsWithCrLf);

}  // namespace DotStuffing
