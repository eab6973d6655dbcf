#include "viewer/window/mail_form_layout.h"

#include <gtest/gtest.h>

namespace {

using namespace MailFormLayout;

// "W" 10 pixels wide and 16 high: units 5 and 8, summary and list 72 high,
// the splitter kept 120 from either edge.
const Units kUnits = SepaInit(QSizeF(10, 16));

TEST(MailFormLayout, UnitsComeFromTheLetterW) {
    EXPECT_DOUBLE_EQ(kUnits.unitX, 5);
    EXPECT_DOUBLE_EQ(kUnits.unitY, 8);
    EXPECT_DOUBLE_EQ(kUnits.splitterMarginY, 120);
    EXPECT_EQ(kUnits.summaryHeight, 72);
    EXPECT_EQ(kUnits.attachListHeight, 72);
}

TEST(MailFormLayout, PanesStackFromTheSourcePaneDown) {
    const QRect area(0, 0, 600, 800);
    struct Case {
        const char* what;
        Input input;
        Places expected;
    };
    const Case cases[] = {
        {"text alone", {area, false, false, 0, false},
         {{}, {}, QRect(0, 0, 600, 72), QRect(0, 72, 600, 728), QRect(0, 72, 600, 728), {}, 0}},
        {"with attachments: the HTML view reaches over the list",
         {area, false, false, 0, true},
         {{}, {}, QRect(0, 0, 600, 72), QRect(0, 72, 600, 656), QRect(0, 72, 600, 728), QRect(0, 736, 600, 64), 0}},
        {"source pane at its start: a quarter", {area, true, true, 0, false},
         {QRect(0, 0, 600, 200), QRect(0, 200, 600, 8), QRect(0, 208, 600, 72), QRect(0, 280, 600, 520),
          QRect(0, 280, 600, 520), {}, 200}},
        {"source pane where dragged", {area, true, false, 300, false},
         {QRect(0, 0, 600, 300), QRect(0, 300, 600, 8), QRect(0, 308, 600, 72), QRect(0, 380, 600, 420),
          QRect(0, 380, 600, 420), {}, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Places p = TextSizeChg(kUnits, c.input);
        EXPECT_EQ(p.source, c.expected.source);
        EXPECT_EQ(p.splitter, c.expected.splitter);
        EXPECT_EQ(p.summary, c.expected.summary);
        EXPECT_EQ(p.text, c.expected.text);
        EXPECT_EQ(p.html, c.expected.html);
        EXPECT_EQ(p.attach, c.expected.attach);
        EXPECT_EQ(p.splitterTop, c.expected.splitterTop);
    }
}

// With the list's measures (rows 20 high, 40 of header, frame and scroll
// bar), it is tall enough for its rows, up to five, and never takes more
// than half the room below the summary.
TEST(MailFormLayout, TheAttachmentListShowsItsRows) {
    Units units = kUnits;
    units.attachRowHeight = 20;
    units.attachChrome = 40;
    struct Case {
        int rows;
        int areaHeight;
        int listHeight;
    };
    const Case cases[] = {
        {1, 800, 72 - 8},              // the least height holds one row
        {3, 800, 40 + 3 * 20},         // header, three rows, scroll bar
        {5, 800, 40 + 5 * 20},
        {12, 800, 40 + 5 * 20},        // five at once, the rest scrolled to
        {5, 272, (272 - 72) / 2 - 8},  // a low window: half the room below the summary
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        Input input{QRect(0, 0, 600, c.areaHeight), false, false, 0, true};
        input.attachRows = c.rows;
        const Places p = TextSizeChg(units, input);
        EXPECT_EQ(p.attach.height(), c.listHeight);
        EXPECT_EQ(p.attach.bottom(), c.areaHeight - 1) << "the list sits at the bottom";
        EXPECT_EQ(p.text.bottom() + 8 + 1, p.attach.top()) << "the text ends a unit above it";
    }
}

TEST(MailFormLayout, ATinyWindowKeepsTheTextTwoUnitsHigh) {
    const Places p = TextSizeChg(kUnits, {QRect(0, 0, 300, 100), false, false, 0, true});
    EXPECT_EQ(p.text.height(), 16);
    EXPECT_EQ(p.html.height(), 28);
}

TEST(MailFormLayout, TheSplitterStaysSevenAndAHalfLettersFromTheEdges) {
    const struct {
        int pointer;
        int top;
    } cases[] = {{-50, 120}, {0, 120}, {119, 120}, {400, 400}, {680, 680}, {700, 680}, {5000, 680}};
    for (const auto& c : cases) EXPECT_EQ(DragBarTop(kUnits, c.pointer, 800), c.top) << c.pointer;
}

}  // namespace
