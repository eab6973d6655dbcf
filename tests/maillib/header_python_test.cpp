// The Date and address headers the station writes, read back by Python's
// email package (strict policy): the same instant, the same addresses.
#include "maillib/companions/main_options.h"
#include "maillib/headers/header_build.h"
#include "tests/maillib/time_zone_scope.h"
#include "tests/support/outside_tool.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using namespace MailBaseModule;

// Fails the test and gives nullopt when python3 fails.
std::optional<QJsonObject> pythonReads(const QJsonObject& cases) {
    // A whole table travels as one JSON object, so each test starts Python once.
    const auto out = kivotest::RunTool(QStringLiteral("python3"),
                                       {QStringLiteral(KIVO_SOURCE_DIR "/tests/maillib/fixtures/read_headers.py")},
                                       QJsonDocument(cases).toJson());
    if (!out) return std::nullopt;
    // Output that is not valid JSON becomes an empty object here; the callers' size checks then
    // fail the test.
    return QJsonDocument::fromJson(*out).object();
}

TEST(HeadersPythonReads, DateHeadersNameTheRightInstant) {
    KIVO_SKIP_WITHOUT_TOOL("python3");
    // The signs are POSIX ones, so "XXX+3:45" lies west of Greenwich. The summer time rules come
    // from both hemispheres, which puts at least one of these zones in summer time on any day of
    // the year, and two offsets are not whole hours.
    const char* zones[] = {"JST-9", "UTC0", "EST5EDT,M3.2.0,M11.1.0", "CET-1CEST,M3.5.0,M10.5.0/3",
                           "IST-5:30", "NZST-12NZDT,M9.5.0,M4.1.0/3", "XXX+3:45"};
    QJsonArray dates;
    std::vector<std::pair<qint64, qint64>> spans;
    for (const char* tz : zones) {
        TimeZoneScope zone(tz);
        // The builder reads the clock itself, so the exact second is unknown. Reading the clock
        // before and after the call gives the range in which the header's instant must lie.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        dates.append(MakeDateHeader());
        spans.emplace_back(before, QDateTime::currentSecsSinceEpoch());
    }
    const auto read = pythonReads(QJsonObject{{QStringLiteral("dates"), dates}});
    ASSERT_TRUE(read);
    const QJsonArray instants = read->value(u"dates").toArray();
    // Stops here on a mismatch, because the loop below uses one index for zones, dates and spans.
    ASSERT_EQ(instants.size(), dates.size());
    for (qsizetype i = 0; i < dates.size(); ++i) {
        // JSON numbers arrive as doubles, which hold epoch seconds exactly. Any other type means
        // that no instant was read from the header.
        ASSERT_TRUE(instants[i].isDouble()) << zones[i] << " " << qPrintable(dates[i].toString());
        const qint64 instant = static_cast<qint64>(instants[i].toDouble());
        EXPECT_GE(instant, spans[i].first) << zones[i] << " " << qPrintable(dates[i].toString());
        EXPECT_LE(instant, spans[i].second) << zones[i] << " " << qPrintable(dates[i].toString());
    }
}

TEST(HeadersPythonReads, AddressHeadersGiveTheSameAddresses) {
    KIVO_SKIP_WITHOUT_TOOL("python3");
    struct Case {
        const char16_t* list;
        int mode;
        int expand;
        std::vector<std::pair<const char16_t*, const char*>> addresses;  // display name, address
    };
    QStringList many;
    std::vector<std::pair<const char16_t*, const char*>> manyExpected;
    // Owns the bytes that manyExpected points into, so it must stay alive and unchanged until the
    // last comparison.
    std::vector<QByteArray> manyAddresses;
    for (int i = 0; i < 30; ++i) {
        manyAddresses.push_back(QByteArray("user") + QByteArray::number(i) + "@long-domain.example.co.jp");
        many << QString::fromLatin1(manyAddresses.back());
    }
    for (const QByteArray& a : manyAddresses) manyExpected.emplace_back(u"", a.constData());
    const QString manyList = many.join(u',');

    // The Friends list appears three times with different layouts and must give the same four
    // addresses each time, since folding and grouping may not change who receives the mail. The
    // comma in "Smith, John" must not split one address into two. An empty display name in the
    // table means that the name is not compared.
    const Case cases[] = {
        {u"a@example.jp, \"Bob Smith\" <bob@example.com>, carol@example.org",
         -1, 0, {{u"", "a@example.jp"}, {u"Bob Smith", "bob@example.com"}, {u"", "carol@example.org"}}},
        {u"\"山田 太郎\" <taro@example.jp>, 花子 <hanako@example.jp>",
         -1, 0, {{u"山田 太郎", "taro@example.jp"}, {u"花子", "hanako@example.jp"}}},
        {u"\"Smith, John\" <john@example.com>", -1, 0, {{u"Smith, John", "john@example.com"}}},
        {u"a@x.jp, Friends: b@y.jp, c@z.jp;, d@w.jp", -1, 1,
         {{u"", "a@x.jp"}, {u"", "b@y.jp"}, {u"", "c@z.jp"}, {u"", "d@w.jp"}}},
        {u"a@x.jp, Friends: b@y.jp, c@z.jp;, d@w.jp", -1, 0,
         {{u"", "a@x.jp"}, {u"", "b@y.jp"}, {u"", "c@z.jp"}, {u"", "d@w.jp"}}},
        {u"a@x.jp, Friends: b@y.jp, c@z.jp;, d@w.jp", 0, 0,
         {{u"", "a@x.jp"}, {u"", "b@y.jp"}, {u"", "c@z.jp"}, {u"", "d@w.jp"}}},
        {u"Undisclosed:;", -1, 0, {}},
        {u"家族: b@y.jp, c@z.jp;", -1, 0, {{u"", "b@y.jp"}, {u"", "c@z.jp"}}},
    };
    // Keeps each header next to its expected addresses, in the order in which the headers are
    // sent, so that result i can be matched by index.
    std::vector<std::pair<QString, std::vector<std::pair<const char16_t*, const char*>>>> all;
    for (const Case& c : cases) {
        // The option is read from shared state and not passed along, so it has to be set before
        // the header is built.
        MainOptions::Current().groupExpand = c.expand;
        all.emplace_back(AddressHeaderMake(QString::fromUtf16(c.list), QStringLiteral("To:"), QStringLiteral(","),
                                           c.mode, 0),
                         c.addresses);
    }
    // No fixture resets the option in this test, so it is put back by hand, and the long list is
    // then built with groups kept.
    MainOptions::Current().groupExpand = 0;
    all.emplace_back(AddressHeaderMake(manyList, QStringLiteral("To:"), QStringLiteral(","), -1, 0), manyExpected);

    QJsonArray headers;
    for (const auto& [text, expected] : all) headers.append(text);
    const auto read = pythonReads(QJsonObject{{QStringLiteral("headers"), headers}});
    ASSERT_TRUE(read);
    const QJsonArray results = read->value(u"headers").toArray();
    ASSERT_EQ(results.size(), headers.size());
    for (qsizetype i = 0; i < results.size(); ++i) {
        const QJsonObject result = results[i].toObject();
        const QString& header = all[i].first;
        // A header that Python rejects carries an error entry; both that and the header text are
        // printed, as the comparisons below would say little about the cause.
        ASSERT_FALSE(result.contains(u"error")) << qPrintable(result.value(u"error").toString()) << "\n"
                                                << qPrintable(header);
        const QJsonArray to = result.value(u"fields").toObject().value(u"To").toArray();
        const auto& expected = all[i].second;
        // The count must match before to[k] is read. For the Undisclosed group it is 0, so its
        // loop does not run.
        ASSERT_EQ(to.size(), static_cast<qsizetype>(expected.size())) << qPrintable(header);
        for (size_t k = 0; k < expected.size(); ++k) {
            const QJsonArray pair = to[k].toArray();
            EXPECT_EQ(pair[1].toString(), QString::fromLatin1(expected[k].second)) << qPrintable(header);
            // Group members and bare addresses have no expected name, so only their address is
            // checked.
            if (QString::fromUtf16(expected[k].first).size()) {
                EXPECT_EQ(pair[0].toString(), QString::fromUtf16(expected[k].first)) << qPrintable(header);
            }
        }
    }
}

}  // namespace
