#include "foundation/text/md5.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

namespace {

QString md5Of(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

TEST(MD5, TextDigestCoversOneByteACharacter) {
    struct Case {
        const char* name;
        QString text;
        QByteArray digested;
    } cases[] = {
        {"ascii", QStringLiteral("abc"), QByteArray("abc")},
        {"empty", QString(), QByteArray()},
        // Three double-byte characters: only their first three CP932 bytes.
        {"double-byte", QStringLiteral("受信箱"), QByteArray("\x8e\xf3\x90", 3)},
        {"mixed", QStringLiteral("aあb"), QByteArray("a\x82\xa0", 3)},
        // Half-width kana are one byte each: the whole text.
        {"half-width kana", QStringLiteral("ｱｲ"), QByteArray("\xb1\xb2", 2)},
        // A character outside CP932 becomes one "?" for two units: no more bytes than there are.
        {"outside cp932", QStringLiteral("a\U0001F600"), QByteArray("a?")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MD5::MD5TextGet(c.text), md5Of(c.digested));
    }
    EXPECT_EQ(MD5::MD5TextGet(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
}

TEST(MD5, BytesDigestCoversEveryByte) {
    const QByteArray challenge("<1896.697170952@dbc.mtview.ca.us>tanstaaf");
    EXPECT_EQ(MD5::DigestHexOfBytes(challenge), QStringLiteral("c4c9334bac560ecc979e58001b3e22fb"));
    const QByteArray sjis("\x8e\xf3\x90\x4d", 4);
    EXPECT_EQ(MD5::DigestHexOfBytes(sjis), md5Of(sjis));
}

}  // namespace
