// Opening the settings dialogs: the mail-check settings, the local server
// ports, the spam lists and the desktop pet. The station installs what the
// dialogs call once at start; each opener keeps at most one dialog.
#pragma once

#include "settings/mailchk/mailchk_calls.h"
#include "settings/mailchk/mailchk_dialog.h"

#include <functional>

class QWidget;
class Table;

namespace SettingsDialogs {

// The calls and the availability look-up (asked at each opening). Install
// with empty values to put them back.
void Install(SettingsCalls calls, std::function<MailchkAvailability()> available);
const SettingsCalls& Calls();
MailchkAvailability Available();

// The mail-check settings with the opener's tag (page + 1): modeless for 0,
// modal otherwise; while it is open the mailbox window's settings button is
// released and the dialog comes forward.
void MailchkFormShow(int tag);
// The held list's menu command on the shown list, and the spam lists opened
// from a mail list's selected row, with the installed calls.
void HeldListCommand(Table& list, int command);
void SpamListsFromMail(const Table& list);
// The open mail-check window, or null.
QWidget* MailchkWindow();

// The local server ports: mode 3 from the mail-check settings (modal), 1
// SMTP or 0 POP3 after a conflict (modeless). Nothing while it is open.
void ServerSetFormShow(int mode, bool modal);

// The spam lists, modal: mode 0 from the mail-check settings, 1 from a mail
// with its subject and bare sender address filled in.
void MeiwakuSetFormShow(int mode, const QString& subject, const QString& sender);

// The desktop-pet settings, modal; a beep while they are open.
void PetSetFormShow();

}  // namespace SettingsDialogs

namespace SettingsAvailability {
// PostPet's program is registered ("PostPet20.exe" or "PostPet.exe").
bool PostPetInstalled();
// "プラグインフォルダ" lies in the program folder.
bool PluginFolder();
// What the dialogs ask, from the station's look-ups.
MailchkAvailability Current();
}  // namespace SettingsAvailability
