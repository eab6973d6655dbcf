// Where the panes of a mail window go: the source pane with its splitter on
// top (when shown), the header summary, then the text view with the
// attachment list below it, tall enough for its rows (a few at most, never
// more than half the room below the summary); the HTML view reaches over the
// list's place.
// Lengths in pixels of the area below the tool bar.
#pragma once

#include <QRect>
#include <QSizeF>

namespace MailFormLayout {

// Lengths taken from the letter "W" of the window's font.
struct Units {
    double unitX = 0;           // half the width of "W"
    double unitY = 0;           // half its height
    double splitterMarginY = 0;  // 15 y units: 7.5 heights of "W"
    int summaryHeight = 0;       // 3 x 1.5 heights of "W"
    int attachListHeight = 0;    // the list's least height
    // The list's own measures, from its view: a row, and its header, frame
    // and scroll bar together. Without them the list keeps its least height.
    int attachRowHeight = 0;
    int attachChrome = 0;
};
Units SepaInit(const QSizeF& letterW);

struct Input {
    QRect area;               // the window's inside below the tool bar
    bool headerPaneShown = false;
    bool firstLayout = false;  // the splitter goes to a quarter of the height
    int dragBarTop = 0;        // where the splitter was dragged to
    bool hasAttachments = false;
    int attachRows = 0;
};

// The attachment list shows up to this many rows at once.
constexpr int kAttachRowsShown = 5;

struct Places {
    QRect source, splitter, summary, text, html, attach;  // empty: hidden
    int splitterTop = 0;
};

Places TextSizeChg(const Units& units, const Input& input);

// The drag bar's top while the splitter is dragged to pointerTop: kept the
// splitter margin away from the top and from the bottom of the area.
int DragBarTop(const Units& units, int pointerTop, int areaHeight);

}  // namespace MailFormLayout
