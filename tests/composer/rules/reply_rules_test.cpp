/*
 * Checks the rules that make a reply or forward out of a received mail: the subject with its
 * counted prefixes, the recipients and the sender, plus the subject of a memo. The rules work on
 * their arguments alone, so tables of inputs and expected results cover them. ReplyRecipientsOf
 * also asks the caller's lookups which addresses belong to the station; lambdas answer for the
 * account table here.
 */
#include "composer/rules/reply_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace ReplyRules;
using namespace Qt::StringLiterals;

TEST(ReplyRules, SubjectPrefixesAreFoldedAndCounted) {
    struct Case {
        const char16_t* subject;
        const char16_t* word;
        int add;
        const char16_t* expected;
    };
    // Prefixes of the given word are counted, a bracketed number counting as that many, then taken
    // out and replaced by one at the front with the sum plus add. Re: Re: x gives 1 + 1 + 1 = 3,
    // and the space behind each removed prefix stays, hence two before x. A sum of 0 adds no
    // prefix, and an empty word changes nothing. Sums stop at 2147483647 instead of overflowing.
    const Case cases[] = {
        {u"Re: Re: x", u"RE", 1, u"RE[3]:  x"},
        {u"RE[2]: x", u"RE", 1, u"RE[3]: x"},
        {u"hello", u"RE", 1, u"RE[1]:hello"},
        {u"FW: x", u"RE", 1, u"RE[1]:FW: x"},
        {u"RE[1]:FW: x", u"FW", 0, u"FW[1]:RE[1]: x"},
        {u"hello", u"RE", 0, u"hello"},
        {u"Re:x", u"RE", 1, u"RE[2]:x"},
        {u"Re(2): x", u"RE", 1, u"RE[3]: x"},
        {u"re [2] : x", u"RE", 1, u"RE[3]: x"},
        {u"  Re: x", u"RE", 1, u"RE[2]:   x"},
        {u"Fwd: x", u"FW", 1, u"FW[2]: x"},
        {u"Fwd: x", u"RE", 1, u"RE[1]:Fwd: x"},
        {u"Re: Fw: Re: x", u"RE", 1, u"RE[3]: Fw:  x"},
        {u"Re[99999]: x", u"RE", 1, u"RE[100000]: x"},
        {u"Re[2147483647]: x", u"RE", 1, u"RE[2147483647]: x"},
        {u"Re[99999999999999999999]: x", u"RE", 1, u"RE[2147483647]: x"},
        {u"Re: 件名", u"RE", 1, u"RE[2]: 件名"},
        {u"x", u"", 1, u"x"},
        // Only a prefix counts: the letters inside a word, or a prefix word
        // after the subject's own text, are text.
        {u"FREE: x", u"RE", 1, u"RE[1]:FREE: x"},
        {u"Presentation slides", u"RE", 1, u"RE[1]:Presentation slides"},
        {u"more free time", u"RE", 1, u"RE[1]:more free time"},
        {u"Fwd: more free time", u"RE", 1, u"RE[1]:Fwd: more free time"},
        {u"Report: done", u"RE", 1, u"RE[1]:Report: done"},
        {u"Rex (2)", u"RE", 1, u"RE[1]:Rex (2)"},
        {u"Re", u"RE", 1, u"RE[1]:Re"},
        {u"Meeting Re: x", u"RE", 1, u"RE[1]:Meeting Re: x"},
        {u"Fwd: Software", u"FW", 0, u"FW[1]: Software"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SubjectPrefixSet(QString::fromUtf16(c.subject), QString::fromUtf16(c.word), c.add),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.subject).toStdString() << " with " << QString::fromUtf16(c.word).toStdString();
    }
}

TEST(ReplyRules, FirstNumberIsTheFirstRunOfDigits) {
    // Later runs are ignored (a3b45 gives 3), a full-width digit counts, no digits give 0, and a
    // number too large for 32 bits becomes 2147483647.
    const std::pair<const char16_t*, qint64> cases[] = {
        {u"", 0},          {u"RE", 0},          {u"[2]", 2},        {u"RE[12]", 12},
        {u"a3b45", 3},     {u"007", 7},         {u"0", 0},          {u"２", 2},
        {u"99999999999999999999", 2147483647},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(FirstNumberGet(QString::fromUtf16(text)), value) << QString::fromUtf16(text).toStdString();
}

// 1 makes a reply, 2 a forward, and 0 leaves the subject alone. The other word's prefix is brought
// to its counted form as well: FW: x as a reply becomes RE[1]:FW[1]: x.
TEST(ReplyRules, ReplyAndForwardSubjects) {
    EXPECT_EQ(ReplySubject(QStringLiteral("Re: x"), 1), QStringLiteral("RE[2]: x"));
    EXPECT_EQ(ReplySubject(QStringLiteral("FW: x"), 1), QStringLiteral("RE[1]:FW[1]: x"));
    EXPECT_EQ(ReplySubject(QStringLiteral("Re: x"), 2), QStringLiteral("FW[1]:RE[1]: x"));
    EXPECT_EQ(ReplySubject(QStringLiteral("x"), 0), QStringLiteral("x"));
    EXPECT_EQ(ReplySubject(QStringLiteral("Presentation slides"), 1), QStringLiteral("RE[1]:Presentation slides"));
    EXPECT_EQ(ReplySubject(QStringLiteral("more free time"), 2), QStringLiteral("FW[1]:more free time"));
    EXPECT_EQ(ReplySubject(QStringLiteral("Fwd: x"), 1), QStringLiteral("RE[1]:FW[1]: x"));
}

TEST(ReplyRules, AddressRemoveComparesBareAddressesExactly) {
    // An entry is matched by its address alone, whatever name stands with it. The entries kept are
    // written out anew, so Kato gains quotes. Two commas left mean that all three entries are
    // still there.
    const QString list = QStringLiteral("\"山田\" <yamada@example.jp>,sato@example.jp,Kato <kato@example.jp>");
    EXPECT_EQ(AddressRemove(list, QStringLiteral("Sato <sato@example.jp>")),
              QStringLiteral("\"山田\" <yamada@example.jp>,\"Kato\" <kato@example.jp>"));
    EXPECT_EQ(AddressRemove(list, QStringLiteral("SATO@example.jp")).count(u','), 2) << "case counts";
    EXPECT_EQ(AddressRemove(QString(), QStringLiteral("a@b.jp")), QString());
}

TEST(ReplyRules, ReplyRecipients) {
    const QString me = QStringLiteral("me@home.jp");
    const QString second = QStringLiteral("kids@home.jp");
    ReplyLookups lookups;
    lookups.isAccount = [&](const QString& a) { return a == me || a == second; };
    lookups.isKnown = [](const QString&) { return false; };
    lookups.accountAddressOfRow = [&](int row) { return row == 2 ? me : QString(); };

    struct Case {
        const char* name;
        ReplyBase base;
        const char16_t* to;
        const char16_t* cc;
        bool ask;
        // An own account among the recipients replaces the proposed sender, unless the proposed
        // one is among them too, as in the last case.
        const char16_t* sender;
    };
    const Case cases[] = {
        {"Reply-To wins, own address, sender and Reply-To leave the copies",
         {u"boss@work.jp"_s, u"list@work.jp"_s, u"me@home.jp,list@work.jp"_s, u"ann@work.jp,boss@work.jp"_s,
          u"me@home.jp"_s, 1},
         u"list@work.jp", u"ann@work.jp", true, u"me@home.jp"},
        {"no Reply-To: the sender",
         {u"boss@work.jp"_s, {}, u"me@home.jp"_s, {}, u"me@home.jp"_s, 1}, u"boss@work.jp", u"", false, u"me@home.jp"},
        {"own address not among the recipients: the proposed sender (an account row) is left out",
         {u"boss@work.jp"_s, {}, u"team@work.jp"_s, u"ann@work.jp"_s, u"0002"_s, 1},
         u"boss@work.jp", u"team@work.jp,ann@work.jp", true, u"me@home.jp"},
        {"a new mail from a base takes the copies without asking",
         {u"boss@work.jp"_s, {}, u"me@home.jp,ann@work.jp"_s, {}, u"me@home.jp"_s, 0},
         u"boss@work.jp", u"ann@work.jp", false, u"me@home.jp"},
        {"a forward has no recipients",
         {u"boss@work.jp"_s, {}, u"me@home.jp,ann@work.jp"_s, {}, u"me@home.jp"_s, 2}, u"", u"", false, u"me@home.jp"},
        {"the mail came to another account than the one proposed: the reply goes from it",
         {u"boss@work.jp"_s, {}, u"\"Kids\" <kids@home.jp>"_s, {}, u"me@home.jp"_s, 1},
         u"boss@work.jp", u"", false, u"kids@home.jp"},
        {"a forward of a mail to the second account goes from it too",
         {u"boss@work.jp"_s, {}, u"kids@home.jp"_s, {}, u"0002"_s, 2}, u"", u"", false, u"kids@home.jp"},
        {"another of the station's accounts stays a recipient",
         {u"boss@work.jp"_s, {}, u"me@home.jp"_s, u"kids@home.jp"_s, u"me@home.jp"_s, 1},
         u"boss@work.jp", u"kids@home.jp", true, u"me@home.jp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplyRecipients r = ReplyRecipientsOf(c.base, lookups);
        EXPECT_EQ(r.to, QString::fromUtf16(c.to));
        EXPECT_EQ(r.cc, QString::fromUtf16(c.cc));
        EXPECT_EQ(r.askForCc, c.ask);
        EXPECT_EQ(r.sender, QString::fromUtf16(c.sender));
    }
}

TEST(ReplyRules, MemoSubjectIsTheMomentOfSaving) {
    // Seconds are cut off, not rounded: 09:05:59 gives 09:05.
    EXPECT_EQ(MemoSubject(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 59))), QStringLiteral("[2026/03/04 09:05]作成"));
}

}  // namespace
