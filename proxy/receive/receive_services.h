// What the receive run and the screening ask of the rest of the main
// program: the windows (buttons, status line, message box, the mailbox
// window's lists), the engine command, the send run, the owner look-up, the
// counts and the new-mail notice. The main program passes its own; tests
// pass a recording one.
#pragma once

#include <QString>
#include <QStringList>

class Table;

class ReceiveServices {
public:
    virtual ~ReceiveServices() = default;

    // -1 to go on, 0 to start nothing.
    virtual int CheckDialUp(int mode) = 0;
    // RECVCOM and the mailbox window's receive button.
    virtual void ReceiveButtonsEnable(bool enabled) = 0;
    // The check schedule counts a full interval from now.
    virtual void MinuteCounterReset() = 0;
    virtual void StatusMsgSet(int mode, const QString& text) = 0;
    // The receive error: OK box, icon 3, closes itself after 15 seconds, modeless.
    virtual void ErrorMessage(const QString& text) = 0;
    virtual void AllComSend(int slot, const QStringList& words) = 0;
    // The fetch command of a normal receive; -1 sent, 0 no such account.
    virtual int CPOP3StartReq(const QString& accountId) = 0;
    virtual void AcountSendRun(const QString& accountId) = 0;
    // The owner user of a receive row, its state unchanged, no notice;
    // nothing is shown yet.
    virtual void MailUserSet(Table& list, int row) = 0;
    // A row of the receive table whose line is in the index file shows in
    // the mailbox window's list when that shows 受信.
    virtual void StoredRowShow(const Table& receive, int row) = 0;
    // The count of a box's fixed node in the mailbox window.
    virtual void MailBoxCountSet(int box) = 0;
    // Saves "RecvMail.inf" when the receive table changed.
    virtual void RecvListSave() = 0;
    // The receive side's new-mail notice at a run's end.
    virtual void NewMailNotify() = 0;
    // Owner assignment of the receive box, deferred to the delay timer.
    virtual void DelayJobAdd(int bits) = 0;
    // The mailbox window's list when it shows the receive node, else null.
    virtual Table* ShownReceiveList() = 0;
    // The mailbox window's list when it shows the spam node, else null.
    virtual Table* ShownSpamList() = 0;
    // An answer line to the engine's request (logged and sent at once).
    virtual void EngineAnswer(const QString& line) = 0;
    // A line of the communication log.
    virtual void Log(const QString& text) = 0;
    // Lets pending window events run (between two accounts of a run).
    virtual void PumpEvents() = 0;
    // The run has ended (the requests held back during it may run now).
    virtual void RunEnded() {}
};
