#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace {

struct Cp932Case {
    const char* name;
    QString text;
    QByteArray bytes;
};

class Cp932RoundTrip : public ::testing::TestWithParam<Cp932Case> {};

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
    EXPECT_EQ(text, QStringLiteral("A\uFFFD\nB\uFFFD"));
}

}  // namespace
