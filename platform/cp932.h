// Shift-JIS at the boundary: every table file, list file and channel line is
// CP932 (Microsoft's Shift-JIS, where 0x5C is "\" and 0x7E is "~").
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace Cp932 {

// Decodes CP932 bytes. A byte sequence that CP932 does not define becomes
// U+FFFD, one per undecodable byte, so nothing after it is lost.
QString decode(QByteArrayView bytes);

// Encodes text as CP932. The JIS-style code points that other systems use for
// the same glyphs (U+301C wave dash, U+2016, U+2212, U+00A2, U+00A3, U+00AC,
// U+2014) map to their CP932 bytes; any other character without a CP932 form
// becomes "?" (0x3F): the file stays CP932 and the rest of the text readable.
QByteArray encode(QStringView text);
// The same into out, which has room for 2 * text.size() bytes (no character
// takes more); the number of bytes written.
qsizetype encodeInto(QStringView text, char* out);

// The size of encode(text) without making it: a column padded to a width in
// bytes is measured for every line of a long list.
qsizetype encodedSize(QStringView text);

// True when every character of the text has a CP932 form.
bool canEncode(QStringView text);

}  // namespace Cp932
