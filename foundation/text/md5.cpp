/*
 * Both digests go through MDStringFix and differ in the length they hand it: the character count
 * for text, the full byte count for raw bytes.
 */
#include "foundation/text/md5.h"

#include "platform/cp932.h"
#include "platform/md_string_fix.h"

namespace MD5 {

namespace {
constexpr qsizetype kDigestChars = 32;
}

// Two double-byte characters encode to four bytes, but the length passed is 2, so texts differing
// only after that cut share a digest.
QString MD5TextGet(const QString& text) {
    // Callers count on 32 characters: blanks when no digest could be made.
    const QByteArray digest = MDStringFix(Cp932::encode(text), text.size());
    return digest.size() == kDigestChars ? QString::fromLatin1(digest) : QString(kDigestChars, QLatin1Char(' '));
}

QString DigestHexOfBytes(QByteArrayView bytes) {
    return QString::fromLatin1(MDStringFix(bytes, bytes.size()));
}

bool IsDigestHex(const QString& text) {
    if (text.size() != kDigestChars) return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F'))) return false;
    }
    return true;
}

}  // namespace MD5
