// The panes of the mailbox window for a splitter position, the minimum
// window size and the splitter drag, without a window.
#include "mailbox/frame/pane_layout.h"

#include <gtest/gtest.h>

#include <QSizeF>

namespace {

// "W" of 180 by 240 twips: gaps 90 and 120, minimum 900 by 1800, the header
// and attachment panes 1080 high.
const PaneMetrics kLayoutMetrics = CharMetrics(180, 240);

PaneLayoutInput Client(bool mailPanes, bool subList) {
    PaneLayoutInput in;
    in.scaleWidth = 12000;
    in.scaleHeight = 9000;
    in.toolbarHeight = 600;
    in.statusBarHeight = 300;
    in.mailPanesShown = mailPanes;
    in.subListShown = subList;
    return in;
}

TEST(PaneLayout, PanesFollowTheSplittersAndTheBars) {
    struct Case {
        const char* name;
        PaneLayoutInput in;
        double x, y;
        QRectF tree, list, body;
        bool headerShown, splitterHShown;
    };
    PaneLayoutInput noToolbar = Client(true, false);
    noToolbar.toolbarShown = false;
    PaneLayoutInput neither = Client(false, false);
    const Case cases[] = {
        // Mail panes: list down to the splitter, header below it, then the body.
        {"mail panes", Client(true, false), 3600, 3600, QRectF(0, 600, 3600, 8100), QRectF(3690, 600, 8310, 3000),
         QRectF(3690, 3600 + 1080 + 120, 8310, 9000 - (3600 + 120 + 300) - 1080), true, true},
        // Without the tool bar the splitter keeps its Y: the list grows by the bar.
        {"no tool bar", noToolbar, 3600, 3600, QRectF(0, 0, 3600, 8700), QRectF(3690, 0, 8310, 3600),
         QRectF(3690, 3600 + 1080 + 120, 8310, 9000 - (3600 + 120 + 300) - 1080), true, true},
        // No lower area: the list takes the tree's height, the splitter hides.
        {"no lower area", neither, 3600, 3600, QRectF(0, 600, 3600, 8100), QRectF(3690, 600, 8310, 8100), QRectF(),
         false, false},
        // A Y above the top: the list keeps 2 gaps; an X of 0 keeps 2 gaps.
        {"clamped", Client(true, false), 0, 100, QRectF(0, 600, 180, 8100), QRectF(270, 600, 11730, 240),
         QRectF(270, 600 + 240 + 1080 + 120, 11730, 9000 - (840 + 120 + 300) - 1080), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PaneRects r = PaneLayout(kLayoutMetrics, c.in, c.x, c.y);
        EXPECT_EQ(r.tree, c.tree);
        EXPECT_EQ(r.list, c.list);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.headerVisible, c.headerShown);
        EXPECT_EQ(r.splitterHVisible, c.splitterHShown);
        // The splitters and their crossing always have a place.
        EXPECT_EQ(r.splitterV.left(), r.tree.right());
        EXPECT_EQ(r.crossing.topLeft(), QPointF(r.splitterV.left(), r.splitterH.top()));
    }
}

TEST(PaneLayout, TheAttachmentListShowsOnlyBesideATextBody) {
    struct Case {
        bool html;
        bool rows;
        bool shown;
    } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        PaneLayoutInput in = Client(true, false);
        in.htmlView = c.html;
        in.attachRows = c.rows;
        const PaneRects r = PaneLayout(kLayoutMetrics, in, 3600, 3600);
        EXPECT_EQ(r.attachVisible, c.shown) << c.html << c.rows;
        if (!c.shown) continue;
        EXPECT_EQ(r.body.height(), 9000 - (3600 + 120 + 300) - 1080 - 1080);
        EXPECT_EQ(r.attach, QRectF(3690, r.body.bottom() + 120, 8310, 1080 - 120));
    }
}

TEST(PaneLayout, ResizeAndDragKeepTheMinimums) {
    EXPECT_EQ(ResizeClamp(kLayoutMetrics, QSizeF(500, 1000)), QSizeF(900, 1800));
    EXPECT_EQ(ResizeClamp(kLayoutMetrics, QSizeF(5000, 6000)), QSizeF(5000, 6000));
    struct Case {
        double wanted, left, top;
    } cases[] = {{100, 900, 1800}, {4000, 4000, 4000}, {11500, 11100, 7200}};
    for (const Case& c : cases) {
        EXPECT_EQ(DragBarLeft(kLayoutMetrics, 12000, c.wanted), c.left) << c.wanted;
        EXPECT_EQ(DragBarTop(kLayoutMetrics, 9000, c.wanted), c.top) << c.wanted;
    }
}

}  // namespace
