#include "proxy/ui/station_receive_services.h"

#include "foundation/tables/table_file.h"
#include "foundation/tables/table_registry.h"
#include "foundation/ui/msg_out_module.h"
#include "maillib/companions/companion_launcher.h"
#include "proxy/core/proxy_log.h"
#include "proxy/engine_link/engine_answers.h"
#include "proxy/engine_link/engine_commands.h"

#include <QCoreApplication>

namespace {
constexpr int kErrorIcon = 3;
constexpr int kErrorTimeOutSeconds = 15;
constexpr int kModeless = 0;
}  // namespace

// Linux has no dial-up networking: a receive always goes on.
int StationReceiveServices::CheckDialUp(int) { return -1; }

// The toolbar, the check schedule, the status bar, the mailbox window, the
// send run, the owner look-up and the new-mail notice are parts of their
// own; until they are in this program these calls have nothing to reach.
void StationReceiveServices::ReceiveButtonsEnable(bool) {}
void StationReceiveServices::MinuteCounterReset() {}
void StationReceiveServices::StatusMsgSet(int, const QString&) {}
void StationReceiveServices::AcountSendRun(const QString&) {}
void StationReceiveServices::MailUserSet(Table&, int) {}
void StationReceiveServices::MailBoxCountSet(int) {}
void StationReceiveServices::NewMailNotify() {}
void StationReceiveServices::DelayJobAdd(int) {}
Table* StationReceiveServices::ShownReceiveList() { return nullptr; }
Table* StationReceiveServices::ShownSpamList() { return nullptr; }

void StationReceiveServices::ErrorMessage(const QString& text) {
    MsgOutModule::MsgOk(text, kErrorIcon, kErrorTimeOutSeconds, kModeless);
}

void StationReceiveServices::AllComSend(int slot, const QStringList& words) { ProxyModule::AllComSend(slot, words); }

int StationReceiveServices::CPOP3StartReq(const QString& accountId) {
    return ProxyModule::CPOP3StartReq(accountId, true);
}

void StationReceiveServices::RecvListSave() {
    constexpr int kReceive = 0;
    const Table* receive = TableList(kReceive);
    if (!receive || TableChangedFlags[kReceive] != -1) return;
    if (LVBaseModule::SaveTableFile(*receive, TableFileName(kReceive), 1, -1)) TableChangedFlags[kReceive] = 0;
}

void StationReceiveServices::EngineAnswer(const QString& line) { EngineAnswers::Send(line); }
void StationReceiveServices::Log(const QString& text) { ProxyLog::Add(text); }
void StationReceiveServices::PumpEvents() { QCoreApplication::processEvents(); }
