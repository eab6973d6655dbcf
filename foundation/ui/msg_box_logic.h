// The message box's rules apart from its window: which button a key or the
// time-out chooses, where text and buttons go, how alignment flags map.
#pragma once

#include "foundation/controls/msg_box_options.h"
#include "foundation/ui/form_place.h"

#include <QList>
#include <QSize>
#include <QString>

namespace MsgBoxLogic {

// The default button number, 1 when below 1 or above the button count.
int DefaultButtonMend(int defaultButton, int buttonCount);

// The value the box gives after its time-out: the default button's value
// (-1 when there is no button).
int TimeOutValue(const MsgBoxOptions& options);

// The index (from 0) of the first button whose caption holds "(" + key + ")",
// without regard to case; -1 when none does.
int ButtonIndexForKey(const QList<MsgButtonSpec>& buttons, QChar key);

// The value of a button in a caller-made list: 2 when the caption holds the
// cancel word, 3 when it holds the skip word, else 11 + position (from 0).
int ListButtonValue(const QString& caption, int position);

// The picture of an icon number, 0 for none (0, negative or above the count).
int IconPicture(int icon);

// Qt alignment flags for the caller's text flags (word break is added).
int QtTextFlags(int drawTextFlags);

// The one-second countdown of a box with a time-out: a time-out of N seconds
// runs out on the (N+1)-th tick.
class TimeOutCount {
public:
    explicit TimeOutCount(int seconds) : remaining_(seconds) {}
    // One tick; true when the time is up.
    bool tick() { return --remaining_ < 0; }

private:
    int remaining_;
};

// Positions in pixels, from the measured message and captions.
struct Layout {
    QList<int> buttonWidths;
    QList<int> buttonLefts;
    int contentWidth = 0;  // the window's inner width
    int messageLeft = 0;
    int messageTop = 15;
    int buttonsTop = 0;
    int innerHeight = 0;  // the window's inner height
};

constexpr int kButtonHeight = 25;  // the designed 375 twips

Layout ComputeLayout(int messageWidth, int messageHeight, const QList<int>& captionWidths,
                     int buttonHeight = kButtonHeight);

// What the window manager adds round a box (borders and title bar).
constexpr int kFrameWidth = BaseModule::kFrameWidth;
constexpr int kFrameHeight = BaseModule::kFrameHeight;

// The largest message a box may show so that the box in its frame fits the
// work area: a wider text is wrapped, a taller one cut.
QSize MessageRoom(const QSize& workArea);

}  // namespace MsgBoxLogic
