/*
 * Checks text helpers that take delimited strings apart: lists joined by null characters, texts
 * with unwanted characters at their ends, and comma lists whose quoted stretches may hold commas.
 * The splitters hand back one piece for each call together with what is needed to go on, either
 * the remaining text or the position of the separator. Positions count from one, and 0 means that
 * no separator was left.
 */
#include "foundation/text/base_texts.h"

#include "foundation/truth.h"

#include <gtest/gtest.h>

using namespace BaseModule;

TEST(BaseTexts, NullCharSplitWalksAMultiSelection) {
    const QString selection = QStringLiteral("/home/u/.") + QChar(0) + QStringLiteral("a.txt") + QChar(0) +
                              QStringLiteral("b.txt");
    QString head;
    QString rest = NullCharSplit(selection, head);
    // The dot that ends the folder entry is dropped from the head.
    EXPECT_EQ(head, QStringLiteral("/home/u/"));
    rest = NullCharSplit(rest, head);
    EXPECT_EQ(head, QStringLiteral("a.txt"));
    rest = NullCharSplit(rest, head);
    EXPECT_EQ(head, QStringLiteral("b.txt"));
    // The last piece has no null after it, so the rest becomes empty, which tells a caller to
    // stop.
    EXPECT_EQ(rest, QString());
    EXPECT_EQ(NullCharCut(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")), QStringLiteral("ab"));
    EXPECT_EQ(NullCharCut(QStringLiteral("abcd")), QStringLiteral("abcd"));
}

struct TrimCase {
    QString text;
    // 0 trims only blanks, tabs and line breaks; another code is trimmed as well as those. It is
    // compared as a CP932 byte: 0xB1 is the half-width ｱ.
    int code;
    QString trimmed;
};

TEST(BaseTexts, TrimCharsTable) {
    // ESC must survive trimming, because it begins the sequences that switch character sets in
    // ISO-2022-JP text. The blank before the last ESC therefore stays too.
    const QString esc(QChar(27));
    const TrimCase cases[] = {
        {QStringLiteral("\t\r\n  abc \r\n"), 0, QStringLiteral("abc")},
        {esc + QStringLiteral("$B ") + esc, 0, esc + QStringLiteral("$B ") + esc},
        {QStringLiteral("\\\\dir\\ "), 92, QStringLiteral("dir")},
        {QStringLiteral("\\dir"), 0, QStringLiteral("\\dir")},
        {QStringLiteral("   "), 0, QString()},
        {QStringLiteral("\u3000全角\u3000"), 0, QStringLiteral("\u3000全角\u3000")},
        {QStringLiteral("ｱｲｱ"), int(0xB1), QStringLiteral("ｲ")},
    };
    for (const TrimCase& c : cases) EXPECT_EQ(TrimChars(c.text, c.code), c.trimmed) << c.text.toStdString();
    // True means the character is kept and so ends the trimming; false means it is trimmed away.
    EXPECT_EQ(TrimCharChk(QChar(27), 0), kTrue);
    EXPECT_EQ(TrimCharChk(QChar(32), 0), kFalse);
    EXPECT_EQ(TrimCharChk(QChar('x'), 'x'), kFalse);
}

struct QuotedFieldCase {
    const char* text;
    int start;
    const char* field;
    int separatorPos;
};

class QuotedField : public ::testing::TestWithParam<QuotedFieldCase> {};

TEST_P(QuotedField, CommaListWithDoubleQuotes) {
    const QuotedFieldCase& c = GetParam();
    // A value that no row expects, so a call that left the position unset would fail.
    int separatorPos = -7;
    const QString field = QuotedFieldGet(QString::fromUtf8(c.text), c.start, separatorPos, QStringLiteral(","),
                                         QStringLiteral("\""), QStringLiteral("\""));
    EXPECT_EQ(field, QString::fromUtf8(c.field));
    EXPECT_EQ(separatorPos, c.separatorPos);
}

// In the first row the comma after the address is the 18th character, so the second row goes on
// from 19 and drops the blank there. A quote that never closes protects nothing: the field in
// "open, never closed" ends at its comma.
INSTANTIATE_TEST_SUITE_P(
    BaseTexts, QuotedField,
    ::testing::Values(QuotedFieldCase{"\"Doe, John\" <j@x>, b@y", 1, "\"Doe, John\" <j@x>", 18},
                      QuotedFieldCase{"\"Doe, John\" <j@x>, b@y", 19, "b@y", 0},
                      QuotedFieldCase{"a@x, \"B, C\" <b@y>", 1, "a@x", 4},
                      QuotedFieldCase{" \"x,y\" \"p,q\" <a@b>, c", 1, "\"x,y\" \"p,q\" <a@b>", 19},
                      QuotedFieldCase{"\"open, never closed", 1, "\"open", 6},
                      QuotedFieldCase{"plain", 1, "plain", 0}));

TEST(BaseTexts, QuotedFieldGetWithGroupQuotes) {
    // The group syntax: ":" opens and ";" closes a stretch whose commas do not count.
    int separatorPos = 0;
    const QString text = QStringLiteral("team: a@x, b@y;, c@z");
    EXPECT_EQ(QuotedFieldGet(text, 1, separatorPos, QStringLiteral(","), QStringLiteral(":"), QStringLiteral(";")),
              QStringLiteral("team: a@x, b@y;"));
    EXPECT_EQ(separatorPos, 16);
    // The final true asks for the position alone: the text comes back empty while the separator is
    // still reported at 16.
    EXPECT_EQ(QuotedFieldGet(text, 1, separatorPos, QStringLiteral(","), QStringLiteral(":"), QStringLiteral(";"), true),
              QString());
    EXPECT_EQ(separatorPos, 16);
}

// Each pair opens and closes a quoted stretch, 200000 in a row. A solution that called itself once
// for each stretch could run out of stack here. The comma follows 400000 quotes, hence 400001.
TEST(BaseTexts, QuotedFieldGetSurvivesManyQuotes) {
    QString text;
    for (int i = 0; i < 200000; ++i) text += QStringLiteral("\"\"");
    text += QStringLiteral(",x");
    int separatorPos = 0;
    QuotedFieldGet(text, 1, separatorPos, QStringLiteral(","), QStringLiteral("\""), QStringLiteral("\""));
    EXPECT_EQ(separatorPos, 400001);
}
