/*
 * Checks how header fields are found, unfolded, decoded and collected into a CompanionRecord, and
 * how header text is read from mail files. The tests climb from the basic search, HeaderFieldFind,
 * through the getters for single and joined values to HeaderFieldsGet, which fills a whole record.
 * The search takes a position counted from 1 and writes back where to go on, or 0 when nothing was
 * found, so callers must reset it before an unrelated search. The last tests feed cut-off,
 * unbalanced and very large headers, which must still give a result.
 */
#include "foundation/channel/companion_record.h"
#include "maillib/headers/header_fields.h"
#include "maillib/msg_string.h"
#include "tests/maillib/time_zone_scope.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace MailEasyOutModule;

QString s(const char16_t* text) { return QString::fromUtf16(text); }

// Holds traps for a search for "To:": Delivered-To and Reply-To end in the same letters, one field
// is folded with a tab, and a second one is in lower case. The first line's length matters too, as
// a case below relies on it.
const QString kHeader = QStringLiteral(
    "Return-Path: <a@example.jp>\r\n"
    "Delivered-To: box@example.jp\r\n"
    "Reply-To: reply@example.jp\r\n"
    "From: \"Sender\" <from@example.jp>\r\n"
    "To: one@example.jp,\r\n"
    "\ttwo@example.jp\r\n"
    "Subject: plain text\r\n"
    " folded\r\n"
    "to: three@example.jp\r\n"
    "Content-Type: multipart/mixed;\r\n"
    " boundary=\"----=_Part_1\"\r\n"
    "Cc: cc@example.jp\r\n");

TEST(HeaderFieldFind, FindsFieldsAtLineStartsAndParametersAnywhere) {
    struct Case {
        const char16_t* name;
        // 0 accepts a name at the start of a line only; -1 accepts it within a line too, as
        // parameters such as boundary= need.
        int anywhere;
        int start;
        const char16_t* value;
        // The first line has 27 characters and a CRLF, so the search for Return-Path: goes on at
        // 30. After the last field the position is one past the end, and after a failed search it
        // is 0.
        int nextStart;  // -1: not checked
    } cases[] = {
        {u"To:", 0, 1, u"one@example.jp,two@example.jp", -1},  // not Delivered-To: or Reply-To:
        {u"subject:", 0, 1, u"plain textfolded", -1},            // joined with nothing between
        {u"Boundary=", -1, 1, u"\"----=_Part_1\"", -1},
        {u"Boundary=", 0, 1, u"", 0},
        {u"Return-Path:", 0, 1, u"<a@example.jp>", 30},           // the line after the value
        {u"Cc:", 0, 1, u"cc@example.jp", static_cast<int>(kHeader.size()) + 1},
        {u"X-None:", 0, 1, u"", 0},
        {u"To:", 0, 1000, u"", 0},                                // start beyond the text
        {u"", 0, 1, u"", 0},
    };
    for (const Case& c : cases) {
        // A copy, because the call overwrites its start argument.
        int start = c.start;
        EXPECT_EQ(HeaderFieldFind(start, kHeader, s(c.name), c.anywhere), s(c.value)) << qPrintable(s(c.name));
        if (c.nextStart >= 0) {
            EXPECT_EQ(start, c.nextStart) << qPrintable(s(c.name));
        }
    }
}

// A name is found in any case as Qt's case folding sees it, also where a
// letter outside ASCII folds to one of the name's (the Kelvin sign to "k",
// the long s to "s") and not where it only looks alike (the dotted I).
TEST(HeaderFieldFind, CaseFoldingBeyondAscii) {
    // The line with the long s comes before the plain SUBJECT line, so finding "long" proves that
    // the folding works; a search limited to ASCII would return "upper". The text ends without a
    // CRLF to test a match and a near match right at its end.
    const QString header = s(u"A: x\r\n\u212A-Mailer: kelvin\r\n\u017Fubject: long\r\n\u0130d: dotted\r\n"
                             u"SUBJECT: upper\r\nX-Subject: tail");
    struct Case {
        const char16_t* name;
        int anywhere;
        const char16_t* value;
    } cases[] = {
        {u"k-mailer:", 0, u"kelvin"},
        {u"subject:", 0, u"long"},
        {u"id:", -1, u""},
        {u"\u0130D:", 0, u"dotted"},  // a name outside ASCII takes the general search
        {u"x-SUBJECT:", -1, u"tail"},  // up to the very end of the text
        {u"tail!", -1, u""},
    };
    for (const Case& c : cases) {
        int start = 1;
        EXPECT_EQ(HeaderFieldFind(start, header, s(c.name), c.anywhere), s(c.value)) << qPrintable(s(c.name));
    }
}

TEST(HeaderFieldFind, MatchAtTheStartPositionCountsMidLine) {
    const QString header = QStringLiteral("X-A: 1 To: inner\r\n");
    // Counting from 1, the T of "To:" stands at 8. A match exactly at the start position is
    // accepted as if a line began there.
    int start = 8;
    EXPECT_EQ(HeaderFieldFind(start, header, QStringLiteral("To:"), 0), QStringLiteral("inner"));
    // From 2 the same "To:" lies further on in the line, so it no longer counts.
    start = 2;
    EXPECT_EQ(HeaderFieldFind(start, header, QStringLiteral("To:"), 0), QString());
}

// The second line begins with the escape character, which is a control character below the space.
// Only a space or a tab continues a field; a test for "space or lower" would wrongly add this line
// to the subject.
TEST(HeaderFieldFind, RawJisLineIsNotAContinuation) {
    const QString header = QStringLiteral("Subject: head\r\n\x1b$B$\"\x1b(B\r\nX: y\r\n");
    EXPECT_EQ(HeaderValueGet(header, QStringLiteral("Subject:"), 0), QStringLiteral("head"));
}

TEST(HeaderAllGet, JoinsEveryFieldAndStopsAtAnEmptyOne) {
    EXPECT_EQ(HeaderAllGet(kHeader, QStringLiteral("To:")),
              QStringLiteral("one@example.jp,two@example.jp,three@example.jp"));
    // The empty second field ends the collection, so b@x is not reached.
    const QString stopped = QStringLiteral("To: a@x\r\nTo:\r\nTo: b@x\r\n");
    EXPECT_EQ(HeaderAllGet(stopped, QStringLiteral("To:")), QStringLiteral("a@x"));
    EXPECT_EQ(HeaderToCcGet(kHeader), QStringLiteral("one@example.jp,two@example.jp,three@example.jp,cc@example.jp"));
    // Without a Cc field no comma is left hanging at the end.
    EXPECT_EQ(HeaderToCcGet(QStringLiteral("To: a@x\r\n")), QStringLiteral("a@x"));
}

TEST(HeaderTextGet, DecodesAndStrips) {
    // The two encoded words stand on separate folded lines, and their decoded texts must join with
    // no space between them.
    const QString encoded = MsgString::MimeWordEnc(s(u"日本語の件名"));
    const QString half = MsgString::MimeWordEnc(s(u"後半"));
    // After C++ escaping the header holds two backslashes in X-Q. Stripping removes both along
    // with the quotes, while strip 0 returns the value as written. TOCC: is no field of this
    // header but a request for To and Cc joined.
    const QString header = QStringLiteral("Subject: ") + encoded + QStringLiteral("\r\n ") + half +
                           QStringLiteral("\r\nX-Q: \"quoted\\\\ text\"\r\nTo: a@x\r\nCc: b@x\r\n");
    struct Case {
        const char16_t* name;
        int strip;
        const char16_t* value;
    } cases[] = {
        {u"Subject:", 0, u"日本語の件名後半"},
        {u"X-Q:", -1, u"quoted text"},
        {u"X-Q:", 0, u"\"quoted\\\\ text\""},
        {u"TOCC:", 0, u"a@x,b@x"},
        {u"CC:", 0, u"b@x"},
        {u"X-None:", -1, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeaderTextGet(header, s(c.name), 0, c.strip), s(c.value)) << qPrintable(s(c.name));
}

TEST(HeaderFieldsGet, FillsTheRecord) {
    TimeZoneScope japan("JST-9");
    struct Case {
        const char* header;
        const char* to;
        // 0 marks a message whose Content-Type is message/partial; anything else gives -1. The
        // same words in another field, such as X-Note, do not count.
        int result;
    } cases[] = {
        {"To: a@x\r\nDelivered-To: box@y\r\n", "a@x,box@y", -1},
        {"To: box@y, a@x\r\nDelivered-To: box@y\r\n", "box@y, a@x", -1},
        {"Delivered-To: box@y\r\n", "box@y", -1},
        {"To: a@x\r\nContent-Type: message/partial; id=\"1\"\r\n", "a@x", 0},
        {"To: a@x\r\nX-Note: message/partial\r\n", "a@x", -1},
    };
    for (const Case& c : cases) {
        const QString header = QStringLiteral("Date: Sat, 5 Jan 2002 10:00:00 +0000\r\n"
                                              "Subject: \"hi\"\r\nFrom: f@x\r\nReply-To: r@x\r\nCc: c@x\r\n") +
                               QString::fromLatin1(c.header);
        CompanionRecord record;
        EXPECT_EQ(HeaderFieldsGet(header, record), c.result) << c.header;
        // The Delivered-To address is appended to the recipients unless To already lists it, and
        // it stands alone when To is absent.
        EXPECT_EQ(record.ToText, QString::fromLatin1(c.to)) << c.header;
        // 10:00 at +0000 is 19:00 in the zone set above, so the record holds local time.
        EXPECT_EQ(record.DateText, QStringLiteral("2002/01/05 19:00:00"));
        EXPECT_EQ(record.SubjectText, QStringLiteral("hi"));
        EXPECT_EQ(record.FromText, QStringLiteral("f@x"));
        // ExtraText receives the Reply-To address.
        EXPECT_EQ(record.ExtraText, QStringLiteral("r@x"));
        EXPECT_EQ(record.CcText, QStringLiteral("c@x"));
    }
}

TEST(HeaderFieldsGet, UnreadableDateLeavesTheDateEmpty) {
    CompanionRecord record;
    // A date that cannot be read is no failure of the call: the result is the usual -1 and the
    // other fields are still filled.
    EXPECT_EQ(HeaderFieldsGet(QStringLiteral("Date: not a date at all\r\nSubject: s\r\n"), record), -1);
    EXPECT_EQ(record.DateText, QString());
    EXPECT_EQ(record.SubjectText, QStringLiteral("s"));
}

class MailFiles : public ::testing::Test {
protected:
    // The file closes as f leaves scope, so its bytes are on disk before the caller reads the
    // path.
    QString write(const char* name, const QByteArray& bytes) {
        const QString path = dir_.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(MailFiles, HeaderReadAndFileText) {
    // The leading blank line separates the two readers: MailHeaderRead sees the header end at once
    // and returns nothing, while mode 1 of MailFileTextGet skips it and returns the two fields.
    const QByteArray mail = "\r\nFrom: a@x\r\nSubject: s\r\n\r\nbody\r\n";
    const QString path = write("mail.eml", mail);
    const QString lfPath = write("lf.eml", "From: a@x\nSubject: s\n\nbody\n");
    const QString noBlank = write("noblank.eml", "From: a@x\r\nSubject: s\r\n");
    const QString missing = dir_.filePath(QStringLiteral("none.eml"));

    // Bare LF line ends come back as CRLF.
    EXPECT_EQ(MailHeaderRead(lfPath), QStringLiteral("From: a@x\r\nSubject: s\r\n"));
    EXPECT_EQ(MailHeaderRead(noBlank), QStringLiteral("From: a@x\r\nSubject: s\r\n"));
    EXPECT_EQ(MailHeaderRead(path), QString());  // the file starts with the blank line
    EXPECT_EQ(MailHeaderRead(missing), QString());

    struct Case {
        QString path;
        // 1 asks for the header and gives nothing unless a blank line closes it; 2 and 3 both give
        // the whole file, and numbers outside 1 to 3 give an empty text.
        int mode;
        QString text;
    } cases[] = {
        {path, 1, QStringLiteral("From: a@x\r\nSubject: s\r\n")},
        {path, 2, QString::fromLatin1(mail)},
        {path, 3, QString::fromLatin1(mail)},
        {path, 0, QString()},
        {path, 4, QString()},
        {noBlank, 1, QString()},
        {missing, 2, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailFileTextGet(c.path, c.mode), c.text) << qPrintable(c.path) << " " << c.mode;
}

TEST(HeaderBadInput, GivesEmptyOrPartialResults) {
    // A header without a blank line, a parameter with an unbalanced quote.
    const QString noBlank = QStringLiteral("Subject: cut");
    EXPECT_EQ(HeaderValueGet(noBlank, QStringLiteral("Subject:"), 0), QStringLiteral("cut"));
    const QString unbalanced = QStringLiteral("Content-Disposition: attachment; filename=\"abc.txt\r\nX: y\r\n");
    // The value stops at the line end, so the missing quote does not pull in the X line, and the
    // lone opening quote is stripped.
    EXPECT_EQ(HeaderTextGet(unbalanced, QStringLiteral("filename="), -1, -1), QStringLiteral("abc.txt"));
    EXPECT_EQ(HeaderTextGet(QStringLiteral("Subject: \"\"\"\r\n"), QStringLiteral("Subject:"), 0, -1), QString());
    // An encoded word without its closing "?=" is returned undecoded.
    EXPECT_EQ(HeaderTextGet(QStringLiteral("Subject: =?ISO-2022-JP?B?GyRC\r\n"), QStringLiteral("Subject:"), 0, 0),
              QStringLiteral("=?ISO-2022-JP?B?GyRC"));
}

TEST(HeaderBadInput, OneMegabyteHeaderIsReadInLinearTime) {
    // A megabyte of lines that nearly match: "to:" in every line, never at its start.
    QString header;
    while (header.size() < 1 << 20) header += QStringLiteral("X-Filler: to: cc: to:\r\n");
    // A million blanks after the "a" must be trimmed from the value without rescanning them for
    // each one removed. The long line of x does not begin with a blank, so it is no continuation.
    const QString folded = QStringLiteral("Subject: a") + QString(1 << 20, u' ') + QStringLiteral("\r\n") +
                           QString(100000, u'x');
    // The filler comes to about 45,600 lines, and none of the names inside them may count as a
    // field.
    EXPECT_EQ(HeaderToCcGet(header), QString());
    EXPECT_EQ(HeaderValueGet(header + QStringLiteral("To: last@x\r\n"), QStringLiteral("to:"), 0),
              QStringLiteral("last@x"));
    EXPECT_EQ(HeaderValueGet(folded, QStringLiteral("Subject:"), 0), QStringLiteral("a"));
    QString many;
    // Going back to the top of the text for each of the 50,000 fields would make the work grow
    // with the square of their number.
    for (int i = 0; i < 50000; ++i) many += QStringLiteral("To: a%1@x\r\n").arg(i);
    EXPECT_EQ(HeaderAllGet(many, QStringLiteral("To:")).count(u','), 49999);
}

}  // namespace
