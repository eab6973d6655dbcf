/*
 * Finds texts in raw mail bytes and cuts ranges out of them, comparing in CP932. MailHeaderCut
 * uses BytesInStr to find the doubled separator, decodes the header before it and returns where
 * the body starts.
 */
#include "foundation/text/base_mail_bytes.h"

#include "platform/cp932.h"

namespace BaseModule {

CharCodeRecord CharCodeTable;

void CharCodeTableSet() {
    CharCodeTable = CharCodeRecord{'$', '@', '=', '?', '(', 'B', 'I', 'J', 13 * 256 + 10,
                                   'A', 'Z', 'a', 'z', '0', '9', '+', '/'};
}

qsizetype BytesInStr(const QByteArray& bytes, const QString& text, qsizetype start, int endMode) {
    const QByteArray needle = Cp932::encode(text);
    const qsizetype at = bytes.indexOf(needle, qMax(start, qsizetype(1)) - 1);
    if (at < 0) return -1;
    return endMode == 1 ? at + needle.size() : at;
}

void BytesSlice(QByteArray& out, const QByteArray& bytes, qsizetype start, qsizetype end) {
    // For an empty array this gives -1 again, which lies below the raised start, so the result is
    // empty.
    if (end == -1) end = bytes.size() - 1;
    start = qMax(start, qsizetype(0));
    end = qMin(end, bytes.size() - 1);
    out = end < start ? QByteArray() : bytes.mid(start, end - start + 1);
}

qsizetype MailHeaderCut(QString& header, const QByteArray& bytes, const QString& separator, qsizetype start) {
    header.clear();
    if (separator.isEmpty()) return -1;
    const qsizetype pos = BytesInStr(bytes, separator + separator, start, 0);
    if (pos > 0) {
        qsizetype first = qMax(start, qsizetype(0));
        while (first < bytes.size() && static_cast<unsigned char>(bytes.at(first)) <= 32) ++first;
        // With CR LF, "A", CR LF, CR LF, "B" has pos 1: the header is bytes 0 to 2 and the body
        // starts at 5. A blank header puts first beyond pos, where the length would be negative.
        if (first <= pos) header = Cp932::decode(QByteArrayView(bytes).sliced(first, pos + 2 - first));
    }
    return pos == -1 ? -1 : pos + 2 * Cp932::encode(separator).size();
}

}  // namespace BaseModule
