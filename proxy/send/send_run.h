// The send run: the mail of the send box goes to the providers' SMTP servers
// through the socket engine, one connection per master account. The
// standard account's run carries the mail of every account that needs no
// POP-before-SMTP login; an account that needs one sends after its login.
// Each accepted mail moves to the sent box; a refused or unsent one stays in
// the send box with its row.
#pragma once

#include "proxy/send/partial_split.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class Table;

namespace SendRun {

// What the send run asks of other parts of the main program; each is
// optional (unset: nothing happens, a receive run counts as closed).
struct Links {
    std::function<bool()> receiveRunOpen;
    // A POP-before-SMTP login joined the receive run's pending connections.
    std::function<void()> receivePendingAdd;
    std::function<void(bool enabled)> sendButtonsEnable;
    std::function<void()> sendSoonCounterReset;
    std::function<void(int box, int boxNode)> mailBoxCountSet;
    std::function<void(int sendSide, int quiet)> newMailNotify;
    // The send error in a message box that closes itself after 15 seconds.
    std::function<void(const QString& text)> errorBox;
    // A message that stays until read and does not wait for its OK: a mail
    // that cannot go and waits in the send box.
    std::function<void(const QString& text)> waitingNotice;
};

// The options ("標準アカウント名", "起動アカウントナンバー", "分割送信モード",
// "分割送信サイズ") are read from MainOptions at every run, so the settings
// dialogs' changes hold. Runs cut by an engine's end before are forgotten.
void Install(Links links);

// SMTP connections started whose end report is still due.
extern qint32 SendPendingCount;
// -1 while a script was handed to the engine and its run is not closed.
extern qint16 SendRunning;

// The send runs of all accounts of "起動アカウントナンバー".
void SENDCOM_Click();
// The send run of one master account. While that account's connection is
// still pending the run waits for its end report and follows it.
void AcountSendRun(const QString& aid);
// -1 when the send box holds a mail of that master account.
int SendMailExistChk(const QString& aid);

// The engine's lines: a mail was accepted; a connection started or ended.
void CSMTPSendNote(const QString& sockNo, const QString& aid, const QString& msid);
// The engine is about to send a mail's end line: answered OK only while the
// mail is of this account's run, its mark is ready (markError 0; otherwise
// the family is told why) and the program is not ending.
void CSMTPEndLineChk(const QString& sockNo, const QString& aid, const QString& msid, int markError);
// An end with an error is told to the family, with the provider's reply
// that refused the send (refusal) when there was one.
void CSMTPActiveSet(const QString& word, const QString& aid, int status, const QString& refusal = QString());
// Files one accepted mail from the account's staging list, and drops the
// engine's mark of it once it is filed; a part files its mail once every
// part of it was taken.
void SMTPSendOkSet(const QString& msid, Table& stagingList);

// The engine of that start (Companions::Launches of its slot) went away,
// with every one started before it: their connections will not report.
// Their runs are cut and close; a run still being staged goes on, as it has
// not reached an engine yet (it counts as cut when its hand-over finds no
// engine), and so does one handed to the engine started since.
void EngineGone(int engine);
// The engine has been started again: each cut run is taken up with the new
// engine. A run that took up a cut one and is cut again before the provider
// accepted any mail of it is told as a send error instead, its mails
// waiting in the send box for the next run.
void CutRunsTakeUp();

// The decimal id under which the script of account n is handed to the engine.
qint64 ScriptListHandle(int n);

}  // namespace SendRun
