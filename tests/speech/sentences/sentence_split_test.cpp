// Cutting texts into sentences and applying the exclusion patterns.
#include "speech/sentences/sentence_split.h"

#include <gtest/gtest.h>

namespace {

using SpeechSentences::ExceptWord;
using SpeechSentences::GetExceptWord;
using SpeechSentences::Split;

// Checks the two steps a text goes through on its way to the voice. Split cuts it into sentences,
// and GetExceptWord applies the exclusion patterns by running ExceptWord for one pattern after the
// other. Both work on plain strings without an engine or a form, so most tests here are tables of
// a text and its expected result, with the case's name in the trace. This helper just turns the
// Japanese literals into QString.
QString S(const char16_t* text) { return QString::fromUtf16(text); }

TEST(SentenceSplit, CutsOnTheCharacterClasses) {
    // 。 and its half-width form cut at once, while ！ and ! cut only when a blank or a line break
    // follows. Other breaks and blanks vanish, so lines run together. Marks such as ※, 【 and [
    // open a new sentence only after a blank or a break. A repeated ※A is added once, but はい。
    // stays twice.
    const struct {
        const char* name;
        QString text;
        QStringList sentences;
    } cases[] = {
        {"two sentences", S(u"今日は晴れ。明日は雨。"), {S(u"今日は晴れ。"), S(u"明日は雨。")}},
        {"end marks alone give none", S(u"。。"), {}},
        {"half-width end", S(u"ﾃｽﾄ｡ﾂｷﾞ"), {S(u"ﾃｽﾄ｡"), S(u"ﾂｷﾞ")}},
        {"a break after ！ cuts", S(u"すごい！ 次です"), {S(u"すごい！"), S(u"次です")}},
        {"a break after ! cuts", S(u"wow!\r\nnext"), {S(u"wow!"), S(u"next")}},
        {"no break after ！ stays one", S(u"すごい！次です"), {S(u"すごい！次です")}},
        {"lines run together", S(u"一行目\r\n二行目\r\n三行目"), {S(u"一行目二行目三行目")}},
        {"a blank between Latin words goes", S(u"hello world."), {S(u"helloworld.")}},
        {"rules and full-width blanks go", S(u"──────\r\n　見出し＝＝\r\n本文。"), {S(u"見出し本文。")}},
        {"a repeated mark sentence is added once", S(u"※A ※A"), {S(u"※A")}},
        {"the square is dropped", S(u"■見出し"), {S(u"見出し")}},
        {"a mark after a break opens a sentence", S(u"前の文\r\n【お知らせ】明日"), {S(u"前の文"), S(u"【お知らせ】明日")}},
        {"a mark inside a line stays", S(u"AとB・C。"), {S(u"AとB・C。")}},
        {"a bracket after a blank opens", S(u"abc [1] def"), {S(u"abc"), S(u"[1]def")}},
        {"quotes stay inside", S(u"「こんにちは」と言った。"), {S(u"「こんにちは」と言った。")}},
        {"a sentence is compared before its end mark", S(u"はい。はい。"), {S(u"はい。"), S(u"はい。")}},
        {"blanks only give none", S(u"  \r\n\t "), {}},
        {"stars between marks", S(u"☆印 ▼印"), {S(u"☆印"), S(u"▼印")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Split(c.text), c.sentences);
    }
}

// A text that runs on without a sentence end (a log, a list of English
// lines) is handed to the voice in bounded pieces, cut at line ends.
TEST(SentenceSplit, ALongTextWithoutSentenceEndsIsCutIntoBoundedPieces) {
    QStringList lines;
    // Each line is 62 letters long: two digits and 60 x. Three lines make 186 letters and a fourth
    // would make 248, over the bound of 200 that the next text shows, so 30 lines give ten pieces.
    for (int k = 0; k < 30; ++k) lines << QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')) + QString(60, u'x');
    const QStringList byLines = Split(lines.join(QStringLiteral("\r\n")));
    ASSERT_EQ(byLines.size(), 10);
    for (int i = 0; i < byLines.size(); ++i)
        EXPECT_EQ(byLines[i], lines.mid(i * 3, 3).join(QString())) << "three whole lines a piece";

    // 450 letters without a line end leave no better place, so the cut falls at exactly 200 and
    // 400.
    const QString noLines = QString(200, u'a') + QString(200, u'b') + QString(50, u'c');
    EXPECT_EQ(Split(noLines), (QStringList{QString(200, u'a'), QString(200, u'b'), QString(50, u'c')}));

    // The second argument bounds the number of sentences; what lies beyond is dropped, not joined
    // to the last one, and 0 gives an empty list.
    EXPECT_EQ(Split(noLines, 2), (QStringList{QString(200, u'a'), QString(200, u'b')}));
    EXPECT_EQ(Split(S(u"一。二。三。四。"), 3), (QStringList{S(u"一。"), S(u"二。"), S(u"三。")}));
    EXPECT_TRUE(Split(S(u"一。二。"), 0).isEmpty());
}

TEST(ExceptWord, AppliesTheThreeForms) {
    // A plain word is cut out until it is gone: aabb becomes ab, then nothing. With head* the run
    // of ASCII from the head on becomes a comma, or nothing at the end of the text. With head*tail
    // all up to the tail becomes a comma, and the tail is searched from inside the head: in xabay,
    // aba and ba share letters and x,y remains. For ！* on すごい！！ the first ！ turns into a comma and
    // the second, now at the end, just goes.
    const struct {
        const char* name;
        QString pattern;
        QString text;
        QString result;
    } cases[] = {
        {"word", S(u"ab"), S(u"xabyab"), S(u"xy")},
        {"word cut again where a cut makes one", S(u"ab"), S(u"aabb"), S(u"")},
        {"word is exact in case and width", S(u"ab"), S(u"AB ａｂ"), S(u"AB ａｂ")},
        {"head only with text behind", S(u"ab*"), S(u"見てabc.de！"), S(u"見て,！")},
        {"head only to the end", S(u"ab*"), S(u"見てabc.de"), S(u"見て")},
        // Only the address goes: the run stops at the first letter that is
        // no ASCII, kana and kanji (half-width kana too) are spoken.
        {"head only stops at kana", S(u"http*"), S(u"詳しくはhttp://example.jp/を見てください。"),
         S(u"詳しくは,を見てください。")},
        {"head only stops at kanji", S(u"http*"), S(u"http://a.jp/詳細"), S(u",詳細")},
        {"head only stops at half-width kana", S(u"http*"), S(u"案内http://a.jp/ｺﾁﾗ"), S(u"案内,ｺﾁﾗ")},
        {"head and tail", S(u"http*html"), S(u"見てhttp://a.jp/x.htmlです"), S(u"見て,です")},
        {"tail may overlap the head", S(u"aba*ba"), S(u"xabay"), S(u"x,y")},
        {"a missing tail leaves the text", S(u"http*html"), S(u"http://a.jp/"), S(u"http://a.jp/")},
        {"the black circle goes", S(u"●"), S(u"●重要●"), S(u"重要")},
        {"further stars of a tail are plain", S(u"a*b*"), S(u"xab*y"), S(u"x,y")},
        // Patterns that would never end by the plain rule end here.
        {"empty pattern is skipped", S(u""), S(u"abc"), S(u"abc")},
        {"empty head is skipped", S(u"*"), S(u"abc"), S(u"abc")},
        {"empty head with a comma tail is skipped", S(u"*,"), S(u"a,b"), S(u"a,b")},
        {"comma head before wide text ends", S(u",*"), S(u"a,！b"), S(u"a,！b")},
        {"comma head and tail end", S(u",*,"), S(u"a,b"), S(u"a,b")},
        {"wide head ends", S(u"！*"), S(u"すごい！！"), S(u"すごい,")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExceptWord(c.pattern, c.text), c.result);
    }
}

TEST(ExceptWord, PatternsApplyInOrderEachOnTheLastResult) {
    // The same three patterns as in the default settings file. An address without html passes the
    // first unchanged and is taken by the second.
    const QStringList defaults{S(u"http*html"), S(u"http*"), S(u"●")};
    EXPECT_EQ(GetExceptWord(defaults, S(u"●詳しくはhttp://a.jp/i.htmlを")), S(u"詳しくは,を"));
    EXPECT_EQ(GetExceptWord(defaults, S(u"案内http://a.jp/")), S(u"案内"));
    EXPECT_EQ(GetExceptWord(defaults, S(u"詳しくはhttp://example.jp/を見てください。")), S(u"詳しくは,を見てください。"));
    EXPECT_EQ(GetExceptWord({}, S(u"そのまま")), S(u"そのまま"));
    // With cd first, acdb becomes ab, which the second pattern then removes. In the other order ab
    // is not there yet when its turn comes, and it remains.
    EXPECT_EQ(GetExceptWord({S(u"cd"), S(u"ab")}, S(u"acdb")), S(u""));
    EXPECT_EQ(GetExceptWord({S(u"ab"), S(u"cd")}, S(u"acdb")), S(u"ab"));
}

}  // namespace
