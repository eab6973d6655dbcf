// How a text part of an outgoing mail is carried. SMTP takes lines of at
// most 998 octets, and a provider refuses a mail with a longer one: a part
// that holds one (a forwarded page minified into a single line, a long
// paragraph) goes as quoted-printable, which keeps every line short and
// decodes to the very bytes written. Any other part goes as 7bit, its bytes
// as they stand.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace OutgoingMail {

// The longest line SMTP carries, its CR LF not counted.
inline constexpr qsizetype kMaxLineOctets = 998;

struct PartCoding {
    QString transferLine;  // the part's "Content-Transfer-Encoding:" line
    QByteArray body;       // the part's body as it goes into the mail
};

// True when a line of the bytes (up to a LF, a CR before it not counted)
// is longer than kMaxLineOctets.
bool HasLongLine(QByteArrayView bytes);

// The coding of a text part whose body is bytes (CR LF lines).
PartCoding TextPartCoding(const QByteArray& bytes);

}  // namespace OutgoingMail
