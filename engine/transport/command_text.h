// Small text helpers of the dialogues.
#pragma once

#include <QByteArray>

namespace CommandText {

// The line end of a dialogue, from the peer's first line: CR LF when the line
// holds CR LF, LF CR when it holds LF CR, else LF.
QByteArray LineEndOf(const QByteArray& firstLine);

// The line up to its first CR or LF.
QByteArray CutAtLineEnd(const QByteArray& line);

// The verb (up to the first blank) and the rest after that blank.
struct VerbAndRest {
    QByteArray verb;
    QByteArray rest;
};
VerbAndRest SplitVerb(const QByteArray& command);

// The words of a command separated by blanks (runs of blanks count as one).
QList<QByteArray> Words(const QByteArray& command);

// The text after the first "<" up to the next ">"; empty when there is none.
QByteArray AddressIn(const QByteArray& text);

// The leading decimal digits of a word (0 when none), held below 2^31.
qint64 LeadingNumber(const QByteArray& word);

// Whether `command` begins with `verb`, case ignored.
bool HasVerb(const QByteArray& command, const char* verb);

}  // namespace CommandText
