#include "platform/jconv/jconv.h"
#include "platform/jconv/jconv_detail.h"

namespace JConv {
using namespace detail;

namespace {

bool isEucByte(unsigned char b) { return b >= 0xA1 && b <= 0xFE; }

}  // namespace

QByteArray EucToSjis(QByteArrayView src) {
    QByteArray out(src.size(), Qt::Uninitialized);
    char* o = out.data();
    const auto* s = reinterpret_cast<const unsigned char*>(src.data());
    const qsizetype n = src.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            *o++ = static_cast<char>(b);
            ++i;
        } else if (isEucByte(b) && i + 1 < n && isEucByte(s[i + 1])) {
            jisPairToSjis(b & 0x7F, s[i + 1] & 0x7F, o);
            o += 2;
            i += 2;
        } else if (b == 0x8E && i + 1 < n && isHalfwidthKana(s[i + 1])) {
            *o++ = static_cast<char>(s[i + 1]);
            i += 2;
        } else if (b == 0x8F && i + 2 < n && isEucByte(s[i + 1]) && isEucByte(s[i + 2])) {
            // JIS X 0212 and the IBM rows of eucJP-ms: rare, so iconv may take them.
            QByteArray sjis;
            if (!convertByIconv("EUC-JP-MS", src.sliced(i, 3), sjis) || sjis.isEmpty()) sjis = "?";
            const qsizetype written = o - out.data();
            out.truncate(written);
            out.append(sjis);
            out.resize(written + sjis.size() + (n - i - 3));
            o = out.data() + written + sjis.size();
            i += 3;
        } else {
            *o++ = '?';
            ++i;
        }
    }
    out.truncate(o - out.data());
    return out;
}

}  // namespace JConv
