#include "proxy/send/sent_mark_filing.h"

#include "foundation/channel/sent_marks.h"
#include "foundation/files/base_files.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/files/program_folder.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "proxy/core/proxy_log.h"
#include "proxy/send/send_texts.h"
#include "proxy/send/smtp_script.h"
#include "store/boxes/box_idou.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>

namespace SendRun {

namespace {

const QString kMarkFiled = QStringLiteral("送信済みの印があるメールを［送信済］に移しました：%1");

QString MarksFolder() { return SentMarks::FolderIn(ProgramFolder()); }

bool WaitsToSend(const QString& msid) {
    return !msid.isEmpty() && BaseModule::FileExists(MailBoxPath(MailBoxes::kSend) + msid);
}

int SendRowOf(const Table& send, const QString& msid) {
    for (int row = 1; row <= send.rowCount(); ++row)
        if (send.cell(row, MailRow::kMessageId) == msid) return row;
    return 0;
}

// The envelope of a mail a member's client handed in goes with it into
// 送信済, written there before the mail moves: a client that did not hear
// 250 before a kill hands the mail in again, and only the envelope says
// whom it already reached. True when written there; a write that failed is
// told.
bool EnvelopeKeptInSent(const QString& msid) {
    QFile waiting(EnvelopeRecipientsFile(msid));
    return waiting.open(QIODevice::ReadOnly) &&
           WriteFileTold(EnvelopeFileOf(MailBoxes::kSent, msid), waiting.readAll(), SendTexts::kEnvelopeNotKept);
}

}  // namespace

bool SentMailFile(const QString& msid) {
    if (!WaitsToSend(msid)) return true;
    Table* send = TableList(MailBoxes::kSend);
    const int row = send ? SendRowOf(*send, msid) : 0;
    // A file without its row is the rebuild's to mend; it is sent by no run.
    if (row == 0) return false;
    const bool envelopeKept = EnvelopeKeptInSent(msid);
    bool progress = false;
    int cause = 0;
    const BoxMoves::BoxMove moved =
        BoxMoves::MailBoxIdou(progress, MailBoxes::kSend, MailBoxes::kSent, row, 0, 0, &cause);
    const bool filed = moved == BoxMoves::BoxMove::Moved;
    if (filed)
        QFile::remove(EnvelopeRecipientsFile(msid));
    else if (envelopeKept)
        QFile::remove(EnvelopeFileOf(MailBoxes::kSent, msid));
    TellSaveOutcome(MailBoxPath(MailBoxes::kSent) + msid, SendTexts::kSentNotFiled, filed ? 0 : cause ? cause : EIO);
    return filed;
}

QString MailOfMark(const QString& mark) {
    static const QRegularExpression part(QStringLiteral("^(.+)-[0-9]{3}$"));
    if (WaitsToSend(mark)) return mark;
    const QRegularExpressionMatch m = part.match(mark);
    return m.hasMatch() && WaitsToSend(m.captured(1)) ? m.captured(1) : mark;
}

QSet<QString> MarkedMailsFile() {
    QSet<QString> held;
    const QString folder = MarksFolder();
    for (const QString& mark : SentMarks::List(folder)) {
        const QString msid = MailOfMark(mark);
        const bool waited = WaitsToSend(msid);
        if (!SentMailFile(msid)) {
            held.insert(msid);
            continue;
        }
        if (waited) ProxyLog::Add(kMarkFiled.arg(msid));
        if (msid != mark) QFile::remove(WorkFolder() + mark);
        SentMarks::Remove(folder, mark);
    }
    return held;
}

void SentMarkDrop(const QString& msid) { SentMarks::Remove(MarksFolder(), msid); }

}  // namespace SendRun
