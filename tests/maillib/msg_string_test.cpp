#include "maillib/msg_string.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

struct BodyCase {
    const char* name;
    QByteArray body;
    int transferCode;
    int recognised;
    QString text;
};

class MailBodyDecode : public ::testing::TestWithParam<BodyCase> {};

TEST_P(MailBodyDecode, DecodesTransferCharsetAndLineEnds) {
    const BodyCase& c = GetParam();
    QString text;
    EXPECT_EQ(MsgString::MailBodyDecode(text, c.body, c.transferCode), c.recognised);
    EXPECT_EQ(text, c.text);
    QByteArray bytes;
    EXPECT_EQ(MsgString::MailBodyDecode(bytes, c.body, c.transferCode), c.recognised);
    EXPECT_EQ(bytes, Cp932::encode(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MailBodyDecode,
    ::testing::Values(
        BodyCase{"empty_is_readable", "", 64, -1, ""},
        BodyCase{"base64_jis_to_sjis_crlf", "GyRCJCIbKEIKYQ==", 64, -1, QStringLiteral("あ\r\na")},
        BodyCase{"qp_utf8", "=E3=81=82=\r\nb\n", 9, -1, QStringLiteral("あb\r\n")},
        BodyCase{"code0_looks_quoted", "=E3=81=82\n", 0, -1, QStringLiteral("あ\r\n")},
        BodyCase{"code0_plain_ascii", "Hello\nWorld", 0, -1, QStringLiteral("Hello\r\nWorld")},
        BodyCase{"code67_forces_euc_without_qp_check", "=41\xa4\xa2", 67, -1, QStringLiteral("=41あ")},
        BodyCase{"code80_forces_utf8", "\xe3\x81\x82\r", 80, -1, QStringLiteral("あ\r\n")},
        BodyCase{"raw_euc_detected", "\xb4\xc1\xbb\xfa\xa4\xc7\xa4\xb9\n", 0, -1, QStringLiteral("漢字です\r\n")},
        BodyCase{"raw_sjis_kept", "\x8a\xbf\x8e\x9a\n", 0, -1, QStringLiteral("漢字\r\n")},
        BodyCase{"uuencode", "begin 644 a\n#86)C\n`\nend\n", 66, -1, QStringLiteral("abc")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MailBodyDecode, UnknownCharsetGivesTheBytesWithCrLfAndZero) {
    const QByteArray noise("\xff\xfe\xfd\n\xff\xfe", 6);
    QByteArray out;
    EXPECT_EQ(MsgString::MailBodyDecode(out, noise, 0), 0);
    EXPECT_EQ(out, QByteArray("\xff\xfe\xfd\r\n\xff\xfe", 7));
}

TEST(JisTextChg, ConvertsToIso2022Jp) {
    EXPECT_EQ(MsgString::JisTextChgBytes(QStringLiteral("aあ")), QByteArray("a\x1b$B$\"\x1b(B"));
    EXPECT_EQ(MsgString::JisTextChg(QStringLiteral("aあ")), QStringLiteral("a\x1b$B$\"\x1b(B"));
    EXPECT_EQ(MsgString::JisTextChg(QString()), QString());
    EXPECT_TRUE(MsgString::JisTextChgBytes(QString()).isEmpty());
}

TEST(MimeWordEnc, MakesAnEncodedJisWord) {
    EXPECT_EQ(MsgString::MimeWordEnc(QStringLiteral("あ")), QStringLiteral("=?ISO-2022-JP?B?GyRCJCIbKEI=?="));
    EXPECT_EQ(MsgString::MimeWordEncBytes(QStringLiteral("あ")), QByteArray("=?ISO-2022-JP?B?GyRCJCIbKEI=?="));
    EXPECT_EQ(MsgString::MimeWordEnc(QString()), QString());
}

TEST(JisRangeToText, ConvertsTheRange) {
    const QByteArray bytes("xx\x1b$B$\"\x1b(Byy");
    EXPECT_EQ(MsgString::JisRangeToText(bytes, 2, 9), QStringLiteral("あ"));
    EXPECT_EQ(MsgString::JisRangeToText(bytes, 2, -1), QStringLiteral("あyy"));
    EXPECT_EQ(MsgString::JisRangeToText(bytes, 5, 2), QString());
}

struct FieldCase {
    const char* name;
    QString separator;
    QString text;
    int field;
    QString expected;
};

class FieldTextGet : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldTextGet, CutsTheField) {
    const FieldCase& c = GetParam();
    EXPECT_EQ(MsgString::FieldTextGet(c.separator, c.text, c.field), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FieldTextGet,
    ::testing::Values(FieldCase{"first", ",", "a,b,c", 1, "a"},
                      FieldCase{"middle", ",", "a,b,c", 2, "b"},
                      FieldCase{"last", ",", "a,b,c", 3, "c"},
                      FieldCase{"beyond_gives_last", ",", "a,b", 3, "b"},
                      FieldCase{"long_separator", "\t\t", "a\t\tb", 2, "b"},
                      FieldCase{"case_sensitive", "X", "axbXc", 2, "c"},
                      FieldCase{"empty_field", ",", "a,,c", 2, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct QuotedCase {
    const char* name;
    QString text;
    QString expected;
};

class QuotedTextGet : public ::testing::TestWithParam<QuotedCase> {};

TEST_P(QuotedTextGet, TakesTheQuotedText) { EXPECT_EQ(MsgString::QuotedTextGet(GetParam().text), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Table, QuotedTextGet,
    ::testing::Values(QuotedCase{"double_quotes", "x \" User \\ \" <a@b>", "User"},
                      QuotedCase{"apostrophes_after_single_double_quote", "a \"b 'word' c", "word"},
                      QuotedCase{"esc_kept", "\"\x1b$B\"", "\x1b$B"},
                      QuotedCase{"no_pair", "plain \"open", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuoteEscaping, ApostropheStandsForDoubleQuoteInTableFiles) {
    const QString cell = QStringLiteral("say \"hi\"");
    const QString stored = MsgString::DQuoteChg(cell, u'\'');
    EXPECT_EQ(stored, QStringLiteral("say 'hi'"));
    EXPECT_EQ(MsgString::DQuoteRestore(stored, u'\''), cell);
    // An apostrophe that was there before comes back as a double quote.
    EXPECT_EQ(MsgString::DQuoteRestore(MsgString::DQuoteChg(QStringLiteral("it's"), u'\''), u'\''), QStringLiteral("it\"s"));
}

TEST(CharacterOperations, DropAndReplace) {
    EXPECT_EQ(MsgString::QuoteCharDel(QStringLiteral("a\\b\"c")), QStringLiteral("abc"));
    EXPECT_EQ(MsgString::CharPairDel(QStringLiteral("(a)b"), u'(', u')'), QStringLiteral("ab"));
    EXPECT_EQ(MsgString::CharReplace(QStringLiteral("a-b-c"), u'-', u'_'), QStringLiteral("a_b_c"));
}

TEST(NowTextGet, HasTheDateTimeForm) {
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}$"))
                    .match(MsgString::NowTextGet())
                    .hasMatch());
}

}  // namespace
