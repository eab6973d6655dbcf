/*
 * Pins the exact text of a mail's header block, first the recipient formatter alone and then the
 * whole summary made from a record, including separators, padding and the wording shown when no
 * recipient is set.
 */
#include "foundation/channel/companion_record.h"
#include "maillib/headers/header_summary.h"

#include <gtest/gtest.h>

namespace {

using namespace MailEasyOutModule;

QString s(const char16_t* text) { return QString::fromUtf16(text); }

TEST(AddressListDispGet, QuotedNamesFivePerLine) {
    struct Case {
        const char16_t* list;
        const char16_t* shown;
    } cases[] = {
        {u"a1@x,a2@x,a3@x,a4@x,a5@x,a6@x,a7@x",
         u"宛　先： \"a1\"，\"a2\"，\"a3\"，\"a4\"，\"a5\"\r\n         \"a6\"，\"a7\""},
        {u"\"山田 太郎\" <taro@x>, hanako@y", u"宛　先： \"山田 太郎\"，\"hanako\""},
        {u"\"Smith, John\" <j@x>", u"宛　先： \"Smith, John\""},
        {u"", u""},
    };
    // With five names per line, seven addresses break after "a5", where a line break and nine
    // blanks replace the separator. An empty list drops the label too.
    for (const Case& c : cases) EXPECT_EQ(AddressListDispGet(5, s(u"宛　先： "), s(c.list)), s(c.shown));
}

TEST(HeaderSummaryText, TitleSenderDateAndRecipients) {
    CompanionRecord record;
    record.SubjectText = QStringLiteral("Hello");
    record.FromText = s(u"\"差出 人\" <from@x>");
    record.DateText = QStringLiteral("2002/01/05 19:00:00");
    record.ToText = QStringLiteral("to@x");
    EXPECT_EQ(HeaderSummaryText(record),
              s(u"ﾀｲﾄﾙ　： Hello\r\n差出人： \"差出 人\"    受信時間： 2002/01/05 19:00:00\r\n宛　先： \"to\""));

    // Subject and date carry over. A bare sender keeps its domain, while bare recipients lose
    // theirs.
    record.FromText = QStringLiteral("from@x");
    record.ToText.clear();
    record.CcText = QStringLiteral("c1@x, c2@x");
    EXPECT_EQ(HeaderSummaryText(record),
              s(u"ﾀｲﾄﾙ　： Hello\r\n差出人： \"from@x\"    受信時間： 2002/01/05 19:00:00\r\n"
                u"宛　先： \"登録されていません\"\r\n　Ｃｃ： \"c1\"，\"c2\""));
}

}  // namespace
