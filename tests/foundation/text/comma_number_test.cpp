/*
 * Checks the conversion between 64-bit numbers and their comma-grouped text, in both directions.
 * Writing pads to a fixed width, and reading accepts that padding, so a written number can be read
 * back. The extremes of the type are included because they are where sign handling and digit
 * gathering can overflow.
 */
#include "foundation/text/comma_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
// Its magnitude is one more than kMax, so it can't be negated within 64 bits.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct FormatCase {
    const char* name;
    std::int64_t number;
    const char* text;
};

class CommaNumFormatCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CommaNumFormatCases, WritesTheSizeColumnForm) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(AllDEF::CommaNumFormat(c.number), QString::fromLatin1(c.text));
}

// The text is right-aligned in 13 characters: 1,000 takes five, so eight blanks precede it. Longer
// numbers are written whole, never cut, and zero is left entirely blank. The names become test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, CommaNumFormatCases,
    ::testing::Values(FormatCase{"zero_is_all_blanks", 0, "             "},
                      FormatCase{"one_digit", 7, "            7"},
                      FormatCase{"three_digits_no_separator", 999, "          999"},
                      FormatCase{"first_separator", 1000, "        1,000"},
                      FormatCase{"millions", 1234567, "    1,234,567"},
                      FormatCase{"exactly_thirteen", 9999999999, "9,999,999,999"},
                      FormatCase{"longer_than_thirteen", 10000000000, "10,000,000,000"},
                      FormatCase{"negative", -1234, "       -1,234"},
                      FormatCase{"largest", kMax, "9,223,372,036,854,775,807"},
                      FormatCase{"smallest", kMin, "-9,223,372,036,854,775,808"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadCase {
    const char* name;
    const char* text;
    std::int64_t number;
};

class CommaNumReadCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CommaNumReadCases, ReadsAStoredSize) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(AllDEF::CommaNumRead(QString::fromLatin1(c.text)), c.number);
}

// Leading blanks and commas anywhere are skipped, and reading stops at the first other character,
// so "12 KB" gives 12. A sign must touch its digits. Values beyond the range stick at the nearest
// limit instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(
    Table, CommaNumReadCases,
    ::testing::Values(ReadCase{"empty", "", 0}, ReadCase{"blanks_only", "             ", 0},
                      ReadCase{"plain_digits", "1234", 1234}, ReadCase{"formatted", "    1,234,567", 1234567},
                      ReadCase{"separators_anywhere", "1,2,3", 123}, ReadCase{"signs", "-1,234", -1234},
                      ReadCase{"plus_sign", "+5", 5}, ReadCase{"stops_at_other_text", "12 KB", 12},
                      ReadCase{"no_digits", "abc", 0}, ReadCase{"blank_after_sign_stops", "- 5", 0},
                      ReadCase{"largest", "9,223,372,036,854,775,807", kMax},
                      ReadCase{"smallest", "-9,223,372,036,854,775,808", kMin},
                      ReadCase{"too_large_saturates", "99999999999999999999", kMax},
                      ReadCase{"too_large_by_one", "9223372036854775808", kMax},
                      ReadCase{"too_small_saturates", "-99999999999999999999", kMin}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommaNumber, EveryFormattedNumberReadsBack) {
    // The list needs one element type, so each literal is spelled as a 64-bit integer to match
    // kMax and kMin.
    for (std::int64_t n : {std::int64_t{1}, std::int64_t{12}, std::int64_t{1000}, std::int64_t{999999},
                           std::int64_t{1000001}, std::int64_t{-42}, std::int64_t{123456789012345}, kMax, kMin})
        EXPECT_EQ(AllDEF::CommaNumRead(AllDEF::CommaNumFormat(n)), n) << n;
}

}  // namespace
