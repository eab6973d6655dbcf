// What the companion requests call in the rest of the main program: the mail
// store, the windows, the notification and the companion launcher. The main
// program passes its own implementation; tests pass a recording one.
#pragma once

#include <QString>
#include <QStringList>

class CompanionServices {
public:
    virtual ~CompanionServices() = default;

    // The box 0-6 whose folder holds the mail file, 7 when none.
    virtual int FindMailFolder(const QString& msid) = 0;
    // A finished mail enters the box; -1 when it was registered.
    virtual int MailFileRegist(int box, const QString& path) = 0;
    // After a registration: counts, notice and the rows' owner users.
    virtual void AfterMailRegist(int box, int sendSide, int userMode) = 0;
    // The automatic-send countdown takes the "ＳＭＴＰ送信モード" value.
    virtual void SendSoonCounterSet() = 0;
    virtual void FlashTimerStop() = 0;
    virtual void MailOpenedSet(const QString& msid) = 0;
    virtual void MarkMailRead(int box, int row) = 0;
    virtual void MarkMailDone(const QString& msid, int row) = 0;
    virtual void RecvListSave() = 0;
    virtual void MailerOfRowExec(int box, int row) = 0;
    virtual void MailUserChk(int box, int row) = 0;
    virtual void PrintMail(const QString& msid, const QString& title) = 0;
    virtual void Request(int box, const QString& msid, const QStringList& parts) = 0;
    virtual void FaceWindowShow() = 0;
    virtual void ReceiveRun() = 0;
    // True while a receive run is open.
    virtual bool ReceiveRunning() = 0;
    virtual void SendRun() = 0;
    virtual void HeldMailStateSet(const QString& msid, const QString& state) = 0;
    // A deleted mail's row left the visible list and the tree's counts.
    virtual void DeletedFromView(int box, const QString& msid) = 0;
    // Saves the changed mail tables; then the tree counts the deleted mail.
    virtual void MailListSave() = 0;
    virtual void DeletedCounted(int sourceBox) = 0;
    virtual void AllComSend(int slot, const QStringList& words) = 0;
    // The desktop pet's requests.
    virtual void PetSettingsShow() = 0;
    virtual void NewMailCompose() = 0;
    virtual void TrayListShow(int box) = 0;
    virtual void MailboxShow() = 0;
    virtual void DelayedEnd() = 0;
    // The pet told the family in a box that it cannot be shown, and ends.
    virtual void PetCannotShow() = 0;
};
