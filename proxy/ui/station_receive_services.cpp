/*
 * Connects the receive run to the rest of the program: each call is handed to the module that does
 * the work, mostly with fixed arguments added. The object holds no state of its own apart from two
 * callbacks, which its owner may set or leave empty.
 */
#include "proxy/ui/station_receive_services.h"

#include "foundation/ui/msg_out_module.h"
#include "maillib/companions/companion_launcher.h"
#include "proxy/core/proxy_log.h"
#include "proxy/engine_link/engine_answers.h"
#include "proxy/engine_link/engine_commands.h"
#include "proxy/housekeeping/mail_user_set.h"
#include "proxy/notice/box_counts.h"
#include "proxy/notice/new_mail_notify.h"
#include "proxy/schedule/check_schedule.h"
#include "proxy/schedule/minute_work.h"
#include "proxy/send/send_run.h"
#include "store/dialup/dial_up.h"
#include "store/marks/mail_marks.h"
#include "store/status/status_msg.h"
#include "store/tree/tree_window.h"

#include <QCoreApplication>

namespace {
// Passed together by ErrorMessage: the box gets the error icon and a time-out of 15 seconds.
constexpr int kErrorIcon = 3;
constexpr int kErrorTimeOutSeconds = 15;
constexpr int kModeless = 0;

// The mailbox window's list when it shows the fixed node of the box.
Table* ShownListOf(int box) {
    // Gives null unless the window is loaded, has a node for the box (0 means none) and shows just
    // that node. The user may pick another node while events are pumped, so ask again afterwards
    // and do not keep the pointer.
    TreeWindow& window = TreeModule::Window();
    if (!window.loaded() || window.fixedNode(box) == 0 || window.shownNode() != window.fixedNode(box)) return nullptr;
    return window.shownList();
}

}  // namespace

int StationReceiveServices::CheckDialUp(int mode) { return TreeModule::CheckDialUp(mode); }
void StationReceiveServices::StatusMsgSet(int mode, const QString& text) { TreeModule::StatusMsgSet(mode, text); }
void StationReceiveServices::MailUserSet(Table& list, int row) { Housekeeping::MailOwnerSet(list, 0, row); }
void StationReceiveServices::StoredRowShow(const Table& receive, int row) {
    Housekeeping::StoredRowShow(0, receive, row);
}
void StationReceiveServices::RecvListSave() { TreeModule::RecvListSave(0); }
Table* StationReceiveServices::ShownReceiveList() { return ShownListOf(0); }
// 11 is the box number whose fixed node is looked up here, as 0 is for the receive list.
Table* StationReceiveServices::ShownSpamList() { return ShownListOf(11); }

void StationReceiveServices::MailBoxCountSet(int box) { NewMailNotice::MailBoxCountSet(box, 0); }
void StationReceiveServices::NewMailNotify() { NewMailNotice::NewMailNotify(0, 0); }

void StationReceiveServices::AcountSendRun(const QString& accountId) { SendRun::AcountSendRun(accountId); }

void StationReceiveServices::ReceiveButtonsEnable(bool enabled) {
    // Calling an empty std::function throws, so an unset callback is passed over; RunEnded does
    // the same.
    if (receiveButtonsEnable) receiveButtonsEnable(enabled);
}
// The next automatic check comes a full interval after this run's start.
void StationReceiveServices::MinuteCounterReset() { CheckSchedule::CheckMinuteCount = 0; }
// Adds to the jobs held by the schedule; nothing is carried out in this class.
void StationReceiveServices::DelayJobAdd(int bits) { CheckSchedule::DelayJobSet(bits); }

void StationReceiveServices::ErrorMessage(const QString& text) {
    MsgOutModule::MsgOk(text, kErrorIcon, kErrorTimeOutSeconds, kModeless);
}

void StationReceiveServices::AllComSend(int slot, const QStringList& words) { Companions::AllComSend(slot, words); }

// The engine command's result goes back to the run unchanged.
int StationReceiveServices::CPOP3StartReq(const QString& accountId) {
    return EngineCommands::CPOP3StartReq(accountId, true);
}

void StationReceiveServices::EngineAnswer(const QString& line) { EngineAnswers::Send(line); }
void StationReceiveServices::Log(const QString& text) { ProxyLog::Add(text); }
// Clicks and timers are handled inside this call, so other code of the program can run before it
// returns; the run must not rely on shared state staying the same across it.
void StationReceiveServices::PumpEvents() { QCoreApplication::processEvents(); }
void StationReceiveServices::RunEnded() {
    if (runEnded) runEnded();
}
