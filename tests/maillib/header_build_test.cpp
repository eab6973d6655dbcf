/*
 * Pins down the text that the outgoing header builders produce for the date, the message id and
 * the recipient fields, and checks two helpers that cut text out of ids. Tables pair an input with
 * the expected text, down to fold positions, quotes and line ends. Some inputs are not arguments
 * but process-wide settings: the time zone, AllDEF::DefaultDomain and the groupExpand option. A
 * test has to set these before it calls the builder, and the fixtures put the last two back in
 * TearDown so that no test depends on the one before it.
 */
#include "foundation/text/mail_address.h"
#include "maillib/companions/main_options.h"
#include "maillib/headers/header_build.h"
#include "maillib/msg_string.h"
#include "tests/maillib/time_zone_scope.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <set>

namespace {

using namespace MailBaseModule;

QString s(const char16_t* text) { return QString::fromUtf16(text); }

// POSIX zone strings count hours west of Greenwich, so the signs are reversed: "JST-9" must give
// +0900 and "EST5" must give -0500. The endings also fix when a zone name follows in parentheses:
// JST and zero offset have one, while the other offsets end with the digits.
TEST(MakeDateHeader, ZoneFromTheBias) {
    struct Case {
        const char* tz;
        const char* ending;
    } cases[] = {
        {"JST-9", " +0900 (JST)"}, {"UTC0", " +0000 (GMT)"}, {"GMT0", " +0000 (GMT)"}, {"XXX-1", " +0100"},
        {"EST5", " -0500"},        {"IST-5:30", " +0530"},
    };
    // Not anchored at the end, because a zone name such as " (JST)" may follow the offset.
    const QRegularExpression shape(QStringLiteral(
        R"(^(Mon|Tue|Wed|Thu|Fri|Sat|Sun), \d{1,2} (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \d{4} \d\d:\d\d:\d\d [+-]\d{4})"));
    for (const Case& c : cases) {
        TimeZoneScope zone(c.tz);
        const QString value = MakeDateHeader();
        EXPECT_TRUE(value.endsWith(QLatin1String(c.ending))) << c.tz << " " << qPrintable(value);
        EXPECT_TRUE(shape.match(value).hasMatch()) << qPrintable(value);
    }
}

class MessageIds : public ::testing::Test {
protected:
    // The domain is static and outlives the test. Left at "example.jp", it would break a later
    // test in the same process that expects "@local".
    void TearDown() override { AllDEF::DefaultDomain.clear(); }
};

TEST_F(MessageIds, NewIdHasSeventeenDigitsAndTheDefaultDomain) {
    QString id;
    const QString line = MakeMessageId(id, QString());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{17}$")).match(id).hasMatch()) << qPrintable(id);
    EXPECT_EQ(line, QStringLiteral("Message-Id: <") + id + QStringLiteral("@local>"));

    AllDEF::DefaultDomain = QStringLiteral("example.jp");
    // An id that already holds text is used unchanged, as the "abc" case below expects, so it has
    // to be emptied to have a new one made.
    id.clear();
    EXPECT_TRUE(MakeMessageId(id, QString()).endsWith(QStringLiteral("@example.jp>")));
    QString given = QStringLiteral("abc");
    EXPECT_EQ(MakeMessageId(given, QStringLiteral("d.jp")), QStringLiteral("Message-Id: <abc@d.jp>"));
    EXPECT_EQ(given, QStringLiteral("abc"));
}

// One second offers 1000 ids, the time stamp plus three digits. Drawing 300 of them independently
// would almost surely repeat one, so the generator has to keep track of what it has handed out.
TEST_F(MessageIds, IdsOfOneSecondNeverCollide) {
    std::set<QString> seen;
    for (int i = 0; i < 300; ++i) {
        QString id;
        MakeMessageId(id, QStringLiteral("x"));
        EXPECT_TRUE(seen.insert(id).second) << qPrintable(id);
    }
}

TEST_F(MessageIds, AnIdNamingAnExistingFileIsDrawnAgain) {
    // Every id of the coming seconds but one already names a file.
    QTemporaryDir dir;
    const QDateTime now = QDateTime::currentDateTime();
    QStringList free;
    // Three seconds are prepared because the clock may move on while the files are being written.
    // Each second gets 999 files, and suffix 500 stays free.
    for (int second = 0; second < 3; ++second) {
        const QString stamp = now.addSecs(second).toString(QStringLiteral("yyyyMMddHHmmss"));
        for (int n = 0; n < 1000; ++n) {
            const QString id = stamp + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
            if (n == 500) {
                free << id;
                continue;
            }
            QFile f(dir.filePath(id));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    QString id;
    MakeMessageId(id, QStringLiteral("x"), dir.path() + u'/');
    // Tests that no such file exists instead of expecting a fixed id, since the second in which
    // the id is made is not known beforehand.
    EXPECT_FALSE(QFile::exists(dir.filePath(id))) << qPrintable(id);
}

// Without a closing angle the text runs to the end, so "<abc" gives "abc". A closing angle ahead
// of the opening one is passed over: "a>b<c>" gives "c".
TEST(AngleTextGet, TextBetweenAngles) {
    struct Case {
        const char* value;
        const char* text;
    } cases[] = {{"no angle", ""}, {"<abc", "abc"}, {"x <id@host> y", "id@host"}, {"a>b<c>", "c"}, {"<>", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(AngleTextGet(QString::fromLatin1(c.value)), QString::fromLatin1(c.text)) << c.value;
}

// The id is cut at the at sign, except when that is its first character: "@x.y" keeps everything
// and becomes "-x.y". Characters that file names cannot hold and letters outside ASCII turn into
// one dash each, so the ten characters before "@x" in the last case give ten dashes.
TEST(MessageIdLocalGet, FileSafeLocalPart) {
    struct Case {
        const char16_t* id;
        const char16_t* local;
    } cases[] = {{u"ab/c@x.y", u"ab-c"},
                 {u"@x.y", u"-x.y"},
                 {u"20020105100000123", u"20020105100000123"},
                 {u"a#b$c_d.e-f@g", u"a#b$c_d.e-f"},
                 {u"日本:*?\"<>|\\@x", u"----------"}};
    for (const Case& c : cases) EXPECT_EQ(MessageIdLocalGet(s(c.id)), s(c.local)) << qPrintable(s(c.id));
}

class AddressHeaders : public ::testing::Test {
protected:
    void TearDown() override { MainOptions::Current().groupExpand = 0; }
};

// Addresses after the first go on folded lines of their own, and plain display names gain quotes.
// An empty list gives no header at all, not a bare "To:".
TEST_F(AddressHeaders, LayoutOfPlainAddresses) {
    const QString encodedName = MsgString::MimeWordEnc(s(u"山田"));
    struct Case {
        QString list;
        // 0 closes the header with CRLF; -1 leaves the last line open.
        int noLineEnd;
        QString lines;
    } cases[] = {
        {QStringLiteral("a@x, b@y, c@z"), 0, QStringLiteral("To: a@x,\r\n b@y,\r\n c@z\r\n")},
        {QStringLiteral("a@x"), -1, QStringLiteral("To: a@x")},
        {QStringLiteral("Bob <b@y>"), 0, QStringLiteral("To: \"Bob\" <b@y>\r\n")},
        // An encoded word stands unquoted, or strict readers show it raw.
        {s(u"\"山田\" <y@x>"), 0, QStringLiteral("To: ") + encodedName + QStringLiteral(" <y@x>\r\n")},
        {s(u"山田 <y@x>, Bob <b@y>"), 0,
         QStringLiteral("To: ") + encodedName + QStringLiteral(" <y@x>,\r\n \"Bob\" <b@y>\r\n")},
        {QString(), 0, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddressHeaderMake(c.list, QStringLiteral("To:"), QStringLiteral(","), -1, c.noLineEnd), c.lines)
            << qPrintable(c.list);
}

TEST_F(AddressHeaders, LongListsFoldWithinOneField) {
    QStringList addresses;
    for (int i = 0; i < 40; ++i) addresses << QStringLiteral("recipient%1@long-domain.example.jp").arg(i);
    const QString lines =
        AddressHeaderMake(addresses.join(u','), QStringLiteral("To:"), QStringLiteral(","), -1, 0);
    // A message may carry only one To field, so a long list has to fold and not start a second
    // field. 40 addresses make 39 folds.
    EXPECT_EQ(lines.count(QStringLiteral("To:")), 1);
    EXPECT_EQ(lines.count(QStringLiteral(",\r\n ")), 39);
    for (const QString& line : lines.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        EXPECT_LT(line.size(), 78) << qPrintable(line);
}

TEST_F(AddressHeaders, Groups) {
    const QString list = QStringLiteral("a@x, Friends: b@y, c@z;, d@w");
    struct Case {
        // With groups kept, -1 puts a group on one line with its members, while 0 gives each
        // member a line and wraps the plain group name in angles inside the quotes.
        int mode;
        int expand;
        const char* lines;
    } cases[] = {
        {-1, 1, "To: a@x,\r\n b@y,\r\n c@z,\r\n d@w\r\n"},
        {-1, 0, "To: a@x,\r\n \"Friends\": b@y, c@z;,\r\n d@w\r\n"},
        {0, 0, "To: a@x,\r\n \"<Friends>\":\r\n b@y,\r\n c@z;,\r\n d@w\r\n"},
    };
    for (const Case& c : cases) {
        MainOptions::Current().groupExpand = c.expand;
        EXPECT_EQ(AddressHeaderMake(list, QStringLiteral("To:"), QStringLiteral(","), c.mode, 0),
                  QString::fromLatin1(c.lines))
            << c.mode << " " << c.expand;
    }
    // A group's encoded name stands unquoted too.
    const QString family = MsgString::MimeWordEnc(s(u"家族"));
    MainOptions::Current().groupExpand = 0;
    EXPECT_EQ(AddressHeaderMake(s(u"家族: b@y;"), QStringLiteral("To:"), QStringLiteral(","), -1, 0),
              QStringLiteral("To: ") + family + QStringLiteral(": b@y;\r\n"));
    // In mode 0 an encoded name gets neither the quotes nor the angles that "<Friends>" has above.
    EXPECT_EQ(AddressHeaderMake(s(u"家族: b@y;"), QStringLiteral("To:"), QStringLiteral(","), 0, 0),
              QStringLiteral("To: ") + family + QStringLiteral(":\r\n b@y;\r\n"));
    // An empty group: hidden recipients, or nothing when groups are expanded.
    MainOptions::Current().groupExpand = 0;
    EXPECT_EQ(AddressHeaderMake(QStringLiteral("Undisclosed:;"), QStringLiteral("To:"), QStringLiteral(","), -1, 0),
              QStringLiteral("To: \"Undisclosed\":;\r\n"));
    EXPECT_EQ(AddressHeaderMake(QStringLiteral("Undisclosed:;"), QStringLiteral("To:"), QStringLiteral(","), 0, 0),
              QStringLiteral("To: \"<Undisclosed>\":;\r\n"));
    // Expanding a group without members leaves no address, so the result is empty just as for an
    // empty list.
    MainOptions::Current().groupExpand = 1;
    EXPECT_EQ(AddressHeaderMake(QStringLiteral("Undisclosed:;"), QStringLiteral("To:"), QStringLiteral(","), -1, 0),
              QString());
}

}  // namespace
