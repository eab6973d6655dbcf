// The local SMTP server's handler: a mail a family member's client handed in
// is filed into the send box (a mail to oneself into the receive box).
#include "proxy/local_servers/local_server_handlers.h"

#include "engine/sessions/smtp_server/smtp_server_texts.h"
#include "foundation/channel/engine_file_path.h"
#include "foundation/channel/sock_protocol.h"
#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/files/program_folder.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/mail_address.h"
#include "foundation/truth.h"
#include "maillib/postpet/postpet_reply.h"
#include "maillib/regist/mail_file_regist.h"
#include "maillib/regist/regist_lookups.h"
#include "maillib/rows/mail_folder_find.h"
#include "platform/folder_names.h"
#include "proxy/core/proxy_log.h"
#include "proxy/engine_link/engine_answers.h"
#include "proxy/housekeeping/mail_user_set.h"
#include "proxy/local_servers/hand_in_shares.h"
#include "proxy/local_servers/local_server_texts.h"
#include "proxy/local_servers/smtp_envelope.h"

#include <QFile>
#include <QFileInfo>

#include <cstdint>

namespace T = LocalServerTexts;

namespace {

constexpr std::int32_t kNoAnswerYet = 11;

// Registers the file into the table as a send-box mail, its stored copy
// written at `copy`; the new row, or 0.
int registerInto(Table& table, const QString& path, const QString& copy) {
    MailRegistRecord record;
    record.StoreAt = copy;
    std::int32_t reply = kNoAnswerYet;
    const int done =
        MailModule::MailFileRegist(table, MailBoxes::kSend, record, path, kTrue, kTrue, kFalse, QString(), reply);
    return done == kTrue ? record.Row : 0;
}

// The mail is addressed to its own sender alone: the bare addresses of its
// sender and recipient agree, and so does every envelope recipient, so
// that a blind copy to someone else is still sent.
bool toSelf(const Table& table, int row, const QStringList& recipients) {
    const QString from = AllDEF::MailAddressGet(table.cell(row, MailRow::kFrom), kTrue);
    if (from.isEmpty() || from != AllDEF::MailAddressGet(table.cell(row, MailRow::kTo), kTrue)) return false;
    for (const QString& address : recipients) {
        if (AllDEF::MailAddressGet(address, kTrue).compare(from, Qt::CaseInsensitive) != 0) return false;
    }
    return true;
}

// The mail to register: the engine's file itself, or, when it names blind
// copies, a copy in the work folder without them (the engine's file is
// never rewritten). Empty when the file could not be read or the copy
// written.
QString withoutBlindCopies(const QString& path, QStringList& blind) {
    QByteArray bytes;
    if (BaseModule::MyFileRead(path, bytes) != kTrue) return {};
    blind = SmtpEnvelope::TakeBccAddresses(bytes);
    if (blind.isEmpty()) return path;
    const QString copy = WorkFolder() + QFileInfo(path).fileName();
    return BaseModule::MyFileWrite(copy, bytes) == kTrue ? copy : QString();
}

// The file a local SMTP session names is the temporary file it wrote into
// the send box, nothing else: never a stored mail nor its side file.
QString receivedMailFile(const QString& mailFile) {
    const QString sendBox = ProgramFolder() + SockProtocol::SendBoxFolderName;
    const QString path = EngineFilePath::Accepted(mailFile, {sendBox});
    const QFileInfo info(path);
    if (path.isEmpty() || info.absolutePath() != QFileInfo(sendBox).canonicalFilePath() || !info.isFile() ||
        !EngineFilePath::IsTempName(info.fileName(), SmtpServerTexts::TempPrefix))
        return {};
    return path;
}

}  // namespace

// The same mail stored in another box gives way to the one handed in again:
// a mail is stored once.
void LocalServerHandlers::replaceEarlierCopy(const QString& msid) {
    int box = LVBaseModule::FindMailFolder(msid, 0, 0);
    if (box == MailBoxes::kSend) box = LVBaseModule::FindMailFolder(msid, MailBoxes::kSend + 1, 0);
    if (box < 0 || box > MailBoxes::kLastMail) return;
    if (Table* table = TableList(box)) {
        if (const int row = LocalServers::ExactRow(*table, MailRow::kMessageId, msid)) {
            table->removeRow(row);
            TableChangedFlags[box] = kTrue;
        }
    }
    countSet(box);
    BaseModule::FileDeleteSilent(RegistLookup::StoredMailPath(box, msid));
}

void LocalServerHandlers::fileRegistered(int row, const QStringList& recipients, bool anotherShare) {
    const QString msid = SmtpServerLV.cell(row, MailRow::kMessageId);
    // A pet's mail is answered once it is the station's, once however many
    // shares its recipients came in.
    if (MailModule::PostPetAutoReplySetting == 1 && !anotherShare)
        MailModule::PostPetAutoReply(MailBoxes::kSend, SmtpServerLV, row);
    int target = MailBoxes::kSend;
    const QString received = MailBoxPath(MailBoxes::kReceive) + msid;
    if (toSelf(SmtpServerLV, row, recipients) &&
        BaseModule::FileMoveRetry(MailBoxPath(MailBoxes::kSend) + msid, received) == kTrue) {
        target = MailBoxes::kReceive;
        SmtpServerLV.setCell(row, MailRow::kOriginalBox, QStringLiteral("0"));
    }
    Table* table = TableList(target);
    if (!table) return;
    // Only our own row reached the index file: changes made before it are
    // still to be saved.
    const bool changedBefore = TableChangedFlags[target] == kTrue;
    const int copy = LVModule::CopyRow(*table, SmtpServerLV, row, -1, -1);
    const bool appended = LVModule::AppendTableRow(*table, copy, TableFileName(target));
    TableChangedFlags[target] = Truth(changedBefore || !appended);
    if (target == MailBoxes::kReceive) {
        Housekeeping::MailUserSet(*table, MailBoxes::kReceive, 2, copy, 0);
        notify(0, -1);
    }
    countSet(target);
    if (target == MailBoxes::kSend && calls_.sendSoon) calls_.sendSoon();
}

// The mail is stored as a copy beside the engine's file, its row kept here
// and its envelope put beside where it will lie, and the engine is told the
// id to store it under. It becomes the station's mail only when the engine
// puts the copy in place, right before its client hears 250; a client that
// never heard it never finds its mail sent.
void LocalServerHandlers::SSMTPRecvNote(const QString& sockNo, const QString&, const QString& mailFile) {
    const QString path = receivedMailFile(mailFile);
    if (path.isEmpty()) {
        ProxyLog::Add(T::kLogPathRefused.arg(mailFile));
        answer(EngineAnswers::FilingResult(sockNo, false, T::kBadMail));
        return;
    }
    QStringList blind;
    const QString source = withoutBlindCopies(path, blind);
    const QString copy = EngineFilePath::FilingCopyOf(path);
    const int row = source.isEmpty() ? 0 : registerInto(SmtpServerLV, source, copy);
    if (!source.isEmpty() && source != path) BaseModule::FileDeleteSilent(source);
    if (row == 0) {
        // A refused mail's files are the engine's to remove.
        answer(EngineAnswers::FilingResult(sockNo, false, T::kBadMail));
        return;
    }
    const QString mailId = SmtpServerLV.cell(row, MailRow::kMessageId);
    const HandInShares::Share share = HandInShares::Judge(
        mailId, SmtpEnvelope::Merge(SmtpEnvelope::ReadRecipients(path + SmtpServerTexts::RecipientFileSuffix), blind));
    if (share.id.isEmpty()) {
        // A client that did not hear 250 hands the same mail in again, to no
        // recipient a share of it, waiting or sent, lacks: it is filed and
        // sent once.
        SmtpServerLV.removeRow(row);
        QFile::remove(copy);
        answer(EngineAnswers::FilingResult(sockNo, true, share.waiting ? T::kAlreadyWaiting : T::kAlreadySent));
        return;
    }
    // A share of the mail goes to its own recipients alone.
    const bool anotherShare = share.id != mailId;
    SmtpServerLV.setCell(row, MailRow::kMessageId, share.id);
    const QStringList& recipients = share.recipients;
    if (!recipients.isEmpty() && !toSelf(SmtpServerLV, row, recipients)) {
        // Without the file the mail reaches only the addresses its header
        // names: the family must know before it goes, and a share, which
        // would reach the other shares' recipients again, is refused. Beside
        // the copy, the engine puts it in place with the mail.
        const QString envelope = copy + SmtpServerTexts::RecipientFileSuffix;
        int error = 0;
        if (!SmtpEnvelope::WriteRecipients(envelope, recipients, &error)) {
            TellSaveOutcome(envelope, LocalServerTexts::kRecipientsNotSaved, error);
            if (anotherShare) {
                SmtpServerLV.removeRow(row);
                QFile::remove(copy);
                answer(EngineAnswers::FilingResult(sockNo, false, T::kBadMail));
                return;
            }
        }
    }
    const bool earlier = LVBaseModule::FindMailFolder(share.id, 0, 0) <= MailBoxes::kLastMail;
    filings_.push_back({sockNo, path, copy, share.id, recipients, anotherShare});
    answer(EngineAnswers::FilingResult(sockNo, true, earlier ? T::kReplaced : T::kNewMail, share.id));
}

void LocalServerHandlers::SSMTPRecvEnd(const QString& sockNo, const QString& mailFile) {
    const QString name = QFileInfo(mailFile).fileName();
    settleWhere([&](const Filing& f) { return f.sockNo == sockNo && QFileInfo(f.mailFile).fileName() == name; });
}

void LocalServerHandlers::SettleHandIns() {
    settleWhere([](const Filing&) { return true; });
}

void LocalServerHandlers::settleWhere(const std::function<bool(const Filing&)>& which) {
    for (size_t i = 0; i < filings_.size();) {
        if (!which(filings_[i])) {
            ++i;
            continue;
        }
        const Filing filing = filings_[i];
        filings_.erase(filings_.begin() + qsizetype(i));
        settle(filing);
    }
}

void LocalServerHandlers::settle(const Filing& filing) {
    QFile::remove(filing.copy);
    QFile::remove(filing.copy + SmtpServerTexts::RecipientFileSuffix);
    const int row = LocalServers::ExactRow(SmtpServerLV, MailRow::kMessageId, filing.msid);
    if (row == 0) return;
    if (QFileInfo::exists(RegistLookup::StoredMailPath(MailBoxes::kSend, filing.msid)))
        fileKept(row, filing);
    else
        takeBack(row, filing);
    SmtpServerLV.removeRow(row);
}

void LocalServerHandlers::fileKept(int row, const Filing& filing) {
    // Another hand-in of the same mail was kept first.
    const Table* send = TableList(MailBoxes::kSend);
    if (send && LocalServers::ExactRow(*send, MailRow::kMessageId, filing.msid)) return;
    replaceEarlierCopy(filing.msid);
    fileRegistered(row, filing.recipients, filing.anotherShare);
}

void LocalServerHandlers::takeBack(int row, const Filing& filing) {
    ProxyLog::Add(T::kLogTakenBack.arg(SmtpServerLV.cell(row, MailRow::kTitle)));
    // The engine may have put the envelope in place before it found the
    // mail taken back; it stays while another hand-in of the same mail may
    // still need it.
    for (const Filing& other : filings_)
        if (other.msid == filing.msid) return;
    QFile::remove(EnvelopeFileOf(MailBoxes::kSend, filing.msid));
}

void LocalServers::HandInLeftoversRemove() {
    const QString folder = MailBoxPath(MailBoxes::kSend);
    for (const QString& name : NonFolderNames(folder))
        if (IsHandInFileName(name)) QFile::remove(folder + name);
}
