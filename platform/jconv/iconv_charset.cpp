/*
 * Converts text of a named charset to Shift-JIS by way of UTF-8, which is gathered in full first,
 * so out is untouched when iconv does not know the charset.
 */
#include "platform/jconv/jconv.h"
#include "platform/jconv/jconv_detail.h"

#include <iconv.h>

#include <cerrno>

namespace JConv::detail {

bool convertByIconv(const QByteArray& charset, QByteArrayView bytes, QByteArray& out) {
    iconv_t cd = iconv_open("UTF-8", charset.constData());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    QByteArray utf8;
    utf8.reserve(bytes.size() * 2 + 16);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char buffer[4096];
    for (;;) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t r = iconv(cd, inLeft > 0 ? &in : nullptr, &inLeft, &dst, &dstLeft);
        utf8.append(buffer, dst - buffer);
        if (r != static_cast<size_t>(-1)) {
            if (inLeft == 0) break;
            continue;
        }
        // The buffer is full, not the input bad: in and inLeft already stand past what was
        // converted.
        if (errno == E2BIG) continue;
        // A byte the charset does not define: one "?" and go on after it.
        utf8.append('?');
        // A character cut off at the end of the input (EINVAL) comes here too.
        ++in;
        --inLeft;
        if (inLeft == 0) break;
    }
    iconv_close(cd);
    out.append(UTF8ToSjis(utf8));
    return true;
}

}  // namespace JConv::detail
