#include "proxy/startup/pending_parts.h"

#include "proxy/core/proxy_log.h"

namespace ProxyPending {

void PlayEventSound(int) {}
void ToolbarBuild() {}
void ToolbarButtonsApply(int, int) {}
void LogButtonsRelease() {}
void TrayMouseMessage(int) {}
void PopUpButtonRelease() {}
int AcountFormNew() { return 0; }
void MailchkFormShow(int) {}
void MailboxWindowLoad() {}
void MailboxWindowUnload() {}
void MailFuriwakeAll(int) {}
void NewMailNotifyQuiet() {}
void IntervalTimerSet(const QString&, int, int) {}
void EngineRunsEnded() {}
void PostPetEditRefresh() {}

}  // namespace ProxyPending
