/*
 * Passes companion requests on to the modules that do the work: registration and printing to
 * ProxyCompanion, counts and notices to NewMailNotice, runs to the receive and send code, and
 * marks and lists to the tree module. Where a request changes something on screen, the code first
 * checks that the tree window is loaded and which list it shows, since the box tables exist
 * without it. The shown list is a separate table, so its row numbers differ from those of the box.
 */
#include "proxy/intake/station_companion_services.h"

#include "entities/users/mail_user_chk.h"
#include "foundation/files/base_files.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/companions/main_program_hooks.h"
#include "maillib/companions/tran_relay.h"
#include "maillib/rows/mail_folder_find.h"
#include "proxy/core/main_form_port.h"
#include "proxy/housekeeping/mail_list_save.h"
#include "proxy/housekeeping/mail_user_set.h"
#include "proxy/intake/mail_requests.h"
#include "proxy/notice/box_counts.h"
#include "proxy/notice/new_mail_notify.h"
#include "proxy/notice/pop_up_list.h"
#include "proxy/receive/receive_run.h"
#include "proxy/schedule/minute_work.h"
#include "proxy/send/send_run.h"
#include "settings/windows/settings_windows.h"
#include "store/marks/mail_marks.h"
#include "store/requests/companion_asks.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_nodes.h"
#include "store/tree/tree_window.h"

#include <QCoreApplication>

int StationCompanionServices::FindMailFolder(const QString& msid) { return LVBaseModule::FindMailFolder(msid, 0, 0); }

int StationCompanionServices::MailFileRegist(int box, const QString& path) {
    return ProxyCompanion::FinishedMailFile(box, path);
}
// The counts are set before the notice is given, and the owner users are filled in last. Only a
// memo goes on to the list on screen.
void StationCompanionServices::AfterMailRegist(int box, int sendSide, int userMode) {
    NewMailNotice::MailBoxCountSet(box, 0);
    NewMailNotice::NewMailNotify(sendSide, 0);
    if (Table* table = TableList(box)) Housekeeping::MailUserSet(*table, box, userMode, 0, -1);
    if (box != MailBoxes::kMemo) return;
    // A new memo shows at the top of the memo list when that list is shown.
    TreeWindow& window = TreeModule::Window();
    Table* memo = TableList(MailBoxes::kMemo);
    Table* shown = window.loaded() ? window.shownList() : nullptr;
    if (memo && shown && memo->rowCount() > 0 && window.shownNode() != 0 &&
        window.shownNode() == window.fixedNode(MailBoxes::kMemo)) {
        // The memo just registered is the last row of its table: with 12 memos, row 12 is copied
        // in as row 1 of the shown list and then selected.
        LVModule::CopyRow(*shown, *memo, memo->rowCount(), -1, 1);
        LVBaseModule::SelectRow(*shown, 1, -1);
    }
}
void StationCompanionServices::SendSoonCounterSet() { CheckSchedule::SendSoonCounterSet(); }
void StationCompanionServices::FlashTimerStop() { NewMailNotice::FlashTimerStop(); }
void StationCompanionServices::MailOpenedSet(const QString& msid) { Companions::MailOpenedSet(msid); }
void StationCompanionServices::MarkMailRead(int box, int row) {
    // row belongs to the box table, so ShownRowOf translates it into the row of the list on
    // screen.
    TreeModule::MarkMailRead(box, row, TreeModule::ShownRowOf(box, row), -1);
}
void StationCompanionServices::MarkMailDone(const QString& msid, int row) { TreeModule::MarkMailDone(msid, row); }
void StationCompanionServices::RecvListSave() { TreeModule::RecvListSave(-1); }
void StationCompanionServices::MailerOfRowExec(int box, int row) { ProxyCompanion::MailerOfRowExec(box, row); }
void StationCompanionServices::MailUserChk(int box, int row) {
    if (Table* table = TableList(box)) {
        MailUserInfo info;
        // Run for its effect, as the result and info are dropped. It passes 1 where
        // MailerOfRowExec passes 0 to stay without a dialog, and sets the next argument to 1 for
        // kSend and the boxes after it.
        MailModule::MailUserChk(info, 1, box >= MailBoxes::kSend ? 1 : 0, row, *table);
    }
}
void StationCompanionServices::PrintMail(const QString& msid, const QString& title) {
    ProxyCompanion::PrintMail(msid, title);
}
void StationCompanionServices::Request(int box, const QString& msid, const QStringList& parts) {
    ProxyCompanion::RequestExec(box, msid, parts);
}
void StationCompanionServices::FaceWindowShow() { TreeModule::FaceWindowShow(); }
void StationCompanionServices::ReceiveRun() { ProxyReceive::RECVCOM_Click(); }
bool StationCompanionServices::ReceiveRunning() { return ProxyReceive::Running(); }
// Before "::" the compiler looks up only namespaces and types, so SendRun here is not this method
// and the call doesn't recurse.
void StationCompanionServices::SendRun() { SendRun::SENDCOM_Click(); }
void StationCompanionServices::HeldMailStateSet(const QString& msid, const QString& state) {
    ProxyCompanion::HeldMailStateSet(msid, state);
}
// The box isn't needed: the id is searched in whatever list is shown, and a mail not listed there
// leaves the screen alone.
void StationCompanionServices::DeletedFromView(int, const QString& msid) {
    TreeWindow& window = TreeModule::Window();
    Table* shown = window.loaded() ? window.shownList() : nullptr;
    const int row = shown ? LVBaseModule::FindRow(*shown, MailRow::kMessageId, msid, 0) : 0;
    if (row == 0) return;
    shown->removeRow(row);
    // Must follow the removal, since the node's count is taken from the shown table.
    if (FolderTree* tree = window.tree()) TreeModule::SetNodeCount(*tree, window.shownNode(), shown, 0, -1);
    // Lets the window redraw now. Other events may run here too, so shown and row must not be used
    // afterwards.
    QCoreApplication::processEvents();
}
void StationCompanionServices::MailListSave() { Housekeeping::MailListSave(0); }
void StationCompanionServices::DeletedCounted(int sourceBox) {
    TreeWindow& window = TreeModule::Window();
    FolderTree* tree = window.loaded() ? window.tree() : nullptr;
    if (!tree) return;
    // A deletion changes two boxes, so the source and the deleted box are counted together.
    TreeModule::BoxCountsAfterChange(*tree, {sourceBox, MailBoxes::kDeleted}, window.shownNode(), window.shownList());
}

void StationCompanionServices::AllComSend(int slot, const QStringList& words) { Companions::AllComSend(slot, words); }

// There is no pet settings dialog on this station yet: an open one only beeps.
void StationCompanionServices::PetSettingsShow() {
    if (SettingsWindows::PetSetFormOpen != 0) MainProgramCall::Beep();
    else SettingsWindows::PetSetFormStart();
}
void StationCompanionServices::NewMailCompose() { TreeModule::MailMakeReq(0, QString(), QString(), QString(), QString()); }
void StationCompanionServices::TrayListShow(int box) { NewMailNotice::PopUpListShow(box); }
void StationCompanionServices::MailboxShow() {
    if (MainFormPort* form = ProxyModule::MainForm()) form->MailboxShow();
}
void StationCompanionServices::DelayedEnd() {
    // Clears the delayed jobs already waiting before the end job is set; in the other order the
    // end job could be wiped too.
    CheckSchedule::MinuteWork().delayJobBits = 0;
    CheckSchedule::DelayJobSet(CheckSchedule::kDelayEnd);
}
void StationCompanionServices::PetCannotShow() { TreeModule::WandrelCannotShowTold(); }
