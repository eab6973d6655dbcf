#include "platform/jconv/jconv.h"
#include "platform/jconv/jconv_detail.h"

namespace JConv {
using namespace detail;

namespace {

// Rows 0x75-0x7E of EUC-JP are its user-defined area; eucJP-ms gives them to
// CP932's user-defined area, two rows to each lead byte from 0xF0 on. The
// plain arithmetic would put them on 0xEB-0xEF and on IBM kanji.
constexpr unsigned char kFirstUserRow = 0x75;
constexpr unsigned char kFirstUserSjisLead = 0xF0;

void eucPairToSjis(unsigned char j1, unsigned char j2, char* out) {
    if (j1 < kFirstUserRow) {
        jisPairToSjis(j1, j2, out);
        return;
    }
    // The user rows pair up as JIS rows 0x21 and 0x22 do.
    jisPairToSjis(static_cast<unsigned char>(0x21 + (j1 - kFirstUserRow)), j2, out);
    out[0] = static_cast<char>(static_cast<unsigned char>(out[0]) - 0x81 + kFirstUserSjisLead);
}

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
            eucPairToSjis(b & 0x7F, s[i + 1] & 0x7F, o);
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
