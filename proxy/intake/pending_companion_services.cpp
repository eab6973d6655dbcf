/*
 * Answers companion requests with only a small part of the program behind them: most calls do
 * nothing, and a finished mail is reported as not registered. What does work is the search for a
 * mail file, the channel calls passed to ProxyModule and the saving of changed tables.
 */
#include "proxy/intake/pending_companion_services.h"

#include "foundation/files/base_files.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_registry.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/companions/tran_relay.h"

// Looks at the files only, not at table rows. The lowest box wins: a file lying in boxes 2 and 5
// gives 2.
int PendingCompanionServices::FindMailFolder(const QString& msid) {
    for (int box = 0; box <= 6; ++box)
        if (BaseModule::FileExists(MailBoxPath(box) + msid)) return box;
    return 7;
}

// A mail that cannot be registered yet stays where the companion wrote it.
int PendingCompanionServices::MailFileRegist(int, const QString&) { return 0; }
void PendingCompanionServices::AfterMailRegist(int, int, int) {}
void PendingCompanionServices::SendSoonCounterSet() {}
void PendingCompanionServices::FlashTimerStop() {}
void PendingCompanionServices::MailOpenedSet(const QString& msid) { ProxyModule::MailOpenedSet(msid); }
void PendingCompanionServices::MarkMailRead(int, int) {}
void PendingCompanionServices::MarkMailDone(const QString&, int) {}
void PendingCompanionServices::RecvListSave() {}
void PendingCompanionServices::MailerOfRowExec(int, int) {}
void PendingCompanionServices::MailUserChk(int, int) {}
void PendingCompanionServices::PrintMail(const QString&, const QString&) {}
void PendingCompanionServices::Request(int, const QString&, const QStringList&) {}
void PendingCompanionServices::FaceWindowShow() {}
void PendingCompanionServices::ReceiveRun() {}
void PendingCompanionServices::SendRun() {}
void PendingCompanionServices::HeldMailStateSet(const QString&, const QString&) {}
void PendingCompanionServices::DeletedFromView(int, const QString&) {}
// Saves at once; nothing is counted or redrawn here.
void PendingCompanionServices::MailListSave() { LVModule::SaveDirtyTables(0); }
void PendingCompanionServices::DeletedCounted(int) {}

void PendingCompanionServices::AllComSend(int slot, const QStringList& words) { ProxyModule::AllComSend(slot, words); }

void PendingCompanionServices::PetSettingsShow() {}
void PendingCompanionServices::NewMailCompose() {}
void PendingCompanionServices::TrayListShow(int) {}
void PendingCompanionServices::MailboxShow() {}
// Only notes the wish to end; this call itself stops nothing.
void PendingCompanionServices::DelayedEnd() { endRequested = true; }
