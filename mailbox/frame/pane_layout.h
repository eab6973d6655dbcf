// Where the panes of the mailbox window go: the tree on the left, the main
// list at the top right and below it the mail panes or the sub list, divided
// by one vertical and one horizontal splitter. Lengths in twips; windowless,
// the window only moves its widgets to the rectangles.
#pragma once

#include <QRectF>

struct PaneMetrics {
    double gapX = 0;  // half the width of "W": the vertical splitter and the gap
    double gapY = 0;  // half its height: the horizontal splitter
    double minWidth = 0;
    double minHeight = 0;
    double headerHeight = 0;  // header pane
    double attachHeight = 0;  // attachment list
};

// The metrics of a font whose "W" is textWidth by textHeight.
PaneMetrics CharMetrics(double textWidth, double textHeight);

struct PaneLayoutInput {
    double scaleTop = 0;
    double scaleWidth = 0;
    double scaleHeight = 0;
    double toolbarHeight = 0;
    double statusBarHeight = 0;
    bool toolbarShown = true;
    bool statusBarShown = true;
    bool mailPanesShown = false;
    bool subListShown = false;
    bool htmlView = false;     // the body is shown as HTML
    bool attachRows = false;   // the attachment list has rows
};

struct PaneRects {
    QRectF tree, list, header, body, html, attach, subList;
    QRectF splitterV, splitterH, crossing;
    bool headerVisible = false;
    bool subListVisible = false;
    bool attachVisible = false;
    bool splitterHVisible = false;
};

// The panes for the splitter position (x = left of the vertical splitter,
// y = top of the horizontal one); sizes below the minimum are clamped.
PaneRects PaneLayout(const PaneMetrics& m, const PaneLayoutInput& in, double x, double y);

// A window size kept at least at the minimum.
QSizeF ResizeClamp(const PaneMetrics& m, QSizeF size);

// Where a dragged splitter bar goes: at least the minimum away from either
// edge of the client area.
double DragBarLeft(const PaneMetrics& m, double scaleWidth, double wanted);
double DragBarTop(const PaneMetrics& m, double scaleHeight, double wanted);
