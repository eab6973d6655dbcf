// A shown page stands still: the station's style goes first (after what must
// open a page), the elements that move by themselves and the keyframes rules
// are renamed however they are written, and a page made so is left alone.
#include "maillib/html/html_still.h"

#include <gtest/gtest.h>

namespace {

const QString kStyle = QString::fromLatin1(HtmlStill::kStillStyle);

TEST(HtmlStill, MovingElementsAndKeyframesAreRenamedAndTheStyleGoesFirst) {
    struct Case {
        const char* page;
        const char* shown;  // "¶" stands for the station's style
    };
    const Case cases[] = {
        {"<p>本文</p>", "¶<p>本文</p>"},
        {"<MARQUEE behavior=alternate>お知らせ</Marquee >", "¶<x-MARQUEE behavior=alternate>お知らせ</x-Marquee >"},
        {"<svg><animateTransform attributeName=transform/><ANIMATE/><set to=1></set><animateMotion>"
         "<animateColor></svg>",
         "¶<svg><x-animateTransform attributeName=transform/><x-ANIMATE/><x-set to=1></x-set><x-animateMotion>"
         "<x-animateColor></svg>"},
        // Written inside a frame's document.
        {"<iframe srcdoc=\"<marquee>枠</marquee>\"></iframe>", "¶<iframe srcdoc=\"<x-marquee>枠</x-marquee>\"></iframe>"},
        // Other names that start alike, and no tag at all.
        {"<marquees><settings><animated><set-x>&lt;marquee&gt;", "¶<marquees><settings><animated><set-x>&lt;marquee&gt;"},
        {"<style>@keyframes a{}@-webkit-KEYFRAMES b{}@k\\65 yframes c{}@\\6B\teyframes d{}@\\keyframes e{}</style>",
         "¶<style>@x-keyframes a{}@x--webkit-KEYFRAMES b{}@x-k\\65 yframes c{}@x-\\6B\teyframes d{}"
         "@x-\\keyframes e{}</style>"},
        // Other rules.
        {"<style>@media print{} @font-face{} a@keyframe</style>", "¶<style>@media print{} @font-face{} a@keyframe</style>"},
        // After the doctype and the comments before it: no quirks mode.
        {"\n<!-- a --> <!DOCTYPE html>\n<html>", "\n<!-- a --> <!DOCTYPE html>¶\n<html>"},
        {"<!-- <marquee> --><p>", "<!-- <x-marquee> -->¶<p>"},
        {"<!-- open", "¶<!-- open"},
        // Comments as the browser ends them.
        {"<!--><p>", "<!-->¶<p>"},
        {"<!---><p>-->", "<!--->¶<p>-->"},
        {"<!-- a --!><p>", "<!-- a --!>¶<p>"},
        {"<?x><!x><p>", "<?x><!x>¶<p>"},
        // An SVG style, whose keyframes character references hide, is no
        // style sheet.
        {"<svg><style>&#64;keyframes t{}</style></svg>", "¶<svg><x-style>&#64;keyframes t{}</x-style></svg>"},
        {"<marquee", "¶<x-marquee"},
        {"", "¶"},
    };
    for (const Case& c : cases) {
        QString shown = QString::fromUtf8(c.shown);
        shown.replace(QStringLiteral("¶"), kStyle);
        const QString stilled = HtmlStill::Stilled(QString::fromUtf8(c.page));
        EXPECT_EQ(stilled, shown) << c.page;
        // Made once: the page file of an opened mail is not written anew.
        EXPECT_EQ(HtmlStill::Stilled(stilled), stilled) << c.page;
    }
}

}  // namespace

namespace {

// A sheet the page links: only its keyframes rules change.
TEST(HtmlStill, ALinkedSheetLosesItsKeyframes) {
    EXPECT_EQ(HtmlStill::StilledSheet(QStringLiteral("@import \"b.css\";@-webkit-keyframes a{}div{color:red}")),
              QStringLiteral("@import \"b.css\";@x--webkit-keyframes a{}div{color:red}"));
    const QString plain = QStringLiteral("div{color:red}");
    EXPECT_EQ(HtmlStill::StilledSheet(plain), plain);
}

// An SVG picture: the style goes first in its root element, whatever its
// prefix, and its moving elements and keyframes are renamed.
TEST(HtmlStill, AnSvgPictureStandsStill) {
    const QString style = QString::fromLatin1(HtmlStill::kStillSvgStyle);
    struct Case {
        const char* svg;
        const char* shown;  // "¶" stands for the station's style
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\"?><!-- c --><svg xmlns=\"http://www.w3.org/2000/svg\"><style>@keyframes p{}</style>"
         "<rect><animate/></rect></svg>",
         "<?xml version=\"1.0\"?><!-- c --><svg xmlns=\"http://www.w3.org/2000/svg\">¶<style>@x-keyframes p{}</style>"
         "<rect><x-animate/></rect></svg>"},
        {"<s:svg xmlns:s=\"http://www.w3.org/2000/svg\"><s:animateTransform></s:animateTransform></s:svg>",
         "<s:svg xmlns:s=\"http://www.w3.org/2000/svg\">¶<s:x-animateTransform></s:x-animateTransform></s:svg>"},
        {"<?xml-stylesheet href=\"data:text/css,x\"?><svg/>", "<?x-xml-stylesheet href=\"data:text/css,x\"?><svg/>"},
    };
    for (const Case& c : cases) {
        QString shown = QString::fromUtf8(c.shown);
        shown.replace(QStringLiteral("¶"), style);
        const QString stilled = HtmlStill::StilledSvg(QString::fromUtf8(c.svg));
        EXPECT_EQ(stilled, shown) << c.svg;
        EXPECT_EQ(HtmlStill::StilledSvg(stilled), stilled) << c.svg;
    }
}

}  // namespace
