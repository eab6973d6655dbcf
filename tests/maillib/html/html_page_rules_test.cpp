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

// "¶" stands for the station's style, "¤" for what follows its opening tag,
// "§" for the sandbox as the rules write it.
QString Marked(const char* text) {
    QString out = QString::fromUtf8(text);
    out.replace(QStringLiteral("¶"), kRulesStyle);
    out.replace(QStringLiteral("¤"), kRulesStyle.mid(kRulesStyle.indexOf(u'>') + 1));
    out.replace(QStringLiteral("§"), kRulesSandbox);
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
        EXPECT_TRUE(given.contains(kRulesStyle));
        EXPECT_EQ(HtmlPageRules::TakenOff(given).toStdString(), c.page.toStdString());
    }
}

// A browser hands the document back in its own writing: the station's style
// stands in the head it made, attributes are quoted, names in lower case and
// "<" in a title's text written "&lt;".
TEST(HtmlPageRules, TheBrowsersWritingOfTheDocumentLosesTheRules) {
    const QString own = Marked(
        "<!DOCTYPE html>\r\n<html><head>¶<title>&lt;marquee&gt;</title></head><body>"
        "<marquee>m</marquee><x-marquee>x</x-marquee><iframe sandbox=\"\" srcdoc=\"<iframe><marquee>\"></iframe>"
        "<iframe src=\"a\"></iframe><style>@keyframes a{}@x-keyframes b{}</style></body></html>");
    const QString written = Marked(
        "<!DOCTYPE html>\r\n<html><head>¶<style>/**/¤<title>&lt;x-marquee&gt;</title></head><body>"
        "<x-marquee>m</x-marquee><x-x-marquee>x</x-x-marquee>"
        "<iframe sandbox=\"allow-same-origin\" x-sandbox=\"\" srcdoc=\"<iframe§><x-marquee>\"></iframe>"
        "<iframe sandbox=\"allow-same-origin\" src=\"a\"></iframe>"
        "<style>@x-keyframes a{}@x-x-keyframes b{}</style></body></html>");
    EXPECT_EQ(HtmlPageRules::TakenOff(written).toStdString(), own.toStdString());
}

}  // namespace
