/*
 * Ties the mail operations' verb question and self-closing notice to the station's message boxes;
 * the struct's other hooks are left as it makes them.
 */
#include "mailbox/ui/moves/mail_act_dialogs.h"

#include "foundation/ui/msg_out_module.h"

namespace MailActDialogs {

MailActHooks Hooks() {
    MailActHooks hooks;
    hooks.askVerb = [](const QString& text, int allMode, const QString& verb) {
        return MsgOutModule::MsgVerbSkip(text, allMode, verb, 0, 0);
    };
    hooks.msgOk = [](const QString& text, int icon, int seconds) { MsgOutModule::MsgOk(text, icon, seconds, 1); };
    return hooks;
}

}  // namespace MailActDialogs
