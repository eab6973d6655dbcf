/*
 * Checks the conversion between Qt strings and CP932 bytes in both directions, including input
 * that has no counterpart on the other side. Fixed examples pin exact bytes, and the encoded size
 * is held against what the encoder really gives. The decoder is then compared with iconv over
 * single bytes, byte pairs and random runs, where ConverterDecode adds the replacement rule that
 * iconv leaves to its caller.
 */
#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <iconv.h>

namespace {

struct Cp932Case {
    const char* name;
    QString text;
    QByteArray bytes;
};

class Cp932RoundTrip : public ::testing::TestWithParam<Cp932Case> {};

// One row serves both directions, so it may hold only text that comes back unchanged.
TEST_P(Cp932RoundTrip, EncodesAndDecodes) {
    const Cp932Case& c = GetParam();
    EXPECT_EQ(Cp932::encode(c.text), c.bytes);
    EXPECT_EQ(Cp932::decode(c.bytes), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cp932RoundTrip,
    ::testing::Values(
        Cp932Case{"ascii_backslash_tilde", QStringLiteral("a\\b~c"), QByteArray("a\\b~c")},
        Cp932Case{"kanji", QStringLiteral("受信"), QByteArray("\x8e\xf3\x90\x4d")},
        Cp932Case{"halfwidth_kana", QStringLiteral("ﾊﾟｽﾜｰﾄﾞ"), QByteArray("\xca\xdf\xbd\xdc\xb0\xc4\xde")},
        Cp932Case{"nec_row13", QStringLiteral("①Ⅰ№"), QByteArray("\x87\x40\x87\x54\x87\x82")},
        Cp932Case{"fullwidth_tilde", QStringLiteral("～"), QByteArray("\x81\x60")},
        Cp932Case{"empty", QString(), QByteArray()}),
    [](const auto& info) { return std::string(info.param.name); });

// Surrogates are where a count can go wrong: 😀 is two UTF-16 units but one question mark, so a😀c
// has size 3. The lone 0xD800 is half a pair.
TEST(Cp932, EncodedSizeIsTheSizeOfTheEncoding) {
    const QString texts[] = {QString(),
                             QStringLiteral("plain ascii"),
                             QStringLiteral("ユーザー001"),
                             QStringLiteral("ﾊﾟｽﾜｰﾄﾞ and 受信"),
                             QStringLiteral("\u301C\u2212\u00A2"),
                             QStringLiteral("a\u00e9b"),
                             QStringLiteral("a😀c"),
                             QString(QChar(0xD800)) + QStringLiteral("x"),
                             QStringLiteral("①Ⅰ№～")};
    for (const QString& text : texts) EXPECT_EQ(Cp932::encodedSize(text), Cp932::encode(text).size()) << qPrintable(text);
}

// Encoding only: 0x81 0x60 decodes to the fullwidth tilde of the table above, so U+301C would not
// survive a round trip.
TEST(Cp932, JisStyleCodePointsMapToTheirCp932Glyphs) {
    EXPECT_EQ(Cp932::encode(QStringLiteral("\u301C\u2212")), QByteArray("\x81\x60\x81\x7c"));
}

TEST(Cp932, UnmappableCharacterBecomesQuestionMark) {
    EXPECT_EQ(Cp932::encode(QStringLiteral("a\u00e9b😀c")), QByteArray("a?b?c"));
    EXPECT_FALSE(Cp932::canEncode(QStringLiteral("\u00e9")));
    EXPECT_TRUE(Cp932::canEncode(QStringLiteral("受信①")));
}

TEST(Cp932, BrokenBytesDecodeToReplacementAndKeepTheRest) {
    // 0x81 lead byte followed by a byte that is no trail byte, then a lone lead at the end.
    const QString text = Cp932::decode(QByteArray("A\x81\x0a" "B\x8e", 5));
    // Byte by byte: A; 0x81 cannot pair with 0x0A and is replaced alone, so the newline survives;
    // B; 0x8E has nothing after it and is replaced.
    EXPECT_EQ(text, QStringLiteral("A\uFFFD\nB\uFFFD"));
}

// Qt's own converter, one U+FFFD per byte it cannot decode: what the
// decoder has to give for any bytes at all.
QString ConverterDecode(const QByteArray& bytes) {
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    QString out;
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char16_t units[64];
        char* dst = reinterpret_cast<char*>(units);
        size_t dstLeft = sizeof units;
        const size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        // Output made before a stop is kept first, so that a replacement lands after it. Ten units
        // leave dstLeft at 108, and (128 - 108) / 2 = 10.
        out.append(reinterpret_cast<const QChar*>(units), qsizetype((sizeof units - dstLeft) / 2));
        // Success leaves inLeft at 0 and ends the loop; a full buffer only needs another turn with
        // an empty one.
        if (r != size_t(-1) || errno == E2BIG) continue;
        out.append(QChar(0xFFFD));
        // Skipping a single byte lets the byte after a bad lead be tried afresh.
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

TEST(Cp932, DecodesEveryByteAndBytePairAsTheSystemConverterDoes) {
    for (int first = 0; first < 256; ++first) {
        const QByteArray one(1, char(first));
        ASSERT_EQ(Cp932::decode(one), ConverterDecode(one)) << first;
        for (int second = 0; second < 256; ++second) {
            // A pair between text, so that a lead byte's reach shows.
            const QByteArray bytes = QByteArray("a") + char(first) + char(second) + "\x82";
            ASSERT_EQ(Cp932::decode(bytes), ConverterDecode(bytes)) << first << ' ' << second;
        }
    }
    // The fixed seed gives the same inputs on each run, so a failure can be repeated.
    QRandomGenerator random(932);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes(int(random.bounded(1, 64)), Qt::Uninitialized);
        // The upper bound is exclusive: bytes run from 0x40 to 0xFF, rich in lead and trail bytes,
        // so one wrong pairing shifts what follows.
        for (char& b : bytes) b = char(random.bounded(0x40, 0x100));
        ASSERT_EQ(Cp932::decode(bytes), ConverterDecode(bytes)) << bytes.toHex().constData();
    }
}

}  // namespace

