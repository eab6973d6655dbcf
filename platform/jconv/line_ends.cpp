/*
 * Turns lone CR, lone LF and CR LF into CR LF in two passes, one to measure and one to write. Both
 * must agree on what a line end is, since the buffer is allocated to the measured length exactly.
 */
#include "platform/jconv/jconv.h"

namespace JConv {

qsizetype ConvCRLFLength(QByteArrayView src) {
    qsizetype length = src.size();
    // "a\nb\r" has two lone ends, so 4 becomes 6.
    for (qsizetype i = 0; i < src.size(); ++i) {
        if (src[i] == '\r' && (i + 1 >= src.size() || src[i + 1] != '\n')) ++length;
        else if (src[i] == '\n' && (i == 0 || src[i - 1] != '\r')) ++length;
    }
    return length;
}

QByteArray ConvCRLF(QByteArrayView src) {
    const qsizetype length = ConvCRLFLength(src);
    // Every line end is CR LF already: the bytes as they are.
    if (length == src.size()) return src.toByteArray();
    QByteArray out(length, Qt::Uninitialized);
    char* o = out.data();
    for (qsizetype i = 0; i < src.size(); ++i) {
        const char c = src[i];
        if (c == '\r') {
            *o++ = '\r';
            *o++ = '\n';
            if (i + 1 < src.size() && src[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            *o++ = '\r';
            *o++ = '\n';
        } else {
            *o++ = c;
        }
    }
    return out;
}

}  // namespace JConv
