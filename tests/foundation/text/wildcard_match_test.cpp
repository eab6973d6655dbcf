/*
 * Checks a pattern match that must cover the whole text and heeds case: * stands for a run of
 * characters, ? for one, # for a digit, and brackets for a set, a range or, after !, their
 * opposite. Two comparisons follow: one takes the pattern on either side, the other looks for a
 * text inside another without regard to case.
 */
#include "foundation/text/wildcard_match.h"

#include <gtest/gtest.h>

namespace {

struct LikeCase {
    const char* text;
    const char* pattern;
    bool match;
};

class WildcardMatchCases : public ::testing::TestWithParam<LikeCase> {};

TEST_P(WildcardMatchCases, MatchesTheWholeText) {
    const LikeCase& c = GetParam();
    EXPECT_EQ(AllDEF::WildcardMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match)
        << c.text << " ~ " << c.pattern;
}

// The rows with "ac" tell the signs apart: * may stand for nothing, ? needs one character.
INSTANTIATE_TEST_SUITE_P(
    Cases, WildcardMatchCases,
    ::testing::Values(LikeCase{"abc", "a*", true}, LikeCase{"abc", "a*c", true}, LikeCase{"ac", "a*c", true},
                      LikeCase{"abd", "a*c", false}, LikeCase{"abc", "a?c", true}, LikeCase{"ac", "a?c", false},
                      LikeCase{"a5", "a#", true}, LikeCase{"ax", "a#", false}, LikeCase{"abd", "a[bc]d", true},
                      LikeCase{"aqd", "a[!bc]d", true}, LikeCase{"abd", "a[!bc]d", false},
                      LikeCase{"m", "[a-z]", true}, LikeCase{"M", "[a-z]", false}, LikeCase{"abc", "ABC", false},
                      LikeCase{"", "*", true}, LikeCase{"x*y", "x*y", true}, LikeCase{"aaab", "*a*b", true}));

TEST(WildCardCompare, EitherSideMayBeThePattern) {
    EXPECT_TRUE(AllDEF::WildCardCompare("A[BC]D", "ABD"));
    EXPECT_TRUE(AllDEF::WildCardCompare("ABC", "A*"));
    EXPECT_TRUE(AllDEF::WildCardCompare("A*", "ABC"));
    // The bracket is never closed; the comparison answers false, and the flag below tells such a
    // pattern from a plain mismatch.
    EXPECT_FALSE(AllDEF::WildCardCompare("[AB", "X"));
    bool malformed = false;
    EXPECT_FALSE(AllDEF::WildcardMatch(u"x", u"[x", &malformed));
    EXPECT_TRUE(malformed);
}

// The first text is sought in the second, but an empty one is not found in "a".
TEST(TextContainChk, EmptyMatchesOnlyEmpty) {
    EXPECT_TRUE(AllDEF::TextContainChk("", ""));
    EXPECT_FALSE(AllDEF::TextContainChk("", "a"));
    EXPECT_TRUE(AllDEF::TextContainChk("Money", "free money now"));
    EXPECT_FALSE(AllDEF::TextContainChk("abc", "abd"));
}

}  // namespace
