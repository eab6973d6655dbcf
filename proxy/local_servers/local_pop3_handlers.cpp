// The local POP3 server's handlers and the listener reports.
#include "proxy/local_servers/local_server_handlers.h"

#include "entities/accounts/pop_before_smtp_hold.h"
#include "foundation/channel/list_snapshot.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/base_files.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table_busy.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/truth.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/postpet/postpet_texts.h"
#include "proxy/core/main_state.h"
#include "proxy/core/proxy_log.h"
#include "proxy/core/proxy_options.h"
#include "proxy/engine_link/engine_answers.h"
#include "proxy/housekeeping/mail_list_save.h"
#include "proxy/local_servers/local_login.h"
#include "proxy/local_servers/local_maildrop.h"
#include "proxy/local_servers/local_server_texts.h"
#include "proxy/notice/box_counts.h"
#include "proxy/notice/new_mail_notify.h"
#include "store/boxes/box_idou.h"

namespace T = LocalServerTexts;

namespace {

constexpr qint64 kMaildropHandleBase = 1000;

int connectionOf(const QString& sockNo) { return QOR_Module::LeadingNumber(sockNo); }

// The listeners of one server after a report: "OK" adds the report's number,
// the listener's own end takes it away, and a client connection's end or a
// refused start ("NG") changes nothing. The number kept is the one started
// last that still runs: a second start refused for the port the first
// serves ends without taking the first's number with it, so a later change
// of the port still closes the first.
void listenerReport(const QString& report, const QString& sockNo, std::vector<int>& running, int& kept) {
    const QString word = report.toUpper();
    const int number = connectionOf(sockNo);
    if (word == T::kReportOk) running.push_back(number);
    else if (word != T::kReportNg) std::erase(running, number);
    kept = running.empty() ? -1 : running.back();
}

}  // namespace

namespace LocalServers {

int ExactRow(const Table& table, int column, const QString& value) {
    for (int row = 1; row <= table.rowCount(); ++row) {
        if (table.cell(row, column) == value) return row;
    }
    return 0;
}

bool RecvDeleteCommit(Table& table, const QString& indexFile, bool changed) {
    // Moves take their rows out of the table at once, so an empty table may
    // still have rows to drop from the file.
    TableBusyGuard busy;
    for (int row = 1; row <= table.rowCount();) {
        if (table.cell(row, MailRow::kState) == T::kDeletedState) {
            table.removeRow(row);
            changed = true;
        } else {
            ++row;
        }
    }
    if (!changed) return true;
    if (!BaseModule::FileExists(indexFile)) return false;
    return LVBaseModule::SaveTableFile(table, indexFile, 0, 0);
}

}  // namespace LocalServers

LocalServerHandlers::LocalServerHandlers(LocalServerCalls calls) : calls_(std::move(calls)) {
    AllDEF::SetTableColumns(TableKinds::kMail, SmtpServerLV);
}

qint64 LocalServerHandlers::MaildropHandle(int connection) { return kMaildropHandleBase + connection; }

void LocalServerHandlers::answer(const QString& line) const {
    if (calls_.answer) calls_.answer(line);
    else EngineAnswers::Send(line);
}

// Without calls of their own the handlers run the station's notice and counts.
void LocalServerHandlers::notify(int sendSide, int quiet) const {
    if (calls_.newMailNotify) calls_.newMailNotify(sendSide, quiet);
    else NewMailNotice::NewMailNotify(sendSide, quiet);
}

void LocalServerHandlers::countSet(int box) const {
    if (calls_.mailBoxCountSet) calls_.mailBoxCountSet(box, 0);
    else NewMailNotice::MailBoxCountSet(box, 0);
}

int LocalServerHandlers::unreadRuleOn() const { return MainOptions::Current().unreadRule.on; }

int LocalServerHandlers::outerMailerDelete() const {
    return MainOptions::Current().outerMailerDelete;
}

void LocalServerHandlers::SPOP3ActiveSet(const QString& report, const QString& sockNo) {
    listenerReport(report, sockNo, pop3Listeners_, Pop3ListenSockNo);
}

void LocalServerHandlers::ListenersGone() {
    pop3Listeners_.clear();
    smtpListeners_.clear();
    Pop3ListenSockNo = SmtpListenSockNo = -1;
}

void LocalServerHandlers::SSMTPActiveSet(const QString& report, const QString& sockNo) {
    listenerReport(report, sockNo, smtpListeners_, SmtpListenSockNo);
    if (report.toUpper() == T::kReportOk) return;
    // A session's end: nothing of it can still be put in place.
    settleWhere([&sockNo](const Filing& f) { return f.sockNo == sockNo; });
    Housekeeping::MailListSave(0);
    notify(1, 0);
    if (calls_.delayJobAdd) calls_.delayJobAdd(2);
}

void LocalServerHandlers::ServerRizeChk(const QString& kind, int port, const QString& holder,
                                        const QString& addresses) {
    // The listener keeps its number: it waits for a port another program
    // holds and takes it once free, and a port changed meanwhile closes it;
    // its end report clears the number when it gave the port up.
    const bool smtp = kind.toUpper() == T::kKindSmtpServer;
    const QString message = (smtp ? T::kSmtpName : T::kPop3Name) + T::kPortInUseHead + QString::number(port) +
                            T::kPortInUseMiddle + (holder.isEmpty() ? QString() : T::kPortHolder.arg(holder)) +
                            (addresses.isEmpty() ? QString() : T::kPortAddresses.arg(addresses)) + T::kPortInUseTail;
    if (calls_.portInUse) calls_.portInUse(message, smtp ? 1 : 0);
}

void LocalServerHandlers::SPOP3UserChk(const QString& sockNo, const QString& user, const QString& password) {
    const Table* accounts = TableList(MailBoxes::kAcounts);
    SPOP3LoginAnswer(sockNo, accounts ? LocalLogin::UserPassRow(*accounts, user, password) : 0);
}

void LocalServerHandlers::SPOP3APOPChk(const QString& sockNo, const QString& user, const QString& stamp,
                                       const QString& digest) {
    const Table* accounts = TableList(MailBoxes::kAcounts);
    SPOP3LoginAnswer(sockNo, accounts ? LocalLogin::ApopRow(*accounts, user, stamp, digest) : 0);
}

void LocalServerHandlers::SPOP3LoginAnswer(const QString& sockNo, int accountRow) {
    if (accountRow <= 0) {
        answer(EngineAnswers::LoginResult(sockNo, false, 0));
        return;
    }
    const int n = connectionOf(sockNo);
    QVector<ListSnapshot::Item> list;
    LocalMaildrop::SetMailListForUser(MailBoxes::kReceive, accountRow, list);
    QStringList names;
    for (const ListSnapshot::Item& item : list) names << item.text;
    const QString workFolder = EngineWorkFolder();
    for (const QString& name : served_.hold(n, names)) BaseModule::FileDeleteSilent(workFolder + name);
    // The engine reads the maildrop from this file once the answer arrives; a
    // maildrop that cannot be handed over refuses the login rather than
    // showing an empty mailbox.
    const QString maildrop = ListSnapshot::FilePath(workFolder, MaildropHandle(n));
    const bool handed = TellSaveOutcome(maildrop, T::kMaildropNotWritten, ListSnapshot::Write(maildrop, list).error());
    if (!handed) {
        for (const QString& name : served_.release(n)) BaseModule::FileDeleteSilent(workFolder + name);
    }
    const Table* accounts = TableList(MailBoxes::kAcounts);
    const int hold = accounts ? PopBeforeSmtpHold::Minutes(*accounts, accountRow) : PopBeforeSmtpHold::kDefaultMinutes;
    answer(EngineAnswers::LoginResult(sockNo, handed, MaildropHandle(n), hold));
}

void LocalServerHandlers::SPOP3DeleNote(const QString& sockNo, const QString& msid) {
    Table* received = TableList(MailBoxes::kReceive);
    const int row = received ? LocalServers::ExactRow(*received, MailRow::kMessageId, msid) : 0;
    if (row > 0) {
        const bool autoReply = received->cell(row, MailRow::kTitle) == QString::fromUtf16(PostPetTexts::kReplyTitle);
        const bool opened = received->cell(row, MailRow::kLastAccess).size() >= 4;
        const bool allowed = unreadRuleOn() != 0 && outerMailerDelete() == 1;
        const int target = autoReply ? MailBoxes::kDeleted : MailBoxes::kReceived;
        bool progress = false;
        if ((autoReply || opened || allowed) &&
            BoxMoves::MailBoxIdou(progress, MailBoxes::kReceive, target, row, 0, 0) == BoxMoves::BoxMove::Moved) {
            countSet(target);
            if (MainState::PopUpShownBox == 0)
                Companions::AllComSend(SlotPopUp, {T::kReFlesh, msid, QString::number(target)});
        }
    }
    answer(EngineAnswers::Result(sockNo, true));
}

void LocalServerHandlers::SPOP3RenewReq(const QString& sockNo) {
    const int n = connectionOf(sockNo);
    const bool hadItems = !served_.listed(n).isEmpty();
    const QString workFolder = EngineWorkFolder();
    for (const QString& name : served_.release(n)) BaseModule::FileDeleteSilent(workFolder + name);
    BaseModule::FileDeleteSilent(ListSnapshot::FilePath(workFolder, MaildropHandle(n)));
    if (hadItems) {
        if (Table* received = TableList(MailBoxes::kReceive)) {
            if (LocalServers::RecvDeleteCommit(*received, TableFileName(MailBoxes::kReceive),
                                               TableChangedFlags[MailBoxes::kReceive] == kTrue))
                TableChangedFlags[MailBoxes::kReceive] = kFalse;
        }
        countSet(MailBoxes::kReceive);
        countSet(MailBoxes::kReceived);
        notify(0, 0);
    }
    answer(EngineAnswers::Result(sockNo, true));
}

void LocalServerHandlers::SPOP3LoginRefused(const QString&, const QString& user, const QString& account) {
    // Each refusal is in the engine's log lines; the family hears once a run
    // that someone keeps trying.
    if (++uncheckedLogins_ != T::kUncheckedLoginsTold + 1) return;
    const QString text = T::kGuessingNotice.arg(T::kUncheckedLoginsTold).arg(account, user);
    ProxyLog::Add(text);
    if (calls_.caution) calls_.caution(text);
}
