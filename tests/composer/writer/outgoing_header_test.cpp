/*
 * Checks the header block of an outgoing mail as text: which fields appear and in what order, how
 * names and subjects are encoded, and what the Message-Id, the date and the boundaries look like.
 * Most tests fill a CompanionRecord, pass it to MakeMailHeader and cut the result into lines. The
 * call also writes the new id into the record, so the id is read after the header is made. Encoded
 * words are decoded one by one and compared with the expected text. The sender's default domain,
 * the time zone and the clock are outside inputs that the tests set themselves.
 */
#include "composer/writer/outgoing_header.h"

#include "foundation/text/mail_address.h"
#include "platform/cp932.h"
#include "platform/jconv/jconv.h"
#include "tests/maillib/time_zone_scope.h"
#include "tests/support/fake_clock.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

using namespace OutgoingHeader;

// A block "a CR LF b CR LF" splits into "a", "b" and an empty string, which is checked and
// removed. Folded lines are not joined: a continuation stays an entry of its own and begins with a
// space.
QStringList linesOf(const QString& header) {
    QStringList lines = header.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString()) << "the block ends in CR LF";
    return lines;
}

// The Shift-JIS text one encoded word carries.
QString wordText(const QString& word) {
    // The pattern is anchored at both ends, so two words run together or a stray character beside
    // the word count as a failure. In that case the captured text is empty and so is the decoded
    // result.
    static const QRegularExpression form(QStringLiteral("^=\\?ISO-2022-JP\\?B\\?([A-Za-z0-9+/=]+)\\?=$"));
    const auto m = form.match(word);
    EXPECT_TRUE(m.hasMatch()) << word.toStdString();
    return Cp932::decode(JConv::JisToSjis(QByteArray::fromBase64(m.captured(1).toLatin1())));
}

TEST(OutgoingHeader, FieldsComeInTheirOrderAndForms) {
    struct Case {
        const char* name;
        const char16_t* from;
        const char16_t* to;
        const char16_t* cc;
        const char16_t* subject;
        QStringList heads;  // the field names, in order
    };
    const QStringList all{"Message-Id:", "Date:", "From:", "Subject:", "To:", "Cc:", "Mime-Version:", "X-Mailer:"};
    const Case cases[] = {
        {"every field", u"山田 <yamada@example.jp>", u"a@example.jp,b@example.jp", u"c@example.jp", u"件名", all},
        {"no To and no Cc", u"yamada@example.jp", u"", u"", u"x",
         {"Message-Id:", "Date:", "From:", "Subject:", "Mime-Version:", "X-Mailer:"}},
        {"no From", u"", u"a@example.jp", u"", u"x",
         {"Message-Id:", "Date:", "Subject:", "To:", "Mime-Version:", "X-Mailer:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompanionRecord record;
        record.FromText = QString::fromUtf16(c.from);
        record.ToText = QString::fromUtf16(c.to);
        record.CcText = QString::fromUtf16(c.cc);
        record.SubjectText = QString::fromUtf16(c.subject);
        const QStringList lines = linesOf(MakeMailHeader(record));
        QStringList heads;
        // Continuation lines begin with a space and carry no field name, so they are passed over.
        // For the others, the text up to the first space is the name with its colon, as in
        // "Subject:".
        for (const QString& line : lines)
            if (!line.startsWith(u' ')) heads << line.section(u' ', 0, 0);
        EXPECT_EQ(heads, c.heads);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{17}$")).match(record.MessageIdText).hasMatch());
        EXPECT_EQ(lines.last(), QStringLiteral("X-Mailer: ZahoSMTP Client Ver ") + VersionNumbers());
        EXPECT_TRUE(lines.contains(QStringLiteral("Mime-Version: 1.0")));
    }
}

TEST(OutgoingHeader, TheFromLineNamesTheSenderWithAnEncodedName) {
    CompanionRecord record;
    record.FromText = QStringLiteral("山田 <yamada@example.jp>");
    const QStringList lines = linesOf(MakeMailHeader(record));
    // value(0) gives an empty string when there is no From line, so the match below fails in the
    // ordinary way instead of reading past the list.
    const QString from = lines.filter(QRegularExpression(QStringLiteral("^From: "))).value(0);
    // The encoded word stands unquoted: inside quotes a reader shows it as it is.
    static const QRegularExpression form(QStringLiteral("^From: (=\\?ISO-2022-JP\\?B\\?[^?]+\\?=) <yamada@example.jp>$"));
    const auto m = form.match(from);
    ASSERT_TRUE(m.hasMatch()) << from.toStdString();
    EXPECT_EQ(wordText(m.captured(1)), QStringLiteral("山田"));
}

TEST(OutgoingHeader, TheMessageIdTakesTheSendersDomain) {
    // DefaultDomain is shared by the whole program. The loop uses non-fatal checks, so a failing
    // case still reaches the line that puts the old value back.
    const QString saved = AllDEF::DefaultDomain;
    struct Case {
        const char16_t* from;
        const char16_t* defaultDomain;
        const char16_t* domain;
    };
    // The domain is looked for in three places: after the "@" of the sender, then in
    // DefaultDomain, then the fixed word "local". An asterisk in the part before the "@" does not
    // disturb this: "*@example.jp" still gives example.jp, and "y*mada" has no domain and gets
    // home.jp.
    const Case cases[] = {
        {u"Yamada <yamada@example.jp>", u"home.jp", u"example.jp"},
        {u"yamada", u"home.jp", u"home.jp"},
        {u"yamada", u"", u"local"},
        {u"*@example.jp", u"home.jp", u"example.jp"},
        {u"y*mada", u"home.jp", u"home.jp"},
    };
    for (const Case& c : cases) {
        AllDEF::DefaultDomain = QString::fromUtf16(c.defaultDomain);
        CompanionRecord record;
        record.FromText = QString::fromUtf16(c.from);
        // The header has to be made before the expected line is put together, because this call is
        // what fills MessageIdText.
        const QString first = linesOf(MakeMailHeader(record)).value(0);
        EXPECT_EQ(first, QStringLiteral("Message-Id: <") + record.MessageIdText + u'@' +
                             QString::fromUtf16(c.domain) + u'>')
            << QString::fromUtf16(c.from).toStdString();
    }
    AllDEF::DefaultDomain = saved;
}

TEST(OutgoingHeader, TheDateNamesItsZone) {
    struct Case {
        const char* tz;
        const char* date;
    };
    // Tokyo and UTC have a name in brackets after the offset, Paris has the offset alone. The day
    // is in January, so Paris is one hour ahead and not two.
    const Case cases[] = {
        {"Asia/Tokyo", "Date: Fri, 15 Jan 2027 09:30:05 +0900 (JST)"},
        {"UTC", "Date: Fri, 15 Jan 2027 09:30:05 +0000 (GMT)"},
        {"Europe/Paris", "Date: Fri, 15 Jan 2027 09:30:05 +0100"},
    };
    for (const Case& c : cases) {
        TimeZoneScope zone(c.tz);
        // The zone is set first because QDateTime reads this date and time as local time. The
        // clock therefore shows 09:30:05 in each zone, and only the offset and the name change.
        kivotest::FakeClock clock(QDateTime(QDate(2027, 1, 15), QTime(9, 30, 5)));
        CompanionRecord record;
        EXPECT_EQ(linesOf(MakeMailHeader(record)).value(1), QString::fromLatin1(c.date)) << c.tz;
    }
}

TEST(OutgoingHeader, SubjectsAreFoldedIntoEncodedWordsAtTheirLengths) {
    struct Case {
        const char* name;
        QString subject;
        QStringList pieces;  // the text of each word; empty: the subject stays as it is
    };
    const QString kanji = QStringLiteral("日本語の件名を二十文字で書いてみました。です");
    ASSERT_EQ(kanji.size(), 22);
    const QString twenty = kanji.left(20);
    const QString letters = QString(100, u'a');
    // The cut depends on encoded length, not on a count of characters. Nine kanji take 24 bytes in
    // ISO-2022-JP, 18 for the characters and 3 for each of two escape sequences. Eight letters and
    // five kanji also take 24, 8 + 3 + 10 + 3. The next word holds up to 13 kanji, which leaves
    // two of the twenty for a third.
    const Case cases[] = {
        {"empty", QString(), {}},
        {"short ASCII stays plain", QStringLiteral("hello world"), {}},
        {"100 letters: 64 and 36", letters, {letters.left(64), letters.mid(64)}},
        {"20 kanji: 9 and 11", twenty, {twenty.left(9), twenty.mid(9)}},
        {"22 kanji: 9 and 13", kanji, {kanji.left(9), kanji.mid(9)}},
        {"letters then kanji", QStringLiteral("abcdefgh") + twenty,
         {QStringLiteral("abcdefgh") + twenty.left(5), twenty.mid(5, 13), twenty.mid(18)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString encoded = EncodeSubject(c.subject, 9);
        if (c.pieces.isEmpty()) {
            EXPECT_EQ(encoded, c.subject);
            continue;
        }
        const QStringList words = encoded.split(QStringLiteral("\r\n "));
        QStringList texts;
        // Each word is decoded without its neighbours, so a word must begin and end its own escape
        // sequences. A cut through the middle of a kanji would show up here as well.
        for (const QString& word : words) texts << wordText(word);
        EXPECT_EQ(texts, c.pieces);
    }
    // A short subject in Japanese is encoded all the same, in a single word; only plain ASCII
    // stays as it is.
    EXPECT_EQ(wordText(EncodeSubject(QStringLiteral("件名"), 9)), QStringLiteral("件名"));
}

TEST(OutgoingHeader, Boundaries) {
    // The number fills four digits, so the length stays the same from 0 to 1 while the boundaries
    // differ, as nested multiparts need.
    EXPECT_EQ(MakeBoundary(0), QStringLiteral("----=NO_0000_Zaho_Mail_Boundary_Data"));
    EXPECT_EQ(MakeBoundary(0).size(), 36);
    EXPECT_EQ(MakeBoundary(1), QStringLiteral("----=NO_0001_Zaho_Mail_Boundary_Data"));
}

}  // namespace
