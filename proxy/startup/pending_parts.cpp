#include "proxy/startup/pending_parts.h"

#include "proxy/core/proxy_log.h"
#include "proxy/housekeeping/age_passes.h"
#include "proxy/send/send_run.h"
#include "store/sound/event_sound.h"
#include "store/tree/mailchk_form_show.h"

namespace ProxyPending {

void PlayEventSound(int event) { TreeModule::PlayEventSound(event); }
int AcountFormNew() { return 0; }
void MailchkFormShow(int page) { TreeModule::MailchkFormShow(page); }
void MailboxWindowLoad() {}
void MailboxWindowUnload() {}
void MailFuriwakeAll(int ask) { ProxyModule::MailFuriwakeAll(ask); }
void EngineRunsEnded() { SendRun::EngineGone(); }
void PostPetEditRefresh() {}

}  // namespace ProxyPending
