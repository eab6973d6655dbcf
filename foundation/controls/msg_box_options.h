// What a caller sets on a message box before showing it, and the values the
// box gives back. Plain data: the rules that turn it into buttons, keys and a
// layout are in foundation/ui/msg_box_logic.h, the window in
// foundation/ui/msg_form.h.
#pragma once

#include <QList>
#include <QString>

// Values a message box gives back.
namespace MsgResultValue {
constexpr int kClosed = -1;  // closed without a choice
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kSkip = 3;
constexpr int kAll = 5;
constexpr int kYes = 6;
constexpr int kRun = 6;
constexpr int kNo = 7;
constexpr int kListBase = 11;  // a caller-made list: 11 + position from 0
}  // namespace MsgResultValue

// Pictures of the box, numbered as callers pass them; 0 or above 5: none.
namespace MsgIcon {
constexpr int kNone = 0;
constexpr int kStop = 1;
constexpr int kQuestion = 2;
constexpr int kCaution = 3;
constexpr int kInformation = 4;
constexpr int kLt = 5;
constexpr int kCount = 5;
}  // namespace MsgIcon

// How the box is shown: 0 modeless, any other value modal; -1 also keeps the
// box's place in the settings store.
namespace MsgMode {
constexpr int kModeless = 0;
constexpr int kModal = 1;
constexpr int kModalKeepPlace = -1;
}  // namespace MsgMode

// Text alignment flags of the box, the values the callers pass (DT_CENTER 0x1 and its kin).
namespace MsgAlign {
constexpr int kLeft = 0;
constexpr int kCenter = 1;
}  // namespace MsgAlign

struct MsgButtonSpec {
    QString caption;
    int value = 0;
};

class MsgBoxOptions {
public:
    // Number of buttons; existing buttons keep their caption and value.
    void cMsgChkCont(int count);
    // Button number from 1; ignored when outside the button count.
    void cMsgChkSet(int number, const QString& caption, int value);
    void cMsgSet(const QString& message) { message_ = message; }
    // An empty title keeps the form caption.
    void cTitleSet(const QString& title) { title_ = title; }
    void cImageSet(int icon) { icon_ = icon; }
    void cDefaultButtonSet(int number) { defaultButton_ = number; }
    void cMode(int mode) { mode_ = mode; }
    // Seconds; 0 = no time-out.
    void cTimeOut(int seconds) { timeOutSeconds_ = seconds; }
    void cAlign(int flags) { align_ = flags; }

    const QList<MsgButtonSpec>& buttons() const { return buttons_; }
    const QString& message() const { return message_; }
    const QString& title() const { return title_; }
    int icon() const { return icon_; }
    int defaultButton() const { return defaultButton_; }
    int mode() const { return mode_; }
    int timeOutSeconds() const { return timeOutSeconds_; }
    int align() const { return align_; }

private:
    QList<MsgButtonSpec> buttons_;
    QString message_;
    QString title_;
    int icon_ = MsgIcon::kNone;
    int defaultButton_ = 1;
    int mode_ = MsgMode::kModeless;
    int timeOutSeconds_ = 0;
    int align_ = MsgAlign::kLeft;
};
