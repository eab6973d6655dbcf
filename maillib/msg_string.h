// Text conversions that every program shares: Shift-JIS text to JIS for mail,
// encoded words for headers, the decoding of one body part into Shift-JIS,
// and small text operations (among them the quote escaping of table files).
//
// Where the system passes an asText flag, the text result (-1) is the plain
// name and the byte result carries the suffix "Bytes"; MailBodyDecode chooses
// by the type of its out argument. Text is read from bytes as Shift-JIS.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>

namespace MsgString {

// The text in ISO-2022-JP.
QString JisTextChg(const QString& text);
QByteArray JisTextChgBytes(const QString& text);

// The text in ISO-2022-JP, made one MIME encoded word.
QString MimeWordEnc(const QString& text);
QByteArray MimeWordEncBytes(const QString& text);

// Decodes a body part by its transfer code (0, 9, 64, 65, 66, 67, 80), then
// its charset into Shift-JIS, then makes its line ends CR LF. -1 when the
// charset was recognised, 0 otherwise; the decoded body goes to out in both
// cases. An empty body gives an empty out and -1.
int MailBodyDecode(QString& out, QByteArrayView body, int transferCode);
int MailBodyDecode(QByteArray& out, QByteArrayView body, int transferCode);

// Bytes first..last (0-based; last -1 = to the end) read as JIS.
QString JisRangeToText(QByteArrayView bytes, qsizetype first, qsizetype last);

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
