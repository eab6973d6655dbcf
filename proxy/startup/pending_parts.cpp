#include "proxy/startup/pending_parts.h"

#include "proxy/core/proxy_log.h"
#include "proxy/housekeeping/age_passes.h"
#include "store/sound/event_sound.h"
#include "store/tree/mailchk_form_show.h"
#include "proxy/send/send_run.h"

namespace ProxyPending {

void PlayEventSound(int event) { TreeModule::PlayEventSound(event); }
void ToolbarBuild() {}
void ToolbarButtonsApply(int, int) {}
void LogButtonsRelease() {}
void TrayMouseMessage(int) {}
void PopUpButtonRelease() {}
int AcountFormNew() { return 0; }
void MailchkFormShow(int page) { TreeModule::MailchkFormShow(page); }
void MailboxWindowLoad() {}
void MailboxWindowUnload() {}
void MailFuriwakeAll(int ask) { ProxyModule::MailFuriwakeAll(ask); }
void NewMailNotifyQuiet() {}
void IntervalTimerSet(const QString&, int, int) {}
void EngineRunsEnded() { SendRun::EngineGone(); }
void PostPetEditRefresh() {}

}  // namespace ProxyPending
