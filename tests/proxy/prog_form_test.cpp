/*
 * Checks the progress windows and the splash form's text helpers. The bar arithmetic is tested
 * alone through a plain state value, while the window tests drive static functions that share one
 * second window, an open count and a cancel flag. Since that state outlives a test, each start is
 * paired with an end and the flag is put back to zero.
 */
#include "proxy/ui/prog_form.h"
#include "proxy/ui/splash_form.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QApplication>

namespace {

TEST(ProgFormTest, CounterLabelMovesItsBar) {
    struct Case {
        BarState bar;
        const char* caption;
        const char* tag;
        BarState expected;
    };
    // The states are written with the maximum second and the value third. Tag "0" still gives
    // maximum 1, and caption "9" under tag "7" stops at 7.
    const Case cases[] = {
        {{0, 5, 3}, "0", "0", {0, 1, 0}},
        {{0, 5, 3}, "0", "7", {0, 7, 0}},
        {{0, 7, 0}, "9", "7", {0, 7, 7}},  // above the maximum: the bar is full
        {{0, 7, 0}, "4", "7", {0, 7, 4}},
    };
    for (const Case& c : cases) {
        const BarState b = BarAfterLabelChange(c.bar, c.caption, c.tag);
        EXPECT_EQ(b.maximum, c.expected.maximum) << c.caption << "/" << c.tag;
        EXPECT_EQ(b.value, c.expected.value) << c.caption << "/" << c.tag;
    }
}

TEST(ProgFormTest, StepsCountWithAndWithoutATotal) {
    ProgressWindows::ProgressStart("3", "受信中", 0);
    ProgForm* f = ProgressWindows::Second();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(ProgressWindows::ProgressOpen[1], 1);
    ProgressWindows::ProgressStep(0, "一通目", 0);
    EXPECT_EQ(f->Label2->text(), "1/3");
    EXPECT_EQ(f->Label1->text(), "一通目");
    ProgressWindows::ProgressEnd();
    // After the end Second() gives null, so f must not be used from here on.
    EXPECT_EQ(ProgressWindows::Second(), nullptr);
    EXPECT_EQ(ProgressWindows::ProgressOpen[1], 0);

    // With an empty total the label holds the bare count, "2" after two steps, with no slash.
    ProgressWindows::ProgressStart("", "整理中", 0);
    ProgressWindows::ProgressStep(0, "a", 0);
    ProgressWindows::ProgressStep(0, "b", 0);
    EXPECT_EQ(ProgressWindows::Second()->Label2->text(), "2");
    ProgressWindows::ProgressEnd();
}

TEST(ProgFormTest, EscRaisesTheCancelFlagAndTheWindowStays) {
    ProgressWindows::CancelFlag = 0;
    ProgressWindows::ProgressStart("1", "x", 0);
    ProgForm* f = ProgressWindows::Second();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(f, &esc);
    EXPECT_EQ(ProgressWindows::CancelFlag, -1);
    EXPECT_TRUE(f->isVisible());
    ProgressWindows::ProgressEnd();
    // The key press left -1 here; without this reset the next check would not start from an
    // unpressed state.
    ProgressWindows::CancelFlag = 0;
    EXPECT_EQ(ProgressWindows::CancelAskChk(), 0);  // nothing pressed: nothing asked
}

TEST(SplashTest, VersionAndPictureFolder) {
    EXPECT_EQ(frmSplash::VersionText(4, 1, 2), "ﾊﾞｰｼﾞｮﾝ 4.1.2");
    EXPECT_EQ(frmSplash::PictureFolder("/st/"), "/st/画像");
    EXPECT_EQ(frmSplash::PictureFolder("/st"), "/st/画像");
}

}  // namespace
