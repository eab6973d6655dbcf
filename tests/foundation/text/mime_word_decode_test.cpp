/*
 * Checks the decoding of mail header text, both encoded words and raw ISO-2022-JP sequences, which
 * may stand side by side in one header. One function gives the result as text, the other as
 * Shift-JIS bytes.
 */
#include "foundation/text/mime_word_decode.h"

#include <gtest/gtest.h>

namespace {

struct WordCase {
    const char* name;
    QString header;
    QString text;
};

class MimeWordDecode : public ::testing::TestWithParam<WordCase> {};

TEST_P(MimeWordDecode, GivesShiftJisText) {
    // The qualifier is needed, as the test class has the function's name.
    EXPECT_EQ(BaseModule::MimeWordDecode(GetParam().header), GetParam().text);
}

// In the raw rows ESC $ B switches to two-byte characters, the next two bytes are あ, and ESC ( B
// switches back.
INSTANTIATE_TEST_SUITE_P(
    Table, MimeWordDecode,
    ::testing::Values(
        WordCase{"empty", QString(), QString()},
        WordCase{"encoded_jis_word", QStringLiteral("=?ISO-2022-JP?B?GyRCJCIbKEI=?= x"), QStringLiteral("あ x")},
        WordCase{"raw_jis_in_header", QStringLiteral("\x1b$B$\"\x1b(B"), QStringLiteral("あ")},
        WordCase{"raw_jis_beside_an_encoded_word", QStringLiteral("\x1b$B$\"\x1b(B =?utf-8?B?44GE?="), QStringLiteral("あ い")},
        WordCase{"plain", QStringLiteral("Hello"), QStringLiteral("Hello")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MimeWordDecodeBytes, GivesTheShiftJisBytes) {
    // One character gives two bytes.
    EXPECT_EQ(BaseModule::MimeWordDecodeBytes(QStringLiteral("=?utf-8?B?44GC?=")), QByteArray("\x82\xa0"));
    EXPECT_TRUE(BaseModule::MimeWordDecodeBytes(QString()).isEmpty());
}

}  // namespace
