// The small text operations of MsgString that tables, list files and address
// parsing share: fields, quoted stretches, the quote escaping of table and
// list files, character removal and replacement, the time stamp.
#pragma once

#include <QChar>
#include <QString>

namespace MsgString {

// The field-th (from 1) stretch between separators; beyond the last separator
// the last field.
QString FieldTextGet(const QString& separator, const QString& text, int field);

// The text inside the first pair of double quotes, else of apostrophes,
// trimmed of blanks, controls (ESC kept) and backslashes; "" without a pair.
QString QuotedTextGet(const QString& text);

QString DQuoteChg(const QString& text, QChar replacement);
QString DQuoteRestore(const QString& text, QChar replacement);
QString QuoteCharDel(const QString& text);
QString CharPairDel(const QString& text, QChar first, QChar second);
QString CharReplace(const QString& text, QChar character, QChar replacement);

// Now as "yyyy/mm/dd hh:mm:ss", local time.
QString NowTextGet();

}  // namespace MsgString
