// Byte searches in raw mail data and the cut between header and body.
// Offsets in byte arrays are 0-based; texts go to bytes as CP932.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace BaseModule {

// Character codes read by the byte scanners of the mail library: the letters
// of the JIS escapes, the start of an encoded word, CR LF as one value and
// the bounds of the base64 alphabet.
struct CharCodeRecord {
    int16_t dollar = 0;     // "$"
    int16_t at = 0;         // "@"
    int16_t equal = 0;      // "="
    int16_t question = 0;   // "?"
    int16_t openParen = 0;  // "("
    int16_t letterB = 0;    // "B"
    int16_t letterI = 0;    // "I"
    int16_t letterJ = 0;    // "J"
    int16_t crLf = 0;       // CR * 256 + LF
    int16_t upperA = 0;     // "A"
    int16_t upperZ = 0;     // "Z"
    int16_t lowerA = 0;     // "a"
    int16_t lowerZ = 0;     // "z"
    int16_t digit0 = 0;     // "0"
    int16_t digit9 = 0;     // "9"
    int16_t plus = 0;       // "+"
    int16_t slash = 0;      // "/"
};

// Filled once by CharCodeTableSet at start-up, then only read.
extern CharCodeRecord CharCodeTable;
void CharCodeTableSet();

// 0-based offset of the text's bytes in bytes, searched from the 1-based byte
// position start (below 1 counts as 1); with endMode 1 the offset just after
// the match. -1 when absent.
qsizetype BytesInStr(const QByteArray& bytes, const QString& text, qsizetype start, int endMode = 0);

// out = bytes[start .. end] (end -1: the last byte); empty when end < start.
// A range reaching outside the array is cut to it.
void BytesSlice(QByteArray& out, const QByteArray& bytes, qsizetype start, qsizetype end);

// Finds the blank line (separator twice) that ends the header starting at
// start. header = the header's text from its first byte above 32 up to and
// including the separator that ends its last line; empty when the header is
// blank. Returns the offset of the body's first byte, -1 without blank line.
qsizetype MailHeaderCut(QString& header, const QByteArray& bytes, const QString& separator,
                        qsizetype start = 0);

}  // namespace BaseModule
