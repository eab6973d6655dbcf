// A long mail body is decoded in pieces, so that the work can be given up
// between them and no single step holds its thread for long. Each piece is
// cut just after a line end where the stage that reads it starts afresh, so
// the text is the same as when the body is decoded whole.
#pragma once

#include <QByteArrayView>

#include <functional>

namespace MsgString {

// The least length of a piece: a few milliseconds of decoding.
inline constexpr qsizetype kBodyPieceBytes = qsizetype(1) << 20;

struct BodyPieces {
    qsizetype bytes = kBodyPieceBytes;
    // Asked between the pieces: true gives the decoding up, and what it gave
    // so far is incomplete.
    std::function<bool()> cancelled;
};

// What a cut must leave whole besides the line.
enum class PieceCut {
    AnyLine,        // quoted-printable, Shift-JIS, EUC-JP, line ends
    Base64Quantum,  // base64: no quantum of four letters is split
    JisAscii,       // ISO-2022-JP: the text is back in ASCII, not shifted out
    Utf8,           // UTF-8: the next piece does not start with a byte-order mark
    // UTF-16 and UTF-32 of either byte order: the line end is a whole unit
    // (counted from the text's start) and the next piece does not start with
    // a byte-order mark.
    Utf16Le,
    Utf16Be,
    Utf32Le,
    Utf32Be,
};

// The end (exclusive) of the piece of text that starts at from, at least
// least bytes long: just after the first line end where the cut may fall, or
// the text's end. A piece starts where the text or the piece before it ends.
qsizetype PieceEnd(QByteArrayView text, qsizetype from, qsizetype least, PieceCut cut);

}  // namespace MsgString
