// A shown page nests no deeper than the bound: the tags past it are left out,
// their content kept, and what does not nest in a browser (void elements,
// elements whose end tag may be left out, self-closed SVG, comments, raw
// texts) is neither counted nor touched.
#include "maillib/html/html_depth.h"

#include <gtest/gtest.h>

namespace {

constexpr int kMost = HtmlDepth::kMostDepth;

QString Times(const QString& text, int count) { return text.repeated(count); }

TEST(HtmlDepth, TagsPastTheBoundAreLeftOutAndOthersKept) {
    const QString div = QStringLiteral("<div class=\"q\">");
    const QString end = QStringLiteral("</div>");
    struct Case {
        const char* name;
        QString page;
        QString shown;
    };
    const Case cases[] = {
        {"nested and closed", Times(div, kMost + 50) + QStringLiteral("本文") + Times(end, kMost + 50),
         Times(div, kMost) + QStringLiteral("本文") + Times(end, kMost)},
        {"never closed", Times(QStringLiteral("<div>"), 100000) + QStringLiteral("x"),
         Times(QStringLiteral("<div>"), kMost) + QStringLiteral("x")},
        {"a '>' in a quoted value", Times(QStringLiteral("<b title='a>b'>"), kMost + 1),
         Times(QStringLiteral("<b title='a>b'>"), kMost)},
        {"the text after the deep part nests again",
         Times(div, kMost + 1) + Times(end, kMost + 1) + Times(div, 3) + QStringLiteral("後"),
         Times(div, kMost) + Times(end, kMost) + Times(div, 3) + QStringLiteral("後")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString flat = HtmlDepth::Flattened(c.page);
        EXPECT_EQ(flat, c.shown);
        EXPECT_EQ(HtmlDepth::Flattened(flat), flat);
    }
}

// Markup read as the browser reads it: a comment ends where the browser ends
// it, a quote or ">" counts only where the tokenizer takes it; past an svg or
// math element a raw-text element is renamed and read as markup.
TEST(HtmlDepth, TagsTheBrowserSeesAreCountedHoweverTheMarkupHidesThem) {
    const QString divs = Times(QStringLiteral("<div>"), kMost + 10);
    const QString kept = Times(QStringLiteral("<div>"), kMost);
    struct Case {
        const char* name;
        QString before;  // what stands before the divs, unchanged
        QString after;   // and after them
    };
    const Case cases[] = {
        {"a whole comment '<!-->'", QStringLiteral("<!-->"), QStringLiteral("-->")},
        {"a whole comment '<!--->'", QStringLiteral("<!--->"), QStringLiteral("-->")},
        {"a comment ended by '--!>'", QStringLiteral("<!-- a --!>"), QStringLiteral("-->")},
        {"a bogus comment '<!'", QStringLiteral("<!x <!-- >"), QStringLiteral("-->")},
        {"a bogus end tag", QStringLiteral("</1 <!-- >"), QStringLiteral("-->")},
        {"a processing instruction", QStringLiteral("<?x <!-- ?>"), QStringLiteral("-->")},
        {"a CDATA section outside SVG", QStringLiteral("<![CDATA[ >"), QStringLiteral("]]>")},
        {"a quote in an unquoted value", QStringLiteral("<i a=b=\"c>"), QStringLiteral("\">")},
        {"a quote after a blank", QStringLiteral("<i a = 'x>y' b>"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int opened = c.before.startsWith(QStringLiteral("<i")) ? 1 : 0;
        const QString flat = HtmlDepth::Flattened(c.before + divs + c.after);
        EXPECT_EQ(flat, c.before + Times(QStringLiteral("<div>"), kMost - opened) + c.after);
    }
    // In SVG a style's text is markup: renamed, its divs are counted.
    const QString svg = QStringLiteral("<svg><style>") + divs + QStringLiteral("</style></svg>");
    const QString flat = HtmlDepth::Flattened(svg);
    EXPECT_TRUE(flat.startsWith(QStringLiteral("<svg><x-style><div>"))) << flat.left(40).toStdString();
    EXPECT_EQ(flat.count(QStringLiteral("<div>")), kMost - 2);
    EXPECT_EQ(HtmlDepth::Flattened(QStringLiteral("<math></math><title>t</title>")),
              QStringLiteral("<math></math><x-title>t</x-title>"));
    EXPECT_EQ(HtmlDepth::Flattened(kept), kept);
}

TEST(HtmlDepth, WhatDoesNotNestIsLeftAsItIs) {
    const QString deep = Times(QStringLiteral("<div>"), kMost - 1);
    const QString pages[] = {
        deep + Times(QStringLiteral("<p>段落<li>項目<br><img src=x><td>"), 2000),
        deep + QStringLiteral("<svg>") + Times(QStringLiteral("<rect width=1 />"), 2000) + QStringLiteral("</svg>"),
        deep + QStringLiteral("<!--") + Times(QStringLiteral("<div>"), 2000) + QStringLiteral("-->"),
        deep + QStringLiteral("<style>a<b{}") + Times(QStringLiteral("<div>"), 2000) + QStringLiteral("</STYLE >"),
        deep + QStringLiteral("<textarea>") + Times(QStringLiteral("<div>"), 2000),
        QStringLiteral("<html><head><title>件名</title></head><body><table><tr><td><div>本文</div></table>"),
        QStringLiteral("<div"),
        QString(),
    };
    for (const QString& page : pages) EXPECT_EQ(HtmlDepth::Flattened(page), page) << page.left(200).toStdString();
}

}  // namespace
