// The frames of a shown page are sandboxed: every tag a browser reads as an
// inline frame gets the attribute first, however it is written, and the
// quoting of a page's frames within frames stays whole.
#include "maillib/html/html_frames.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlFrames, EveryInlineFrameTagIsSandboxedFirst) {
    struct Case {
        const char* page;
        const char* shown;
    };
    const Case cases[] = {
        {"<p>本文</p><iframe srcdoc=\"<meta http-equiv=refresh content=0>\"></iframe>",
         "<p>本文</p><iframe sandbox=allow-same-origin  srcdoc=\"<meta http-equiv=refresh content=0>\"></iframe>"},
        {"<IFRAME SRC=x>", "<IFRAME sandbox=allow-same-origin  SRC=x>"},
        {"<iFrame\nsrc=x>", "<iFrame sandbox=allow-same-origin \nsrc=x>"},
        {"<iframe>", "<iframe sandbox=allow-same-origin >"},
        {"<iframe/>", "<iframe sandbox=allow-same-origin />"},
        // The page's own sandbox that lets scripts run comes second: the first one counts.
        {"<iframe sandbox=\"allow-scripts\">", "<iframe sandbox=allow-same-origin  sandbox=\"allow-scripts\">"},
        // A frame within a frame, in either quote: the outer quoting holds.
        {"<iframe srcdoc=\"<iframe srcdoc='x'></iframe>\">",
         "<iframe sandbox=allow-same-origin  srcdoc=\"<iframe sandbox=allow-same-origin  srcdoc='x'></iframe>\">"},
        // Not a frame's tag name.
        {"<iframes><iframe-x><i frame>&lt;iframe src=x&gt;", "<iframes><iframe-x><i frame>&lt;iframe src=x&gt;"},
        {"<iframe", "<iframe"},
        // Sandboxed already: left as it is.
        {"<iframe sandbox=allow-same-origin  src=x>", "<iframe sandbox=allow-same-origin  src=x>"},
    };
    for (const Case& c : cases) {
        const QString page = QString::fromUtf8(c.page);
        const QString shown = QString::fromUtf8(c.shown);
        EXPECT_EQ(HtmlFrames::Sandboxed(page), shown) << c.page;
    }
}

}  // namespace
