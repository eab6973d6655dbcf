/*
 * Checks how mail addresses are taken apart, put together, counted and walked in a list, and how
 * wildcard patterns are matched against text. The address functions accept a bare address, a name
 * with angle brackets, or a name in parentheses. Where an address has no domain, a default one can
 * be added, read from a variable that the tests share. Many results and switches are integers used
 * as truth values, with -1 for yes and 0 for no.
 */
#include "foundation/text/mail_address.h"
#include "foundation/tables/pattern_match.h"
#include "foundation/tables/table.h"
#include "foundation/text/wildcard_match.h"

#include <gtest/gtest.h>

namespace {

// Every test starts and ends with no default domain set.
class MailAddressTest : public ::testing::Test {
protected:
    // DefaultDomain outlives a test. A value left behind would change the "user@local" that later
    // tests expect, so a test that sets it should use this fixture, whose cleanup runs even after
    // a failed check.
    void TearDown() override { AllDEF::DefaultDomain.clear(); }
};

struct PartsCase {
    const char* name;
    QString text;
    QString local;
    // Stays empty when the text names no domain, since the test passes -1.
    QString domain;   // without default
    // Passing 0 lets the default domain be added, so "user" becomes "user@local".
    QString address;  // MailAddressGet with the default ("local")
    // Taken without the quotes, parentheses or angle brackets around it.
    QString displayName;
};

// The fixture already derives from the test base class, so only the parameter interface is added.
// TestWithParam would bring in that base a second time.
class AddressParts : public MailAddressTest, public ::testing::WithParamInterface<PartsCase> {};

TEST_P(AddressParts, TakesTheTextApart) {
    const PartsCase& c = GetParam();
    EXPECT_EQ(AllDEF::AddressLocalGet(c.text), c.local);
    EXPECT_EQ(AllDEF::AddressDomainGet(c.text, -1), c.domain);
    EXPECT_EQ(AllDEF::MailAddressGet(c.text, 0), c.address);
    EXPECT_EQ(AllDEF::AddressNameGet(c.text), c.displayName);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AddressParts,
    ::testing::Values(
        PartsCase{"bare", "user@host.jp", "user", "host.jp", "user@host.jp", ""},
        PartsCase{"angle_brackets", "User <user@host>", "user", "host", "user@host", "User"},
        PartsCase{"quoted_name", "\"Yamada, Taro\" <t@x.jp>", "t", "x.jp", "t@x.jp", "Yamada, Taro"},
        PartsCase{"name_in_parentheses", "user@host (User)", "user", "host", "user@host", "User"},
        PartsCase{"japanese_name", QStringLiteral("山田 太郎 <taro@example.jp>"), "taro", "example.jp",
                  "taro@example.jp", QStringLiteral("山田 太郎")},
        PartsCase{"at_sign_in_name_before_angle", "a@b <c@d>", "c", "d", "c@d", "a@b"},
        PartsCase{"punctuated_local", "a.b-c_d@x", "a.b-c_d", "x", "a.b-c_d@x", ""},
        PartsCase{"plus_tag", "Ken <ken+shop@gmail.com>", "ken+shop", "gmail.com", "ken+shop@gmail.com", "Ken"},
        PartsCase{"apostrophe", "pat.o'hara@example.com", "pat.o'hara", "example.com", "pat.o'hara@example.com",
                  ""},
        // Only the double quote quotes a name: apostrophes are its letters.
        PartsCase{"apostrophe_in_name", "Pat O'Hara <pat.o'hara@example.com>", "pat.o'hara", "example.com",
                  "pat.o'hara@example.com", "Pat O'Hara"},
        PartsCase{"apostrophe_in_quoted_name", "\"Pat O'Hara\" <pat.o'hara@example.com>", "pat.o'hara",
                  "example.com", "pat.o'hara@example.com", "Pat O'Hara"},
        PartsCase{"apostrophe_name_in_parentheses", "pat.o'hara@example.com (Pat O'Hara)", "pat.o'hara",
                  "example.com", "pat.o'hara@example.com", "Pat O'Hara"},
        PartsCase{"two_apostrophes_in_name", "D'Arcy O'Neil <d@x.jp>", "d", "x.jp", "d@x.jp", "D'Arcy O'Neil"},
        PartsCase{"name_between_apostrophes", "'Pat Smith' <pat@x.jp>", "pat", "x.jp", "pat@x.jp", "Pat Smith"},
        PartsCase{"ampersand_and_equals", "\"Shop\" <a&b=c@x.jp>", "a&b=c", "x.jp", "a&b=c@x.jp", "Shop"},
        PartsCase{"every_unquoted_mark", "#!$%&'*+/=?^_`{|}~-@x", "#!$%&'*+/=?^_`{|}~-", "x",
                  "#!$%&'*+/=?^_`{|}~-@x", ""},
        PartsCase{"marks_in_the_domain", "u@x+y.jp", "u", "x+y.jp", "u@x+y.jp", ""},
        PartsCase{"delimiters_still_end_it", "b,c;d@x.jp", "d", "x.jp", "d@x.jp", "b,c;"},
        PartsCase{"no_domain_gets_local", "user", "user", "", "user@local", ""},
        PartsCase{"wildcard_keeps_no_domain", "*spam*", "*spam*", "", "*spam*", ""},
        PartsCase{"wildcard_address", "*@host", "*", "host", "*@host", ""},
        PartsCase{"empty", "", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MailAddressTest, DefaultDomainStandsInForLocalOnceSet) {
    EXPECT_EQ(AllDEF::DefaultDomainGet(), QStringLiteral("local"));
    // With -1 the address stays without a domain.
    EXPECT_EQ(AllDEF::MailAddressGet(QStringLiteral("user"), -1), QStringLiteral("user"));
    AllDEF::DefaultDomain = QStringLiteral("example.jp");
    EXPECT_EQ(AllDEF::DefaultDomainGet(), QStringLiteral("example.jp"));
    EXPECT_EQ(AllDEF::MailAddressGet(QStringLiteral("user"), 0), QStringLiteral("user@example.jp"));
}

// The number tests have a struct of the same name; the unnamed namespaces keep the two apart.
struct FormatCase {
    const char* name;
    QString displayName;
    QString address;
    // -1 puts the name in double quotes, 0 writes it bare.
    int quoteFlag;
    QString expected;
};

class MailAddressFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(MailAddressFormat, BuildsTheDisplayForm) {
    const FormatCase& c = GetParam();
    // The qualifier is needed, since the plain name would mean the test class here.
    EXPECT_EQ(AllDEF::MailAddressFormat(c.displayName, c.address, c.quoteFlag), c.expected);
}

// Blanks and a trailing backslash are trimmed from an unquoted name. A name that is empty or equal
// to the address is left out. Without an address the name itself goes into the angle brackets, and
// the quotes go around the whole.
INSTANTIATE_TEST_SUITE_P(
    Table, MailAddressFormat,
    ::testing::Values(FormatCase{"quoted", "User", "user@host", -1, "\"User\" <user@host>"},
                      FormatCase{"unquoted", "User", "user@host", 0, "User <user@host>"},
                      FormatCase{"unquoted_trims_backslash", " User\\ ", "u@h", 0, "User <u@h>"},
                      FormatCase{"empty_name", "", "user@host", -1, "user@host"},
                      FormatCase{"name_equals_address", "user@host", "user@host", -1, "user@host"},
                      FormatCase{"no_address", "User", "", -1, "\"<User>\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MailAddressTest, ListsCountQuotedCommasOnce) {
    EXPECT_EQ(AllDEF::AddressCountGet(QStringLiteral("a@x, \"Yamada, Taro\" <t@x>, c@z"), QStringLiteral(",")), 3);
    // A separator at the end does not start another element, so this is two and not three.
    EXPECT_EQ(AllDEF::AddressCountGet(QStringLiteral("a@x, b@y,"), QStringLiteral(",")), 2);
    EXPECT_EQ(AllDEF::AddressCountGet(QString(), QStringLiteral(",")), 0);
    EXPECT_EQ(AllDEF::AddressCountGet(QStringLiteral("a@x"), QStringLiteral(",")), 1);
}

TEST_F(MailAddressTest, ListWalkTakesGroupsAndDisplayForms) {
    QString element, members;
    // Each call returns the rest of the list, which is the input of the next call, and fills the
    // other two arguments. For a group, the element is its name, and the members keep their colon
    // and semicolon.
    QString rest = AllDEF::AddressListNext(QStringLiteral("Friends: a@x, b@y;, c@z"), element, members,
                                           QStringLiteral(","));
    EXPECT_EQ(element, QStringLiteral("Friends"));
    EXPECT_EQ(members, QStringLiteral(": a@x, b@y;"));
    EXPECT_EQ(rest.trimmed(), QStringLiteral("c@z"));
    rest = AllDEF::AddressListNext(rest, element, members, QStringLiteral(","));
    EXPECT_EQ(element, QStringLiteral("c@z"));
    // The members of the earlier group must be cleared, or this single address would look like a
    // group.
    EXPECT_TRUE(members.isEmpty());
    EXPECT_TRUE(rest.isEmpty());

    rest = AllDEF::AddressListNext(QStringLiteral("\"Yamada, Taro\" <t@x>, (comment) bob,"), element, members,
                                   QStringLiteral(","));
    EXPECT_EQ(element, QStringLiteral("\"Yamada, Taro\" <t@x>"));
    rest = AllDEF::AddressListNext(rest, element, members, QStringLiteral(","));
    // A comment before a bare address becomes its quoted name, and the default domain is filled
    // in.
    EXPECT_EQ(element, QStringLiteral("\"comment\" <bob@local>"));
    EXPECT_TRUE(rest.isEmpty());  // the separator was the list's last character
}

// A To header of a megabyte: the count and the walk must each be linear in
// its length, or this would not end within the test's time.
TEST_F(MailAddressTest, MegabyteListIsCountedAndWalkedWhole) {
    // 524288 elements of two characters each, 1048576 characters in all.
    constexpr int kElements = 1 << 19;
    const QString list = QStringLiteral("a,").repeated(kElements);
    EXPECT_EQ(AllDEF::AddressCountGet(list, QStringLiteral(",")), kElements);
    QString rest = list;
    QString element, members;
    int walked = 0;
    // Gathered in one flag, so a fault gives a single failure and not one for each element.
    bool allAlike = true;
    while (!rest.isEmpty()) {
        // The rest is moved into the call and assigned again by the same statement, so its
        // moved-from state is never read.
        rest = AllDEF::AddressListNext(std::move(rest), element, members, QStringLiteral(","));
        allAlike = allAlike && element == QStringLiteral("a@local") && members.isEmpty();
        ++walked;
    }
    EXPECT_EQ(walked, kElements);
    EXPECT_TRUE(allAlike);
}

TEST_F(MailAddressTest, ColonInsideAQuotedNameIsNoGroup) {
    QString element, members;
    // Only the two outputs matter here, so the returned rest is dropped.
    AllDEF::AddressListNext(QStringLiteral("\"Re: Team\" <t@x>"), element, members, QStringLiteral(","));
    EXPECT_EQ(element, QStringLiteral("\"Re: Team\" <t@x>"));
    EXPECT_TRUE(members.isEmpty());
}

TEST(AddressSmallTexts, FirstLineCharsAndPetRoom) {
    // The line break ends the text that is read, and the name in parentheses is left out.
    EXPECT_EQ(AllDEF::FirstLineAddressGet(QStringLiteral("<a@b> (A)\r\nnext")), QStringLiteral("a@b"));
    // The second argument chooses the rule: -1 is the stricter one for Message-IDs, 0 the one for
    // addresses, which refuses delimiters such as "<" and the at sign.
    EXPECT_EQ(AllDEF::AddressCharChk(u'#', -1), -1);
    EXPECT_EQ(AllDEF::AddressCharChk(u'#', 0), -1);
    EXPECT_EQ(AllDEF::AddressCharChk(u'+', -1), 0);  // not in a Message-ID we make
    EXPECT_EQ(AllDEF::AddressCharChk(u'<', 0), 0);
    EXPECT_EQ(AllDEF::AddressCharChk(u':', 0), -1);
    EXPECT_EQ(AllDEF::AddressCharChk(u'あ', 0), -1);
    EXPECT_EQ(AllDEF::AddressCharChk(u'ｱ', 0), 0);  // half-width kana is a single byte
    EXPECT_EQ(AllDEF::AddressCharChk(u'@', 0), 0);
    EXPECT_EQ(AllDEF::WildCardChk(QStringLiteral("a?")), -1);
    // Brackets alone do not count as a wildcard here, although the pattern matching below
    // understands them.
    EXPECT_EQ(AllDEF::WildCardChk(QStringLiteral("a[b]")), 0);
    EXPECT_EQ(AllDEF::PetRoomNameGet(QStringLiteral("モモ（モモの部屋）")), QStringLiteral("モモ"));
    // Nothing stands before the opening bracket, so the name is empty.
    EXPECT_EQ(AllDEF::PetRoomNameGet(QStringLiteral("（モモ")), QString());
}

struct PatternCase {
    const char* name;
    QString text;
    QString pattern;
    // -1 for a match, 0 for none.
    int expected;
};

class PatternMatchChk : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternMatchChk, MatchesOrContains) {
    EXPECT_EQ(AllDEF::PatternMatchChk(GetParam().text, GetParam().pattern), GetParam().expected);
}

// "#" stands for one digit, so "win#[a-z]" takes "win5x" as 5 and then x. A text that fails as a
// pattern can still match by being contained, without regard to case, as "money" in "FREE Money".
// The empty pattern needs its own rule, because every text contains it.
INSTANTIATE_TEST_SUITE_P(
    Table, PatternMatchChk,
    ::testing::Values(PatternCase{"wildcard", "free money", "*money", -1},
                      PatternCase{"digit_and_list", "win5x", "win#[a-z]", -1},
                      PatternCase{"negated_list", "ab", "a[!b]", 0},
                      PatternCase{"malformed_falls_back_to_containment", "size [a] test", "[a", -1},
                      PatternCase{"containment_ignores_case", "FREE Money", "money", -1},
                      PatternCase{"empty_pattern_matches_empty_only", "x", "", 0},
                      PatternCase{"empty_both", "", "", -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListBoxMatchFind, SearchesEntriesFromTheIndex) {
    Table list;
    list.addColumn(QStringLiteral("entry"));
    // Rows count from zero, and the blank one at 2 is what the empty pattern finds below.
    for (const char* entry : {"hello", "free money", "", "money back"}) list.addRow(QString::fromLatin1(entry));
    EXPECT_EQ(AllDEF::ListBoxMatchFind(list, QStringLiteral("money"), 0, -1), 1);
    // The search includes the start row and goes on downwards: from 2 it passes the blank entry
    // and stops at 3.
    EXPECT_EQ(AllDEF::ListBoxMatchFind(list, QStringLiteral("money"), 2, -1), 3);
    // With 0 as the last argument the pattern has to cover the whole entry: "m?ney" misses "money
    // back", and "m?ney*" finds it.
    EXPECT_EQ(AllDEF::ListBoxMatchFind(list, QStringLiteral("m?ney"), 0, 0), -1);
    EXPECT_EQ(AllDEF::ListBoxMatchFind(list, QStringLiteral("m?ney*"), 0, 0), 3);
    EXPECT_EQ(AllDEF::ListBoxMatchFind(list, QString(), 0, -1), 2);
    EXPECT_EQ(AllDEF::ListBoxMatchFind(list, QStringLiteral("nothing"), 0, -1), -1);
}

// Spam patterns meet mail texts: a pattern of many stars against a long text
// that almost matches must end at once, not after exponential backtracking.
TEST(WildcardMatchCost, ManyStarsAgainstALongTextEnd) {
    const QString text(20000, u'a');
    // Forty stars and a final b that the text lacks. Trying every way to share 20000 letters among
    // the stars would never finish in practice.
    const QString pattern = QStringLiteral("*a").repeated(40) + u'b';
    EXPECT_FALSE(AllDEF::WildcardMatch(text, pattern));
    // The same must hold through the function that falls back to containment, here with ten stars
    // that each need a character.
    EXPECT_EQ(AllDEF::PatternMatchChk(text, QStringLiteral("*?*?*?*?*?*?*?*?*?*?b")), 0);
}

}  // namespace
