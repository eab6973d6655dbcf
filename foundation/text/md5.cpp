#include "foundation/text/md5.h"

#include "platform/cp932.h"
#include "platform/md_string_fix.h"

namespace MD5 {

namespace {
constexpr qsizetype kDigestChars = 32;
}

QString MD5TextGet(const QString& text) {
    // Callers count on 32 characters: blanks when no digest could be made.
    const QByteArray digest = MDStringFix(Cp932::encode(text), text.size());
    return digest.size() == kDigestChars ? QString::fromLatin1(digest) : QString(kDigestChars, QLatin1Char(' '));
}

QString DigestHexOfBytes(QByteArrayView bytes) {
    return QString::fromLatin1(MDStringFix(bytes, bytes.size()));
}

}  // namespace MD5
