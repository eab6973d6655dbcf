/*
 * Sizes and fills a message box's button list; the count must be set before the captions.
 */
#include "foundation/controls/msg_box_options.h"

void MsgBoxOptions::cMsgChkCont(int count) {
    buttons_.resize(qMax(0, count));
}

void MsgBoxOptions::cMsgChkSet(int number, const QString& caption, int value) {
    if (number < 1 || number > buttons_.size()) return;
    buttons_[number - 1] = MsgButtonSpec{caption, value};
}
