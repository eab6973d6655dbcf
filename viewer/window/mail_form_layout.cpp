/*
 * Computes the pane rectangles of a window from font lengths and the room given; it touches no
 * widget and keeps no state between calls. SepaInit turns the size of one letter into units, to
 * which the list's row measures can be added before TextSizeChg stacks the panes downwards.
 * DragBarTop limits a pointer position that can serve as Input::dragBarTop.
 */
#include "viewer/window/mail_form_layout.h"

#include <algorithm>

namespace MailFormLayout {

Units SepaInit(const QSizeF& letterW) {
    Units units;
    units.unitX = letterW.width() / 2;
    units.unitY = letterW.height() / 2;
    units.splitterMarginY = 15 * units.unitY;
    // The factor of every platform but the oldest family of the desktop.
    constexpr double kFactor = 1.5;
    units.summaryHeight = int(3 * kFactor * letterW.height());
    units.attachListHeight = units.summaryHeight;
    return units;
}

Places TextSizeChg(const Units& units, const Input& input) {
    Places places;
    // At least 1, so the splitter and the gaps keep a height when unitY is below one pixel.
    const int u = std::max(1, int(units.unitY));
    const int left = input.area.left();
    const int width = input.area.width();
    int a = input.area.height();
    int y = input.area.top();
    if (input.headerPaneShown) {
        int s = input.firstLayout ? a / 4 : std::min(input.dragBarTop, a);
        s = std::max(s, 0);
        places.splitterTop = s;
        places.source = QRect(left, y, width, s);
        places.splitter = QRect(left, y + s, width, u);
        a -= s + u;
        y += s + u;
    }
    places.summary = QRect(left, y, width, units.summaryHeight);
    const int r = a - units.summaryHeight;
    const int y2 = y + units.summaryHeight;
    int b = r;
    if (input.hasAttachments) {
        int list = units.attachListHeight;
        if (units.attachRowHeight > 0) {
            const int rows = std::min(input.attachRows, kAttachRowsShown);
            // The last u is the gap above the list: with u 6, chrome 30 and 5 rows of 20, list is
            // 136 and the pane gets 130.
            list = std::max(list, units.attachChrome + rows * units.attachRowHeight + u);
            list = std::min(list, std::max(units.attachListHeight, r / 2));
        }
        b = std::max(r - list, 2 * u);
        places.attach = QRect(left, y2 + b + u, width, list - u);
    }
    places.text = QRect(left, y2, width, std::max(b, 2 * u));
    places.html = QRect(left, y2, width, std::max(r, 2 * u));
    return places;
}

int DragBarTop(const Units& units, int pointerTop, int areaHeight) {
    const int margin = int(units.splitterMarginY);
    if (pointerTop < margin) return margin;
    if (pointerTop > areaHeight - margin) return areaHeight - margin;
    return pointerTop;
}

}  // namespace MailFormLayout
