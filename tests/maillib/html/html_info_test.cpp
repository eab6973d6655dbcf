// The definition text: codes, sections, switches and the default.
#include "maillib/html/html_info.h"

#include "tests/support/text_list.h"

#include <gtest/gtest.h>

namespace {

using namespace HtmlChngeModule;

// The return value is the series number, 1 to 5 for the codes '5' to '9' and 0 for a single mark.
// For a series, the mark is its first member and the description lists how it goes on.
TEST(HtmlChkMojiGet, DecodesEveryKindOfCode) {
    struct Case {
        char16_t code;
        const char16_t* mark;
        const char16_t* description;
        int series;
    };
    const Case cases[] = {
        {u'A', u"■", u"■", 0},         {u'Z', u"[", u"[", 0},
        {u'a', u"]", u"]", 0},         {u'x', u"項", u"項", 0},
        {u'O', u".", u".", 0},         {u'k', u"┏", u"┏", 0},
        {u'y', u"", u"", 0},           {u'z', u"", u"", 0},
        {u'1', u"　", u"全角スペース", 0}, {u'3', u"\t", u"タブコード", 0},
        {u'4', u"１", u"全角１,２,３,･･･", 0}, {u'5', u"1", u"半角1,2,3,･･･", 1},
        {u'6', u"Ⅰ", u"Ⅰ,Ⅱ,Ⅲ,･･･", 2}, {u'7', u"①", u"①,②,③,･･･", 3},
        {u'8', u"一", u"一,二,三,･･･", 4}, {u'9', u"ⅰ", u"ⅰ,ⅱ,ⅲ,･･･", 5},
    };
    for (const Case& c : cases) {
        // Both outputs start filled, so a code that decodes to nothing, such as 'y', has to empty
        // them rather than leave them alone.
        QString mark = QStringLiteral("old");
        QString description = QStringLiteral("old");
        EXPECT_EQ(ChkMojiGet(QChar(c.code), mark, description), c.series) << char(c.code);
        EXPECT_EQ(mark, QString::fromUtf16(c.mark)) << char(c.code);
        EXPECT_EQ(description, QString::fromUtf16(c.description)) << char(c.code);
    }
    // An unknown code also returns 0, so the return value alone cannot tell it from a single mark;
    // only the untouched outputs show the difference.
    for (const char16_t unknown : {u'0', u'+', u'#', u'あ'}) {
        QString mark = QStringLiteral("old");
        QString description = QStringLiteral("kept");
        EXPECT_EQ(ChkMojiGet(QChar(unknown), mark, description), 0);
        EXPECT_EQ(mark, u"old");
        EXPECT_EQ(description, u"kept");
    }
}

QStringList marksOf(const QString* marks, int count) {
    QStringList list;
    for (int i = 0; i < count; ++i) list << marks[i];
    return list;
}

TEST(HtmlInfoSet, DefaultDefinitionGivesTheDescribedSettings) {
    HtmlChgRecord r;
    r.HTMLInfo = DefaultHTMLInfo();
    // The length adds up from the parts checked below: 15 start, 6 end and 12 heading marks, 5
    // series codes, 3 "+" signs, 4 switch digits and the 2 digits of the length 10.
    EXPECT_EQ(r.HTMLInfo.size(), 47);
    HTMLInfoSet(r);
    EXPECT_EQ(marksOf(r.StartMarks.data(), r.StartMarkCount),
              kivotest::texts({u"■", u"◆", u"●", u"◎", u"★", u"▼", u"┏", u"┃", u"┗", u"┌", u"│", u"└",
                           u"　", u" ", u"\t"}));
    EXPECT_EQ(marksOf(r.EndMarks.data(), r.EndMarkCount),
              kivotest::texts({u"。", u"．", u".", u")", u"）", u"」"}));
    EXPECT_EQ(marksOf(r.HeadMarks.data(), r.HeadMarkCount),
              kivotest::texts({u">", u"＞", u"§", u"■", u"◆", u"●", u"◎", u"★", u"▼", u"【", u"《", u"１"}));
    // The flags are indexed by the series number ChkMojiGet returns, so slot 0, its value for no
    // series, stays false.
    EXPECT_EQ(r.HeadSeries, (SeriesFlags{false, true, true, true, true, true}));
    EXPECT_EQ(r.StartSeries, SeriesFlags{});
    EXPECT_EQ(r.EndSeries, SeriesFlags{});
    EXPECT_FALSE(r.TrimLeading);
    EXPECT_TRUE(r.EmptyLineBreak);
    EXPECT_TRUE(r.UrlLineBreak);
    EXPECT_TRUE(r.RuleLineBreak);
    EXPECT_EQ(r.RuleLength, 10);
}

// A definition is three code sections, for start, end and heading marks, each closed by "+", then
// one digit each for trim, empty line, URL and rule, then the rule length. The tail "1000250"
// therefore reads as trim on, the other three off, length 250.
TEST(HtmlInfoSet, SectionsSwitchesAndLimits) {
    struct Case {
        const char16_t* info;
        int starts, ends, heads;
        bool trim, empty, url, rule;
        int length;
    };
    const Case cases[] = {
        // 21 start marks keep the first 20; 16 end marks the first 15.
        {u"ABCDEFGHIJKLMNOPQRSTU+ABCDEFGHIJKLMNOP+A+1000250", 20, 15, 1, true, false, false, false, 250},
        // Series codes beyond the room still count; unknown codes add nothing.
        {u"#0A++5+0100", 1, 0, 0, false, true, false, false, 0},
        // Every slot off: three "+" in a row.
        {u"+++010112", 0, 0, 0, false, true, false, true, 12},
        // Fewer than three "+": the unclosed sections are empty, switches off.
        {u"AB+CD", 2, 0, 0, false, false, false, false, 0},
        {u"ABC", 0, 0, 0, false, false, false, false, 0},
        {u"", 0, 0, 0, false, false, false, false, 0},
        // A switch is on for any digit but 0; the length stops at a non-digit
        // and stays within 16 bits.
        {u"+++9a0 7x", 0, 0, 0, true, false, false, false, 7},
        {u"+++1111999999", 0, 0, 0, true, true, true, true, 32767},
    };
    for (const Case& c : cases) {
        HtmlChgRecord r;
        r.HTMLInfo = QString::fromUtf16(c.info);
        HTMLInfoSet(r);
        const QString at = r.HTMLInfo;
        EXPECT_EQ(r.StartMarkCount, c.starts) << qPrintable(at);
        EXPECT_EQ(r.EndMarkCount, c.ends) << qPrintable(at);
        EXPECT_EQ(r.HeadMarkCount, c.heads) << qPrintable(at);
        EXPECT_EQ(r.TrimLeading, c.trim) << qPrintable(at);
        EXPECT_EQ(r.EmptyLineBreak, c.empty) << qPrintable(at);
        EXPECT_EQ(r.UrlLineBreak, c.url) << qPrintable(at);
        EXPECT_EQ(r.RuleLineBreak, c.rule) << qPrintable(at);
        EXPECT_EQ(r.RuleLength, c.length) << qPrintable(at);
    }
    // Here the 21 codes "A" to "U" overfill the start marks before the series code "5" is reached.
    // The series still has to be noted, since it sets a flag and takes no mark slot.
    HtmlChgRecord r;
    r.HTMLInfo = QStringLiteral("ABCDEFGHIJKLMNOPQRSTU5++1+0000");
    HTMLInfoSet(r);
    EXPECT_EQ(r.StartMarks[19], u"「");  // "T", the 20th
    EXPECT_TRUE(r.StartSeries[1]);
    // Code "1" is the full-width blank, so a blank mark is stored like any other and is not taken
    // for an empty slot.
    EXPECT_TRUE(r.HeadMarks[0] == u"　");
}

// One record is parsed twice. The default leaves five heading series and twelve heading marks
// behind, and the second definition has only empty sections, so whatever remains afterwards would
// be left over from the first parse.
TEST(HtmlInfoSet, ParsingAgainClearsTheOldSeries) {
    HtmlChgRecord r;
    r.HTMLInfo = DefaultHTMLInfo();
    HTMLInfoSet(r);
    r.HTMLInfo = QStringLiteral("+++0000");
    HTMLInfoSet(r);
    EXPECT_EQ(r.HeadSeries, SeriesFlags{});
    EXPECT_EQ(r.HeadMarkCount, 0);
    // The slot's text must go as well, not just the count.
    EXPECT_TRUE(r.HeadMarks[0].isEmpty());
}

}  // namespace
