/*
 * Computes the message box's choices and geometry from plain values, without a window and without
 * keeping anything between calls. MessageRoom takes off the work area the same margins that
 * ComputeLayout adds round a message, so a change to one of these constants moves both together.
 */
#include "foundation/ui/msg_box_logic.h"

#include "foundation/ui/msg_box_texts.h"

#include <QtMath>

namespace MsgBoxLogic {
namespace {

constexpr int kMinButtonWidth = 60;
constexpr int kCaptionPadding = 12;
constexpr int kButtonGap = 20;
constexpr int kContentMargin = 50;
constexpr int kButtonsBelowMessage = 35;
constexpr int kBelowButtons = 30;
// A work area smaller than a box still leaves a message this much room.
constexpr int kLeastMessageWidth = 200;
constexpr int kLeastMessageHeight = 60;

// The alignment flags the callers use.
constexpr int kDtCenter = 0x1;
constexpr int kDtRight = 0x2;
constexpr int kDtVCenter = 0x4;
constexpr int kDtBottom = 0x8;
constexpr int kDtExpandTabs = 0x40;

}  // namespace

// Numbers count from 1. With no buttons the result is still 1, so a caller must rule out an empty
// list before indexing, as TimeOutValue does.
int DefaultButtonMend(int defaultButton, int buttonCount) {
    return defaultButton < 1 || defaultButton > buttonCount ? 1 : defaultButton;
}

int TimeOutValue(const MsgBoxOptions& options) {
    const auto& buttons = options.buttons();
    if (buttons.isEmpty()) return MsgResultValue::kClosed;
    // With three buttons and default number 5, the number becomes 1 and buttons[0] gives the
    // value.
    return buttons[DefaultButtonMend(options.defaultButton(), buttons.size()) - 1].value;
}

int ButtonIndexForKey(const QList<MsgButtonSpec>& buttons, QChar key) {
    // The brackets keep a key from matching a letter elsewhere in the caption: y finds "はい(Y)",
    // but o does not find "OK".
    const QString needle = QLatin1Char('(') + key + QLatin1Char(')');
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i].caption.contains(needle, Qt::CaseInsensitive)) return i;
    return -1;
}

int ListButtonValue(const QString& caption, int position) {
    // The cancel word is tested first, so it wins in a caption that holds both words.
    if (caption.contains(MsgBoxTexts::kWordCancel, Qt::CaseInsensitive)) return MsgResultValue::kCancel;
    if (caption.contains(MsgBoxTexts::kWordSkip, Qt::CaseInsensitive)) return MsgResultValue::kSkip;
    return MsgResultValue::kListBase + position;
}

int IconPicture(int icon) {
    return icon < 1 || icon > MsgIcon::kCount ? MsgIcon::kNone : icon;
}

int QtTextFlags(int drawTextFlags) {
    int flags = Qt::TextWordWrap;
    // Centre wins over right, and vertical centre over bottom, when both bits are set; with
    // neither, the text goes left or top. So 0x5 centres both ways.
    if (drawTextFlags & kDtCenter)
        flags |= Qt::AlignHCenter;
    else if (drawTextFlags & kDtRight)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (drawTextFlags & kDtVCenter)
        flags |= Qt::AlignVCenter;
    else if (drawTextFlags & kDtBottom)
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    if (drawTextFlags & kDtExpandTabs) flags |= Qt::TextExpandTabs;
    return flags;
}

// For example, a message of 300 × 40 with captions 40 and 70 wide gives buttons of 60 and 82 and a
// row of 162. The content is 350 wide, the message starts at 25 and the buttons at 94 and 174,
// their top is 75, and with button height 25 the inner height is 130.
Layout ComputeLayout(int messageWidth, int messageHeight, const QList<int>& captionWidths,
                     int buttonHeight) {
    Layout layout;
    int row = 0;
    for (int captionWidth : captionWidths) {
        const int width = qMax(captionWidth + kCaptionPadding, kMinButtonWidth);
        // The gap goes before each button but the first, so the row has no gap at its end to spoil
        // the centring.
        if (!layout.buttonWidths.isEmpty()) row += kButtonGap;
        layout.buttonWidths.append(width);
        row += width;
    }
    layout.contentWidth = qMax(messageWidth, row) + kContentMargin;
    layout.messageLeft = qRound((layout.contentWidth - messageWidth) / 2.0);
    const int buttonsLeft = qRound((layout.contentWidth - row) / 2.0);
    layout.buttonsTop = messageHeight + kButtonsBelowMessage;
    layout.innerHeight = layout.buttonsTop + buttonHeight + kBelowButtons;
    int left = buttonsLeft;
    for (int width : layout.buttonWidths) {
        layout.buttonLefts.append(left);
        left += width + kButtonGap;
    }
    return layout;
}

QSize MessageRoom(const QSize& workArea) {
    const int width = workArea.width() - kContentMargin - kFrameWidth;
    // Counts on the standard button height; a taller one passed to ComputeLayout would not be
    // allowed for. A work area of 1920 × 1080 leaves 1854 × 950.
    const int height = workArea.height() - kButtonsBelowMessage - kButtonHeight - kBelowButtons - kFrameHeight;
    return {qMax(width, kLeastMessageWidth), qMax(height, kLeastMessageHeight)};
}

}  // namespace MsgBoxLogic
