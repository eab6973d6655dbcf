/*
 * Wraps MsgOutModule's boxes and turns their numeric results into a yes/no or a button index.
 */
#include "entities/ui/entity_dialog_boxes.h"

#include "foundation/ui/msg_out_module.h"

namespace EntityDialogBoxes {

void Warn(const QString& message) { MsgOutModule::MsgOk(message, MsgIcon::kCaution, 0, MsgMode::kModal); }
void Inform(const QString& message) { MsgOutModule::MsgOk(message, MsgIcon::kInformation, 0, MsgMode::kModal); }

bool AskYesNo(const QString& message) {
    // Only a result of 6 counts as yes.
    return MsgOutModule::MsgYesNo(message, 2, MsgAlign::kCenter, MsgIcon::kQuestion, 0) == 6;
}

int AskButtons(const QString& message, const QStringList& captions) {
    const int pressed = MsgOutModule::MsgButtons(message, static_cast<int>(captions.size()), MsgAlign::kCenter, captions);
    // Results from 11 up number the captions in order: 11 gives 0, 13 gives 2.
    if (pressed >= 11) return pressed - 11;
    // Results 2 and 3 carry no position, so the first caption containing the cancel or skip word
    // supplies the index; without a match the answer is -1.
    if (pressed == 2 || pressed == 3) {
        for (int i = 0; i < captions.size(); ++i)
            if (captions[i].contains(pressed == 2 ? QStringLiteral("ｷｬﾝｾﾙ") : QStringLiteral("ｽｷｯﾌﾟ"))) return i;
    }
    return -1;
}

}  // namespace EntityDialogBoxes
