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
