/*
 * Scans a text body line by line for one too long for SMTP and picks the transfer coding from the
 * result.
 */
#include "composer/writer/part_coding.h"

#include "composer/writer/writer_texts.h"
#include "platform/jconv/jconv.h"

namespace OutgoingMail {

bool HasLongLine(QByteArrayView bytes) {
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        qsizetype length = end - start;
        if (end < bytes.size() && length > 0 && bytes[end - 1] == '\r') --length;
        // A line of 1000 bytes with its CR LF counts as 998 and passes; one byte more recodes the
        // whole part.
        if (length > kMaxLineOctets) return true;
        start = end + 1;
    }
    return false;
}

PartCoding TextPartCoding(const QByteArray& bytes) {
    if (!HasLongLine(bytes)) return {WriterTexts::k7Bit, bytes};
    return {WriterTexts::kQuotedPrintable, JConv::CharToQuoted(bytes)};
}

}  // namespace OutgoingMail
