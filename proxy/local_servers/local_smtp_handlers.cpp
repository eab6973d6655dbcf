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
#include "maillib/regist/mail_file_regist.h"
#include "maillib/regist/regist_lookups.h"
#include "maillib/rows/mail_folder_find.h"
#include "proxy/core/proxy_log.h"
#include "proxy/engine_link/engine_answers.h"
#include "proxy/housekeeping/mail_list_save.h"
#include "proxy/housekeeping/mail_user_set.h"
#include "proxy/local_servers/local_server_texts.h"
#include "proxy/local_servers/smtp_envelope.h"

#include <QFile>
#include <QFileInfo>

#include <cstdint>

namespace T = LocalServerTexts;

namespace {

constexpr std::int32_t kNoAnswerYet = 11;

// Registers the file into the table as a send-box mail; the new row, or 0.
int registerInto(Table& table, const QString& path, QString& mailId) {
    MailRegistRecord record;
    std::int32_t reply = kNoAnswerYet;
    const int done =
        MailModule::MailFileRegist(table, MailBoxes::kSend, record, path, kTrue, kTrue, kFalse, QString(), reply);
    mailId = record.MailId;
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
// never rewritten: the engine may take it back meanwhile). Empty when the
// file could not be read or the copy written.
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

// A mail of that id is stored already: its row and file go, so that the new
// one can take its place.
void LocalServerHandlers::removeStoredMail(const QString& msid) {
    const int box = LVBaseModule::FindMailFolder(msid, 0, kTrue);
    if (box < 0 || box > MailBoxes::kLastMail) return;
    if (Table* table = TableList(box)) {
        if (const int row = LocalServers::ExactRow(*table, MailRow::kMessageId, msid)) {
            table->removeRow(row);
            TableChangedFlags[box] = kTrue;
        }
    }
    if (box == MailBoxes::kSend) Housekeeping::MailListSave(0);
    else countSet(box);
    BaseModule::FileDeleteSilent(RegistLookup::StoredMailPath(box, msid));
}

int LocalServerHandlers::registerMail(const QString& path, QString& notice) {
    QString mailId;
    if (const int row = registerInto(SmtpServerLV, path, mailId)) {
        notice = T::kNewMail;
        return row;
    }
    if (mailId.isEmpty()) {
        notice = T::kBadMail;
        return 0;
    }
    removeStoredMail(mailId);
    const int row = registerInto(SmtpServerLV, path, mailId);
    notice = row > 0 ? T::kReplaced : T::kReplaceFailed;
    return row;
}

void LocalServerHandlers::fileRegistered(int row, const QStringList& recipients) {
    const QString msid = SmtpServerLV.cell(row, MailRow::kMessageId);
    int target = MailBoxes::kSend;
    const QString received = MailBoxPath(MailBoxes::kReceive) + msid;
    if (toSelf(SmtpServerLV, row, recipients) &&
        BaseModule::FileMoveRetry(MailBoxPath(MailBoxes::kSend) + msid, received) == kTrue) {
        target = MailBoxes::kReceive;
        SmtpServerLV.setCell(row, MailRow::kOriginalBox, QStringLiteral("0"));
    }
    Table* table = TableList(target);
    if (!table) return;
    if (target == MailBoxes::kSend && !recipients.isEmpty()) {
        // Without the file the mail reaches only the addresses its header
        // names: the family must know before it goes.
        const QString kept = MailBoxPath(MailBoxes::kSend) + msid + SmtpServerTexts::RecipientFileSuffix;
        int error = 0;
        if (!SmtpEnvelope::WriteRecipients(kept, recipients, &error))
            TellSaveOutcome(kept, LocalServerTexts::kRecipientsNotSaved, error);
    }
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

// The engine's file goes once the mail is stored, before its row reaches a
// box: whoever removes it first decides. Removed here, the mail is filed;
// already gone, the engine gave up waiting and told the client it was
// refused, so the stored mail is taken back and never sent.
void LocalServerHandlers::SSMTPRecvNote(const QString& sockNo, const QString&, const QString& mailFile) {
    const QString path = receivedMailFile(mailFile);
    if (path.isEmpty()) {
        ProxyLog::Add(T::kLogPathRefused.arg(mailFile));
        answer(EngineAnswers::FilingResult(sockNo, false, T::kBadMail));
        return;
    }
    const QString recipientFile = path + SmtpServerTexts::RecipientFileSuffix;
    QStringList blind;
    QString notice = T::kBadMail;
    int row = 0;
    const QString source = withoutBlindCopies(path, blind);
    if (!source.isEmpty()) {
        const QStringList recipients = SmtpEnvelope::Merge(SmtpEnvelope::ReadRecipients(recipientFile), blind);
        row = registerMail(source, notice);
        if (source != path) BaseModule::FileDeleteSilent(source);
        if (row > 0 && !QFile::remove(path)) {
            takeBackRegistered(row);
            row = 0;
        }
        if (row > 0) {
            fileRegistered(row, recipients);
            BaseModule::FileDeleteSilent(recipientFile);
        }
    }
    // A refused mail's files are the engine's to remove.
    answer(EngineAnswers::FilingResult(sockNo, row > 0, notice));
}

void LocalServerHandlers::takeBackRegistered(int row) {
    const QString msid = SmtpServerLV.cell(row, MailRow::kMessageId);
    ProxyLog::Add(T::kLogTakenBack.arg(SmtpServerLV.cell(row, MailRow::kTitle)));
    SmtpServerLV.removeRow(row);
    BaseModule::FileDeleteSilent(RegistLookup::StoredMailPath(MailBoxes::kSend, msid));
}
