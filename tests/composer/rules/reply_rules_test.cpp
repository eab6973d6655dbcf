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
    const Case cases[] = {
        {u"Re: Re: x", u"RE", 1, u"RE[3]:  x"},
        {u"RE[2]: x", u"RE", 1, u"RE[3]: x"},
        {u"hello", u"RE", 1, u"RE[1]:hello"},
        {u"FW: x", u"RE", 1, u"RE[1]:FW: x"},
        {u"RE[1]:FW: x", u"FW", 0, u"FW[1]:RE[1]: x"},
        {u"FREE: x", u"RE", 1, u"RE[2]:F x"},
        {u"hello", u"RE", 0, u"hello"},
        {u"Re[99999]: x", u"RE", 1, u"RE[100000]: x"},
        {u"Re[2147483647]: x", u"RE", 1, u"RE[2147483647]: x"},
        {u"Re[99999999999999999999]: x", u"RE", 1, u"RE[2147483647]: x"},
        {u"Re: 件名", u"RE", 1, u"RE[2]: 件名"},
        {u"x", u"", 1, u"x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SubjectPrefixSet(QString::fromUtf16(c.subject), QString::fromUtf16(c.word), c.add),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.subject).toStdString() << " with " << QString::fromUtf16(c.word).toStdString();
    }
}

TEST(ReplyRules, ReplyAndForwardSubjects) {
    EXPECT_EQ(ReplySubject(QStringLiteral("Re: x"), 1), QStringLiteral("RE[2]: x"));
    EXPECT_EQ(ReplySubject(QStringLiteral("FW: x"), 1), QStringLiteral("RE[1]:FW[1]: x"));
    EXPECT_EQ(ReplySubject(QStringLiteral("Re: x"), 2), QStringLiteral("FW[1]:RE[1]: x"));
    EXPECT_EQ(ReplySubject(QStringLiteral("x"), 0), QStringLiteral("x"));
}

TEST(ReplyRules, AddressRemoveComparesBareAddressesExactly) {
    const QString list = QStringLiteral("\"山田\" <yamada@example.jp>,sato@example.jp,Kato <kato@example.jp>");
    EXPECT_EQ(AddressRemove(list, QStringLiteral("Sato <sato@example.jp>")),
              QStringLiteral("\"山田\" <yamada@example.jp>,\"Kato\" <kato@example.jp>"));
    EXPECT_EQ(AddressRemove(list, QStringLiteral("SATO@example.jp")).count(u','), 2) << "case counts";
    EXPECT_EQ(AddressRemove(QString(), QStringLiteral("a@b.jp")), QString());
}

TEST(ReplyRules, ReplyRecipients) {
    const QString me = QStringLiteral("me@home.jp");
    ReplyLookups lookups;
    lookups.isAccount = [&](const QString& a) { return a == me; };
    lookups.isKnown = [](const QString&) { return false; };
    lookups.accountAddressOfRow = [&](int row) { return row == 2 ? me : QString(); };

    struct Case {
        const char* name;
        ReplyBase base;
        const char16_t* to;
        const char16_t* cc;
        bool ask;
    };
    const Case cases[] = {
        {"Reply-To wins, own address, sender and Reply-To leave the copies",
         {u"boss@work.jp"_s, u"list@work.jp"_s, u"me@home.jp,list@work.jp"_s, u"ann@work.jp,boss@work.jp"_s,
          u"me@home.jp"_s, 1},
         u"list@work.jp", u"ann@work.jp", true},
        {"no Reply-To: the sender",
         {u"boss@work.jp"_s, {}, u"me@home.jp"_s, {}, u"me@home.jp"_s, 1}, u"boss@work.jp", u"", false},
        {"own address not among the recipients: the proposed sender (an account row) is left out",
         {u"boss@work.jp"_s, {}, u"team@work.jp"_s, u"ann@work.jp"_s, u"0002"_s, 1},
         u"boss@work.jp", u"team@work.jp,ann@work.jp", true},
        {"a new mail from a base takes the copies without asking",
         {u"boss@work.jp"_s, {}, u"me@home.jp,ann@work.jp"_s, {}, u"me@home.jp"_s, 0},
         u"boss@work.jp", u"ann@work.jp", false},
        {"a forward has no recipients",
         {u"boss@work.jp"_s, {}, u"me@home.jp,ann@work.jp"_s, {}, u"me@home.jp"_s, 2}, u"", u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplyRecipients r = ReplyRecipientsOf(c.base, lookups);
        EXPECT_EQ(r.to, QString::fromUtf16(c.to));
        EXPECT_EQ(r.cc, QString::fromUtf16(c.cc));
        EXPECT_EQ(r.askForCc, c.ask);
    }
}

TEST(ReplyRules, MemoSubjectIsTheMomentOfSaving) {
    EXPECT_EQ(MemoSubject(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 59))), QStringLiteral("[2026/03/04 09:05]作成"));
}

}  // namespace
