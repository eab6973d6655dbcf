// Text to HTML: paragraphs, breaks, headings, links and the escaping of mail
// text, in both modes.
#include "maillib/html/text_to_html.h"

#include "maillib/html/html_charset.h"
#include "platform/cp932.h"
#include "tests/support/temp_program_folder.h"

#include "tests/support/text_list.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using namespace HtmlChngeModule;

// A record with the default definition and template parts that show only the
// contents, a "|" and the body.
HtmlChgRecord recordOf(int htmlMode, const QString& info = DefaultHTMLInfo()) {
    HtmlChgRecord r;
    // HTMLInfoSet gets nothing but the record, so the definition text has to be in place before
    // the call.
    r.HTMLInfo = info;
    HTMLInfoSet(r);
    r.HtmlMode = htmlMode;
    r.TemplatePart[4] = QStringLiteral("|");
    return r;
}

// The body of a page made by recordOf.
QString bodyOf(const HtmlChgRecord& r, const QString& text) {
    const QString page = TextToHtmlText(r, text);
    // In HTML mode part 4 is put out twice, before and after the contents, so the page is "|" +
    // contents + "|" + body. The search starts at 1 to pass the first bar; without headings the
    // page is "||body" and the cut falls at 2. A "|" in a heading would break this. Text mode uses
    // no template parts, so the whole page is the body.
    return r.HtmlMode ? page.mid(page.indexOf(u'|', 1) + 1) : page;
}

// A null html means that the HTML body is not checked for that case. The link test runs in HTML
// mode only and leaves plain null.
struct Case {
    const char16_t* name;
    const char16_t* text;
    const char16_t* plain;  // text mode
    const char16_t* html;   // body in HTML mode
};

TEST(TextToHtml, ParagraphsBreaksAndRules) {
    // Lines are joined unless something calls for a break, and two reasons at the same place give
    // one break: after "あ。" the indented line adds no second one. An empty line between "あ" and
    // "い" also gives a single CR LF. Headings and lines with a web address end in a break even as
    // the last line, as "あ③の件\r\n" shows.
    const Case cases[] = {
        {u"lines without an end mark join", u"あいう\r\nえお\r\nかき", u"あいうえおかき", u"あいうえおかき"},
        {u"an end mark breaks after", u"文です。\r\n次", u"文です。\r\n次", u"文です。<BR>\r\n次"},
        {u"indent breaks before", u"あ\r\n　い", u"あ\r\n　い", u"あ<BR>\r\n　い"},
        {u"no second break after a break", u"あ。\r\n　い", u"あ。\r\n　い", u"あ。<BR>\r\n　い"},
        {u"empty line breaks", u"あ\r\n\r\nい", u"あ\r\nい", u"あ<BR>\r\nい"},
        {u"a final CR LF is an empty last line", u"あ\r\n", u"あ\r\n", u"あ<BR>\r\n"},
        {u"empty text", u"", u"", u""},
        {u"ten equal signs are a rule", u"あ\r\n==========\r\nい", u"あ\r\n==========\r\nい",
         u"あ<BR>\r\n==========<BR>\r\nい"},
        {u"trailing blanks do not hide a rule", u"あ\r\n----------  \r\nい", u"あ\r\n----------\r\nい",
         u"あ<BR>\r\n----------<BR>\r\nい"},
        {u"nine are not", u"あ\r\n=========\r\nい", u"あ=========い", u"あ=========い"},
        {u"quote lines are headings", u">引用\r\n>引用2", u">引用\r\n>引用2\r\n", nullptr},
        {u"series 3 heads", u"あ\r\n③の件", u"あ③の件\r\n", nullptr},
        {u"full-width 5 is no series", u"あ\r\n５の件", u"あ５の件", u"あ５の件"},
        {u"full-width 1 is a heading mark", u"あ\r\n１の件", u"あ１の件\r\n", nullptr},
        {u"series seen past leading blanks", u"あ\r\n  3. 項目", u"あ\r\n  3. 項目\r\n", nullptr},
        {u"a web address stands alone", u"見て http://x.example/ です\r\n次",
         u"見て http://x.example/ です\r\n次", nullptr},
        {u"text mode adds no markup", u"<b>&\"", u"<b>&\"", u"&lt;b&gt;&amp;&quot;"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(bodyOf(recordOf(0), text), QString::fromUtf16(c.plain)) << qPrintable(QString::fromUtf16(c.name));
        // fromUtf16 turns a null pointer into an empty string, so without this check the cases
        // with no HTML text would be compared with an empty body.
        if (c.html) {
            EXPECT_EQ(bodyOf(recordOf(-1), text), QString::fromUtf16(c.html))
                << qPrintable(QString::fromUtf16(c.name));
        }
    }
}

TEST(TextToHtml, TrimLeadingTakesBlanksOff) {
    // The two definitions differ only in the first digit of the last group. With 1 the ASCII and
    // full-width blanks before "い" are removed; with 0 they stay. In both the lines join, unlike
    // the default definition, where an indent breaks before the line. The final CR LF comes from
    // the end mark "。".
    const QString info = QStringLiteral("+MN+W+111110");
    EXPECT_EQ(bodyOf(recordOf(0, info), QStringLiteral("あ\r\n　  い。")), u"あい。\r\n");
    EXPECT_EQ(bodyOf(recordOf(0, QStringLiteral("+MN+W+011110")), QStringLiteral("あ\r\n　  い。")),
              u"あ　  い。\r\n");
}

TEST(TextToHtml, HeadingsGetAnchorsContentsAndBackLinks) {
    const HtmlChgRecord r = recordOf(-1);
    const QString page = TextToHtmlText(r, QStringLiteral("■見出し\r\n本文。\r\n  ■二つ目 & <x>"));
    // Contents entries and headings share a running number: entry LInksItem0002 leads to Link0002
    // in the body. The entry drops the blanks before the second heading, while the body keeps
    // them. Markup characters are escaped in both places.
    const QString contents =
        QStringLiteral("<A NAME=\"LInksItem0001\"><A HREF=\"#Link0001\">■見出し</A><BR>\r\n"
                       "<A NAME=\"LInksItem0002\"><A HREF=\"#Link0002\">■二つ目 &amp; &lt;x&gt;</A><BR>\r\n");
    // The back link stands in front of a heading and closes the section before it, so its number
    // is one lower: before Link0002 it leads to LInksItem0001, and before the first heading to
    // LInksItem0000.
    const QString body = QStringLiteral(
        "<BR>\r\n<A HREF=\"#LInksItem0000\">戻る</A><BR><BR>\r\n"
        "\r\n<BR><A NAME=\"Link0001\"><Font color=\"blue\">■見出し</font></A><BR>\r\n"
        "本文。<BR>\r\n"
        "<BR>\r\n<A HREF=\"#LInksItem0001\">戻る</A><BR><BR>\r\n"
        "\r\n<BR><A NAME=\"Link0002\"><Font color=\"blue\">  ■二つ目 &amp; &lt;x&gt;</font></A><BR>\r\n");
    EXPECT_EQ(page, QStringLiteral("|") + contents + QStringLiteral("|") + body);
}

TEST(TextToHtml, WebAndMailLinks) {
    // A line with a web link ends in <BR>, while a line with only a mail address does not. Mail
    // addresses are looked for after the web link too, but only the first one in a line is linked.
    // The address is escaped in the attribute as well as in the visible text: a quote stays part
    // of the address as &quot; and cannot close HREF.
    const Case cases[] = {
        {u"web link with a query", u"見て http://x.example/a?b=1&c=2 です", nullptr,
         u"見て \r\n<A HREF=\"http://x.example/a?b=1&amp;c=2\" TARGET=\"top\">http://x.example/a?b=1&amp;c=2</A> です<BR>\r\n"},
        {u"secure link ends at a non-ASCII character", u"https://s.example/p。", nullptr,
         u"\r\n<A HREF=\"https://s.example/p\" TARGET=\"top\">https://s.example/p</A>。<BR>\r\n"},
        {u"the address stops at angle brackets", u"<http://x.example/>", nullptr,
         u"&lt;\r\n<A HREF=\"http://x.example/\" TARGET=\"top\">http://x.example/</A>&gt;<BR>\r\n"},
        {u"web link, then a mail address after it", u"http://x.example/ mail: a.b@c.example", nullptr,
         u"\r\n<A HREF=\"http://x.example/\" TARGET=\"top\">http://x.example/</A> mail: "
         u"<A HREF=\"mailto:a.b@c.example\">a.b@c.example</A><BR>\r\n"},
        {u"mail address inside Japanese text", u"連絡は taro@example.jp まで", nullptr,
         u"連絡は <A HREF=\"mailto:taro@example.jp\">taro@example.jp</A> まで"},
        {u"one address per line", u"a@b.example c@d.example", nullptr,
         u"<A HREF=\"mailto:a@b.example\">a@b.example</A> c@d.example"},
        {u"an at-sign without a local part", u"x @ y", nullptr, u"x @ y"},
        {u"quotes and brackets from mail are escaped", u"\"q\"@h<i>.example", nullptr,
         u"<A HREF=\"mailto:&quot;q&quot;@h&lt;i&gt;.example\">&quot;q&quot;@h&lt;i&gt;.example</A>"},
        {u"a quote cannot end the web address attribute", u"http://x.example/\"onclick=\"a", nullptr,
         u"\r\n<A HREF=\"http://x.example/&quot;onclick=&quot;a\" TARGET=\"top\">"
         u"http://x.example/&quot;onclick=&quot;a</A><BR>\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bodyOf(recordOf(-1), QString::fromUtf16(c.text)), QString::fromUtf16(c.html))
            << qPrintable(QString::fromUtf16(c.name));
}

TEST(TextToHtml, PageFromTheBuiltInTemplateIsWrittenAsCp932) {
    kivotest::TempProgramFolder folder;
    HtmlChgRecord r;
    r.HTMLInfo = DefaultHTMLInfo();
    HTMLInfoSet(r);
    // The folder holds no Template.html, so this call fills in the built-in parts.
    HtmlTemplateRead(folder.file(QStringLiteral("Template.html")), r.TemplatePart);
    r.TextFile = folder.file(QStringLiteral("m.txt"));
    r.HtmlFile = folder.file(QStringLiteral("m.htm"));
    r.TitleText = QStringLiteral("件名 <&>");
    r.SenderText = QStringLiteral("太郎");
    r.DateLine = QStringLiteral("2026/12/14 10:00");
    QFile text(r.TextFile);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(Cp932::encode(u"本文です。"));
    // TextToHtml opens the text by its name, so the buffered bytes have to reach the disk first.
    text.close();

    const QString page = TextToHtml(r, -1);
    // Title, sender and date are escaped and set between the template parts. The text has no
    // headings, so the contents are empty and the two copies of part 4 stand side by side.
    EXPECT_EQ(page, QStringLiteral("<HTML><HEAD><TITLE>\r\n件名 &lt;&amp;&gt;"
                                   "</TITLE></HEAD><BODY BGCOLOR=\"#FFFFFF\">\r\n太郎\r\n"
                                   "2026/12/14 10:00\r\n件名 &lt;&amp;&gt;<HR SIZE=\"1\"><BR>"
                                   "<HR SIZE=\"1\"><BR>本文です。<BR>\r\n</BODY></HTML>\r\n"));
    // The file is not a plain copy of the returned page: it carries the charset declaration and
    // one more CR LF at the end.
    QFile written(r.HtmlFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file names the charset of its bytes.
    EXPECT_EQ(written.readAll(), Cp932::encode(HtmlCharset::ShiftJisDeclared(page) + QStringLiteral("\r\n")));

    // Without the write flag nothing is written; a missing text gives an
    // empty body.
    QFile::remove(r.HtmlFile);
    // The earlier file was removed first, since otherwise the check that nothing was written would
    // find it. In text mode no template text surrounds the missing body, so the whole result is
    // empty.
    r.TextFile = folder.file(QStringLiteral("none.txt"));
    r.HtmlMode = 0;
    EXPECT_EQ(TextToHtml(r, 0), QString());
    EXPECT_FALSE(QFile::exists(r.HtmlFile));
}

TEST(TextToHtmlLines, LineOperations) {
    QString text = QStringLiteral("a\r\nb\rc\n\r\n");
    QStringList lines;
    // LineNext moves pos on through the reference and makes it negative after the last line. Only
    // CR LF ends a line, so the lone CR and LF stay inside "b\rc\n", and the CR LF at the very end
    // leaves an empty third line.
    for (qsizetype pos = 0; pos >= 0;) lines << LineNext(text, pos);
    EXPECT_EQ(lines, kivotest::texts({u"a", u"b\rc\n", u""}));
    EXPECT_EQ(BlankRightTrim(QStringLiteral(" a\t　 ")), u" a");
    EXPECT_EQ(BlankLeftTrim(QStringLiteral(" \t　a ")), u"a ");
    // When the text is nothing but blanks the last one stays, here the tab.
    EXPECT_EQ(BlankLeftTrim(QStringLiteral("  \t")), u"\t");
    // Only the last characters count, as many as asked for: with 4 the "xx" is out of view, while
    // with 6 the "x" falls inside and differs from the dashes. An empty line is no rule, even for
    // a count of 0.
    EXPECT_TRUE(RuleLineChk(QStringLiteral("xx----"), 4));
    EXPECT_FALSE(RuleLineChk(QStringLiteral("x-----"), 6));
    EXPECT_FALSE(RuleLineChk(QString(), 0));
    const QString marks[] = {QStringLiteral("■"), QString()};
    // An empty text matches an empty mark, but only if the count takes that mark in: 2 reaches the
    // second entry, 1 stops before it.
    EXPECT_TRUE(MarkMatch(QString(), marks, 2));
    EXPECT_FALSE(MarkMatch(QString(), marks, 1));
    // The braces clear every flag, so just the two series switched on below can match. Each runs
    // from one to ten: "Ⅹ" and "十" are in, "Ⅺ" and "百" are out, and neither small Roman numerals
    // nor an empty text match.
    SeriesFlags series{};
    series[2] = series[4] = true;
    for (const char16_t* c : {u"Ⅰ", u"Ⅹ", u"一", u"十"}) EXPECT_TRUE(SeriesMatch(QString::fromUtf16(c), series));
    for (const char16_t* c : {u"1", u"Ⅺ", u"百", u"ⅰ", u""}) EXPECT_FALSE(SeriesMatch(QString::fromUtf16(c), series));
}

}  // namespace
