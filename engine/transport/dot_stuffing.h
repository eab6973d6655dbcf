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
// with one.
class Encoder {
public:
    void feed(QByteArrayView chunk, QByteArray& out);

private:
    bool lineStart_ = true;
};

// The end line after a sent body: ".\r\n" when the body ended with CR LF,
// else "\r\n.\r\n" (also for an empty body).
QByteArray Terminator(bool bodyEndsWithCrLf);

}  // namespace DotStuffing
