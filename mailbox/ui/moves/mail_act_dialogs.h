// The message boxes the mail operations ask and tell through: the verb box
// ("削除確認" with "削除(E)" and "ｷｬﾝｾﾙ(C)", or four buttons with all and
// skip) and the box that closes itself.
#pragma once

#include "mailbox/moves/mail_act_scene.h"

namespace MailActDialogs {

// askVerb and msgOk on the station's message boxes; the window's own hooks
// (panes, view buttons, pointer) are the caller's.
MailActHooks Hooks();

}  // namespace MailActDialogs
