// The companion requests' calls into the rest of the main program: the mail
// store, the runs, the notification and, through the store's ports, the
// mailbox window.
#pragma once

#include "proxy/intake/companion_services.h"

// Connects the companion requests to the running program. It holds no state of its own: each call
// works on the shared box tables, the tree window and the run modules, so what one call changes
// the next one sees. Row arguments count in the box's own table, not in the list on screen. After
// a registration that answered -1 comes AfterMailRegist, and for a deleted mail the tables are
// saved through MailListSave before DeletedCounted updates the tree.
class StationCompanionServices : public CompanionServices {
public:
    int FindMailFolder(const QString& msid) override;
    int MailFileRegist(int box, const QString& path) override;
    void AfterMailRegist(int box, int sendSide, int userMode) override;
    void SendSoonCounterSet() override;
    void FlashTimerStop() override;
    void MailOpenedSet(const QString& msid) override;
    void MarkMailRead(int box, int row) override;
    void MarkMailDone(const QString& msid, int row) override;
    void RecvListSave() override;
    void MailerOfRowExec(int box, int row) override;
    void MailUserChk(int box, int row) override;
    void PrintMail(const QString& msid, const QString& title) override;
    void Request(int box, const QString& msid, const QStringList& parts) override;
    void FaceWindowShow() override;
    void ReceiveRun() override;
    bool ReceiveRunning() override;
    void SendRun() override;
    void HeldMailStateSet(const QString& msid, const QString& state) override;
    void DeletedFromView(int box, const QString& msid) override;
    void MailListSave() override;
    void DeletedCounted(int sourceBox) override;
    void AllComSend(int slot, const QStringList& words) override;
    void PetSettingsShow() override;
    void NewMailCompose() override;
    void TrayListShow(int box) override;
    void MailboxShow() override;
    void DelayedEnd() override;
    void PetCannotShow() override;
};
