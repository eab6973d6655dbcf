// Frames of the message service: a type byte, the sender's slot, the length
// of the bytes (32-bit little-endian) and the bytes unchanged.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace KivoMapFrame {

enum Type : unsigned char {
    Line = 1,  // a channel line, delivered as a key-down
    Log = 2,   // a communication-log line of the engine, never a channel line
};

constexpr int kHeaderSize = 6;
// A frame longer than this is taken for garbage and ends the connection.
constexpr qint64 kMaxBytes = 64 * 1024 * 1024;

struct Frame {
    unsigned char type = Line;
    int sender = 0;
    QByteArray bytes;
};

QByteArray header(unsigned char type, int sender, qint64 length);

// Takes the complete frame that starts at offset `from` of buffer and moves
// `from` past it; the buffer itself is left alone, so a reader takes every
// frame of one read and drops the used front once. Returns nothing while the
// frame is incomplete; sets broken when the header is impossible.
std::optional<Frame> take(const QByteArray& buffer, qsizetype& from, bool& broken);

// How many more bytes the frame at `from` needs to be whole (the header's
// missing bytes while it is incomplete); 0 when it is whole or broken.
qint64 missing(const QByteArray& buffer, qsizetype from);

}  // namespace KivoMapFrame
