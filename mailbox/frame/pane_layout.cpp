/*
 * Computes the window's geometry from plain numbers and keeps no state. CharMetrics derives the
 * gaps and minimums from the font, and PaneLayout places the tree and list from the splitter
 * position, then shares the height left below among the lower panes. PaneLayout's own floor is
 * just two gaps; the wider minimums apply in the resize and drag functions.
 */
#include "mailbox/frame/pane_layout.h"

#include <QSizeF>

#include <algorithm>

PaneMetrics CharMetrics(double textWidth, double textHeight) {
    PaneMetrics m;
    // A "W" of 120 by 240 gives gaps of 60 and 120, minimums of 600 and 1800, and a header of
    // 1080.
    m.gapX = textWidth / 2;
    m.gapY = textHeight / 2;
    m.minWidth = m.gapX * 10;
    m.minHeight = m.gapY * 15;
    // Three lines of text with the line spacing of today's systems.
    m.headerHeight = m.attachHeight = textHeight * 1.5 * 3;
    return m;
}

PaneRects PaneLayout(const PaneMetrics& m, const PaneLayoutInput& in, double x, double y) {
    PaneRects r;
    const double tb = in.toolbarShown ? in.toolbarHeight : 0;
    const double sb = in.statusBarShown ? in.statusBarHeight : 0;
    const double top = in.scaleTop + tb;
    const double leftW = std::max(x, 2 * m.gapX);
    // y counts from the client's top, toolbar included: with top 400 and y 3000 the list is 2600
    // high.
    const double listH = std::max(y - top, 2 * m.gapY);
    const double rightW = std::max(in.scaleWidth - (m.gapX + leftW), 2 * m.gapX);
    const bool lower = in.mailPanesShown || in.subListShown;
    r.headerVisible = in.mailPanesShown;
    r.subListVisible = in.subListShown;
    r.splitterHVisible = lower;

    r.tree = QRectF(0, top, leftW, in.scaleHeight - tb - sb);
    const double crossY = top + listH;
    const double right = leftW + m.gapX;
    r.list = QRectF(right, top, rightW, lower ? listH : r.tree.height());
    double y0 = top + r.list.height();

    r.attachVisible = in.mailPanesShown && !in.htmlView && in.attachRows;
    const double attachH = r.attachVisible ? m.attachHeight : 0;
    // With height 9000, list bottom 3000, gap 120, status bar 300, and header and attachments 1080
    // each, the body gets 3420.
    double bodyH = in.scaleHeight - (y0 + m.gapY + sb) - attachH;
    if (in.mailPanesShown) bodyH -= m.headerHeight;
    bodyH = std::max(bodyH, 2 * m.gapY);

    if (in.mailPanesShown) {
        r.header = QRectF(right, y0 + m.gapY, rightW, m.headerHeight);
        y0 += m.headerHeight;
        r.body = QRectF(right, y0 + m.gapY, rightW, bodyH);
        r.html = QRectF(right, y0 + m.gapX, rightW, bodyH);
        // attachH includes the gap above the list, so the gap comes off here; otherwise the list
        // would run into the status bar.
        if (r.attachVisible) r.attach = QRectF(right, r.body.top() + bodyH + m.gapY, rightW, attachH - m.gapY);
    }
    // y0 is already past the header when mail panes are shown, so the sub list then gets the
    // body's rectangle.
    if (in.subListShown) r.subList = QRectF(right, y0 + m.gapY, rightW, bodyH);

    r.splitterV = QRectF(r.tree.left() + leftW, r.tree.top(), m.gapX, r.tree.height());
    r.splitterH = QRectF(r.list.left(), crossY, r.list.width(), m.gapY);
    r.crossing = QRectF(r.splitterV.left(), r.splitterH.top(), m.gapX, m.gapY);
    return r;
}

QSizeF ResizeClamp(const PaneMetrics& m, QSizeF size) {
    return QSizeF(std::max(size.width(), m.minWidth), std::max(size.height(), m.minHeight));
}

double DragBarLeft(const PaneMetrics& m, double scaleWidth, double wanted) {
    // With a minimum of 600 and a width of 10000, 300 becomes 600 and 9800 becomes 9400.
    if (wanted < m.minWidth) return m.minWidth;
    if (wanted > scaleWidth - m.minWidth) return scaleWidth - m.minWidth;
    return wanted;
}

double DragBarTop(const PaneMetrics& m, double scaleHeight, double wanted) {
    if (wanted < m.minHeight) return m.minHeight;
    if (wanted > scaleHeight - m.minHeight) return scaleHeight - m.minHeight;
    return wanted;
}
