// Cutting and trimming of texts: lines, NUL-separated lists, quoted fields.
// Positions are 1-based.
#pragma once

#include <QString>

namespace BaseModule {

// head = the text before the first NUL, one trailing "." removed; returns the
// text after that NUL (empty when there is none).
QString NullCharSplit(const QString& text, QString& head);

// The text before the first NUL (all of it when there is none).
QString NullCharCut(const QString& text);

// 0 (false) for a character that TrimChars removes: its code-page byte equals
// code, or is a control character or blank other than ESC. -1 otherwise;
// double-byte characters are never removed.
int TrimCharChk(QChar character, int code);

// The text without the leading and trailing characters TrimCharChk refuses.
QString TrimChars(const QString& text, int code);

// One field of a separated list with quoted stretches, starting at start.
// separatorPos = the position of the separator that ends the field (one
// inside a quoted stretch does not), 0 when the field runs to the end. With
// innerFlag set only separatorPos is given.
QString QuotedFieldGet(const QString& text, int start, int& separatorPos, const QString& separator,
                       const QString& openQuote, const QString& closeQuote, bool innerFlag = false);

}  // namespace BaseModule
