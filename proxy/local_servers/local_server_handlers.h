// The main program's side of the local POP3 and SMTP servers: the engine
// owns the connections, these handlers decide who logs in, which mails a
// maildrop holds, what a client's deletion and sign-off do, and where a mail
// handed to the local SMTP server is filed.
#pragma once

#include "foundation/tables/table.h"
#include "proxy/local_servers/served_copies.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// What the handlers ask of the rest of the main program. A call left empty
// does nothing, but for answer (the logged send to the engine) and the
// notice and counts (the main program's own).
struct LocalServerCalls {
    std::function<void(const QString& line)> answer;
    // The new-mail notification (send side 1 / receive side 0; quiet -1).
    std::function<void(int sendSide, int quiet)> newMailNotify;
    // The count of a box in the mailbox window.
    std::function<void(int box, int boxNode)> mailBoxCountSet;
    // Deferred work for the delay timer (2: owners of the send box).
    std::function<void(int bits)> delayJobAdd;
    // A mail entered the send box: automatic sending starts soon.
    std::function<void()> sendSoon;
    // A local port is in use: the message, then the port dialog in its mode
    // (1 SMTP, 0 POP3: the field that stays editable).
    std::function<void(const QString& message, int dialogMode)> portInUse;
    // Something the family must hear of while the work goes on: the log and
    // a box that waits for nobody.
    std::function<void(const QString& text)> caution;
};

class LocalServerHandlers {
public:
    explicit LocalServerHandlers(LocalServerCalls calls = {});

    // A listener could not open its port (or one of its loopback addresses);
    // holder: the local accounts whose programs hold it ("" unknown), named
    // in the message.
    void ServerRizeChk(const QString& kind, int port, const QString& holder = QString(),
                       const QString& addresses = QString());
    void SPOP3ActiveSet(const QString& report, const QString& sockNo);
    void SSMTPActiveSet(const QString& report, const QString& sockNo);
    void SPOP3UserChk(const QString& sockNo, const QString& user, const QString& password);
    void SPOP3APOPChk(const QString& sockNo, const QString& user, const QString& stamp, const QString& digest);
    void SPOP3DeleNote(const QString& sockNo, const QString& msid);
    void SPOP3RenewReq(const QString& sockNo);
    // A login the engine refused unchecked: counted, and the family told once
    // a run when the count passes LocalServerTexts::kUncheckedLoginsTold.
    void SPOP3LoginRefused(const QString& sockNo, const QString& user, const QString& account);
    // A mail a member's client handed in: stored as a copy beside the
    // engine's file and answered with its id; the engine puts it in place
    // right before it tells the client the mail is taken. Until the filing
    // is settled its row waits in SmtpServerLV.
    void SSMTPRecvNote(const QString& sockNo, const QString& sender, const QString& mailFile);
    // The engine is through with the mail of a RECVNote: its filing is settled.
    void SSMTPRecvEnd(const QString& sockNo, const QString& mailFile);
    // Every filing still open is settled: the engine has gone, or goes with
    // the main program. A mail the engine put in place is filed, any other
    // taken back.
    void SettleHandIns();

    // The engine connection numbers of the two listeners (the one started
    // last of those that run); -1 when none runs.
    int Pop3ListenSockNo = -1;
    int SmtpListenSockNo = -1;
    // Every line of a gone engine has been handled: none of its listeners runs.
    void ListenersGone();
    // Every mail taken by the local SMTP server is registered here first.
    Table SmtpServerLV;

    // The list id under which connection n's maildrop is handed to the engine.
    static qint64 MaildropHandle(int connection);
    const ServedCopies& servedCopies() const { return served_; }

private:
    void SPOP3LoginAnswer(const QString& sockNo, int accountRow);
    // A handed-in mail whose filing waits for the engine's word.
    struct Filing {
        QString sockNo;
        QString mailFile;  // the engine's temporary file, as RECVNote named it
        QString copy;      // the stored copy beside it, until put in place
        QString msid;
        QStringList recipients;
        bool anotherShare = false;  // of a mail that waits with other recipients
    };
    // Settles the open filings `which` picks.
    void settleWhere(const std::function<bool(const Filing&)>& which);
    // Whoever acts on the copy first decides: removed here, the engine can
    // no longer put it in place; put in place, the mail is the station's and
    // its row goes into a box.
    void settle(const Filing& filing);
    void fileKept(int row, const Filing& filing);
    void replaceEarlierCopy(const QString& msid);
    void fileRegistered(int row, const QStringList& recipients, bool anotherShare);
    // A mail its client was not told is taken: its row and envelope go.
    void takeBack(int row, const Filing& filing);
    void answer(const QString& line) const;
    void notify(int sendSide, int quiet) const;
    void countSet(int box) const;
    int unreadRuleOn() const;
    int outerMailerDelete() const;

    LocalServerCalls calls_;
    // The numbers of the listeners that run, in the order started.
    std::vector<int> pop3Listeners_;
    std::vector<int> smtpListeners_;
    ServedCopies served_;
    int uncheckedLogins_ = 0;
    std::vector<Filing> filings_;
};

namespace LocalServers {

// Drops the receive rows marked deleted and, when that or an earlier change
// (changed) left the table apart from its index file, rewrites the file from
// the table when it exists. False when a needed rewrite did not happen
// (missing or not writable file), so the table stays to be saved.
bool RecvDeleteCommit(Table& table, const QString& indexFile, bool changed);

// The first row whose cell equals the value to the letter; 0 when none.
int ExactRow(const Table& table, int column, const QString& value);

// Removes what hand-ins cut short by a program's end left in 送信 (the
// engine's temporary files and envelopes, copies of filings never settled).
// Only while no hand-in is under way: at the start, and once the engine has
// gone and its filings are settled.
void HandInLeftoversRemove();

}  // namespace LocalServers
