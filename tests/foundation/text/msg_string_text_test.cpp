/*
 * Checks the MsgString text helpers: cutting one field out of a separated text, taking quoted
 * text, swapping and dropping characters, and writing the present time. The first two are table
 * driven: a row is a named struct, one parameterised test runs for it, and its name shows up in
 * the test's name. The last test puts a fake clock in place before it asks for the time, so it can
 * expect an exact text; the test before it runs without one and checks the form alone.
 */
#include "foundation/text/msg_string_text.h"
#include "tests/support/fake_clock.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

struct FieldCase {
    // Becomes part of the test name, where GoogleTest takes letters, digits and underscores, and
    // must be unique in its table.
    const char* name;
    QString separator;
    QString text;
    // Counts from 1; a number past the end gives the last field, so "a,b" with 3 gives "b".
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

TEST(NowTextGet, ReadsTheStationClock) {
    // Month, day, minute and second have one digit each, so the expected text also proves the
    // padding with zeros.
    kivotest::FakeClock clock(QDateTime(QDate(2026, 1, 2), QTime(23, 1, 5)));
    EXPECT_EQ(MsgString::NowTextGet(), QStringLiteral("2026/01/02 23:01:05"));
    // A full day: the date moves on while the time of day stays.
    clock.advanceSeconds(86400);
    EXPECT_EQ(MsgString::NowTextGet(), QStringLiteral("2026/01/03 23:01:05"));
}

}  // namespace
