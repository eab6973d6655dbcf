// The station's rules for showing a page, put on for a browser that hands
// the document back and taken off again: what is given stands still with
// its frames sandboxed, and what comes back is the page, whatever of it
// already looked like a mark of the rules; a browser's writing of the
// document loses the rules as well.
#include "maillib/html/html_frames.h"
#include "maillib/html/html_page_rules.h"
#include "maillib/html/html_still.h"
#include "tests/support/drawing_pages.h"
#include "tests/support/self_loading_pages.h"

#include <gtest/gtest.h>

namespace {

const QString kRulesStyle = QString::fromLatin1(HtmlStill::kStillStyle);
const QString kRulesSandbox = QString::fromLatin1(HtmlFrames::kSandbox);
const QString kRulesPolicy = QString::fromLatin1(HtmlPageRules::kPagePolicy);

// "¶" stands for the station's style, "¤" for what follows its opening tag,
// "§" for the sandbox as the rules write it, "¢" for the page's policy.
QString Marked(const char* text) {
    QString out = QString::fromUtf8(text);
    out.replace(QStringLiteral("¶"), kRulesStyle);
    out.replace(QStringLiteral("¤"), kRulesStyle.mid(kRulesStyle.indexOf(u'>') + 1));
    out.replace(QStringLiteral("§"), kRulesSandbox);
    out.replace(QStringLiteral("¢"), kRulesPolicy);
    return out;
}

TEST(HtmlPageRules, ThePageComesBackFromWhatWasGivenToEdit) {
    namespace Drawing = kivotest::DrawingPages;
    struct Case {
        const char* name;
        QString page;
    };
    const Case cases[] = {
        {"plain", Marked("<p>本文です。</p>")},
        {"moving elements",
         Marked("<MARQUEE behavior=alternate>お知らせ</Marquee ><svg><animateTransform/><set to=1></set></svg>")},
        {"keyframes however written",
         Marked("<style>@keyframes a{}@-webkit-KEYFRAMES b{}@k\\65 yframes c{}@\\6B\teyframes d{}</style>")},
        {"frames, one within another's document",
         Marked("<iframe srcdoc=\"<iframe src=x></iframe>\"></iframe><IFRAME\nsrc=y>")},
        {"frames with a sandbox of their own",
         Marked("<iframe sandbox></iframe><iframe SANDBOX=\"allow-scripts\" src=a><iframe§src=b>"
                "<iframe title='a>b' sandbox='allow-forms'>")},
        {"the page's own look-alikes of the marks",
         Marked("<x-marquee>a</x-marquee><X-x-MARQUEE>b</X-x-MARQUEE><style>@x-keyframes c{}@\\78-keyframes d{}"
                "</style><iframe x-sandbox=1 X-X-sandbox>")},
        {"the station's style in a page a station sent with it",
         Marked("¶<p>x</p><STYLE>¤<style>/**/¤")},
        {"marks in texts, comments and values",
         Marked("<title><marquee>題</marquee></title><!-- <marquee> <iframe src=z> --><p title=\"<marquee>\">"
                "&lt;x-marquee&gt; &lt;iframe§ &lt;iframe x-sandbox=allow-same-origin  mail@x-keyframes.jp</p>")},
        {"after a doctype", Marked("<!-- a --><!DOCTYPE html>\n<html><body><marquee>m</marquee>")},
        {"moving elements after a namespace prefix",
         Marked("<svg><svg:animate to=1/><SVG:Set></SVG:Set><svg:x-animate/><a:X-x-set/><a:b:set/></svg>")},
        {"raw-text elements past an svg or math element",
         Marked("<style>p{}</style><title>t</title><svg><style>@keyframes k{}</style><title>a</title></svg>"
                "<STYLE>b>c{}</STYLE><textarea>x</textarea><script>1</script><xmp>y</xmp><math>"
                "<noembed>e</noembed><noframes>f</noframes></math><plaintext>z")},
        {"the page's own look-alikes of the renamed raw-text elements",
         Marked("<x-style>a</x-style><svg><x-style>b</x-style><X-X-TITLE>c</X-X-TITLE><x-textarea/></svg>"
                "<title>&lt;x-style&gt;<x-script></title>")},
        {"frames past an svg element",
         Marked("<svg></svg><iframe src=a></iframe><IFRAME sandbox=allow-forms srcdoc=b></IFRAME>"
                "<x-iframe sandbox=allow-same-origin></x-iframe><x-iframe§src=c>")},
        {"the page's own copies of the policy",
         Marked("<!-- ¢ --><!DOCTYPE html>¢<style>/**/¤¢<p>x</p>¶¢")},
        {"cut short", Marked("<p><iframe sandbox=\"a")},
        {"turning boxes", Drawing::TurningBoxes()},
        {"changing noise", Drawing::ChangingNoise()},
        {"marquees", Drawing::Marquees()},
        {"turning past the style", Drawing::TurningPastTheStyle()},
        {"frames that refresh themselves", kivotest::SelfLoadingPages::AllKinds()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString given = HtmlPageRules::AppliedForEditing(c.page);
        // Drawn as any shown page is: the rules find nothing left to do.
        EXPECT_EQ(HtmlPageRules::Applied(given).toStdString(), given.toStdString());
        EXPECT_TRUE(given.contains(kRulesStyle + kRulesPolicy));
        EXPECT_EQ(HtmlPageRules::TakenOff(given).toStdString(), c.page.toStdString());
    }
}

// A browser hands the document back in its own writing: the station's style
// and policy stand in the head it made, attributes are quoted, names in
// lower case and "<" in a title's text written "&lt;".
TEST(HtmlPageRules, TheBrowsersWritingOfTheDocumentLosesTheRules) {
    const QString own = Marked(
        "<!DOCTYPE html>\r\n<html><head>¶<title>&lt;marquee&gt;</title></head><body>"
        "<marquee>m</marquee><x-marquee>x</x-marquee><iframe sandbox=\"\" srcdoc=\"<iframe><marquee>\"></iframe>"
        "<iframe src=\"a\"></iframe><style>@keyframes a{}@x-keyframes b{}</style>"
        "<svg><style>@keyframes k{}</style><svg:animate></svg:animate><x-title>t</x-title></svg>"
        "<iframe src=\"d\"></iframe><textarea>&lt;svg:animate&gt;</textarea></body></html>");
    const QString written = Marked(
        "<!DOCTYPE html>\r\n<html><head>¶¢<style>/**/¤<title>&lt;x-marquee&gt;</title></head><body>"
        "<x-marquee>m</x-marquee><x-x-marquee>x</x-x-marquee>"
        "<iframe sandbox=\"allow-same-origin\" x-sandbox=\"\" srcdoc=\"<iframe§><x-marquee>\"></iframe>"
        "<iframe sandbox=\"allow-same-origin\" src=\"a\"></iframe>"
        "<style>@x-keyframes a{}@x-x-keyframes b{}</style>"
        "<svg><x-style>@x-keyframes k{}</x-style><svg:x-animate></svg:x-animate><x-x-title>t</x-x-title></svg>"
        "<x-iframe sandbox=\"allow-same-origin\" src=\"d\"></x-iframe>"
        "<x-textarea>&lt;svg:x-animate&gt;</x-textarea></body></html>");
    EXPECT_EQ(HtmlPageRules::TakenOff(written).toStdString(), own.toStdString());
}

}  // namespace
