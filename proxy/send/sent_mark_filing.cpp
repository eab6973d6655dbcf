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
#include "proxy/send/partial_split.h"
#include "proxy/send/send_texts.h"
#include "proxy/send/smtp_script.h"
#include "proxy/send/split_plan.h"
#include "store/boxes/box_idou.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>

namespace SendRun {

namespace {

const QString kMarkFiled = QStringLiteral("送信済みの印があるメールを［送信済］に移しました：%1");

// The marks of the mails and parts whose note came while this program runs,
// by path: the marks' folder is the data folder's.
QSet<QString> heard;

QString MarksFolder() { return SentMarks::FolderIn(ProgramFolder()); }

bool WaitsToSend(const QString& msid) {
    return !msid.isEmpty() && BaseModule::FileExists(MailBoxPath(MailBoxes::kSend) + msid);
}

bool Taken(const QString& msid) {
    const QString folder = MarksFolder();
    return heard.contains(folder + msid) || SentMarks::Marked(folder, msid);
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

// The marks taken and heard, each once.
QStringList TakenNames() {
    const QString folder = MarksFolder();
    QStringList names = SentMarks::List(folder);
    for (const QString& path : heard) {
        const QString msid = path.mid(folder.size());
        if (path.startsWith(folder) && !names.contains(msid)) names << msid;
    }
    return names;
}

// The mark of a taken mail or part, and what the program heard of it.
void TakenForget(const QString& msid) {
    const QString folder = MarksFolder();
    SentMarks::Remove(folder, msid);
    heard.remove(folder + msid);
}

// The numbers of the mail's parts among the names taken.
QSet<int> PartsIn(const QStringList& names, const QString& mailMsid) {
    QSet<int> parts;
    const QString lead = mailMsid + u'-';
    for (const QString& name : names) {
        if (!name.startsWith(lead)) continue;
        bool number = false;
        const int n = name.mid(lead.size()).toInt(&number);
        if (number && n > 0 && PartialSplit::PartMsid(mailMsid, n) == name) parts.insert(n);
    }
    return parts;
}

// Every part of the split mail was taken, by its plan.
bool AllPartsTaken(const QString& mailMsid, const QSet<int>& parts) {
    const std::optional<SplitPlan::Plan> plan = SplitPlan::Read(mailMsid);
    if (!plan) return false;
    for (int n = 1; n <= plan->total; ++n)
        if (!parts.contains(n)) return false;
    return true;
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
    static const QRegularExpression part(QStringLiteral("^(.+)-[0-9]{3,}$"));
    if (WaitsToSend(mark)) return mark;
    const QRegularExpressionMatch m = part.match(mark);
    return m.hasMatch() && WaitsToSend(m.captured(1)) ? m.captured(1) : mark;
}

void TakenHeard(const QString& msid, const QString& accountId) {
    // A mail filed meanwhile needs no mark any more.
    if (!WaitsToSend(MailOfMark(msid))) return;
    const QString folder = MarksFolder();
    heard.insert(folder + msid);
    if (!SentMarks::Marked(folder, msid))
        TellSaveOutcome(folder, SendTexts::kMarkNotWritten, SentMarks::Put(folder, msid, accountId).error());
}

QSet<int> PartsTaken(const QString& mailMsid) { return PartsIn(TakenNames(), mailMsid); }

Filing TakenMailFile(const QString& msid) {
    const QSet<int> parts = PartsTaken(msid);
    // A split mail waits for every part; one taken whole (its own mark) does not.
    if (!Taken(msid) && !AllPartsTaken(msid, parts)) return Filing::Partly;
    const bool waited = WaitsToSend(msid);
    if (!SentMailFile(msid)) return Filing::Held;
    if (waited) ProxyLog::Add(kMarkFiled.arg(msid));
    TakenForget(msid);
    for (const int n : parts) {
        const QString part = PartialSplit::PartMsid(msid, n);
        TakenForget(part);
        QFile::remove(WorkFolder() + part);
    }
    SplitPlan::Remove(msid);
    return Filing::Filed;
}

QSet<QString> MarkedMailsFile() {
    QSet<QString> held;
    QSet<QString> seen;
    for (const QString& mark : TakenNames()) {
        const QString msid = MailOfMark(mark);
        if (seen.contains(msid)) continue;
        seen.insert(msid);
        if (TakenMailFile(msid) == Filing::Held) held.insert(msid);
    }
    // What an engine ended before it knew the provider's answer, and the
    // plans of split mails, go once their mail no longer waits.
    const QString folder = MarksFolder();
    for (const QString& msid : SentMarks::ListReady(folder))
        if (!WaitsToSend(MailOfMark(msid))) SentMarks::Unprepare(folder, msid);
    for (const QString& msid : SplitPlan::Listed())
        if (!WaitsToSend(msid)) SplitPlan::Remove(msid);
    return held;
}

QStringList PartlySentLines() {
    QStringList lines;
    const Table* send = TableList(MailBoxes::kSend);
    const QStringList names = TakenNames();
    if (!send || names.isEmpty()) return lines;
    for (int row = 1; row <= send->rowCount(); ++row) {
        const QString msid = send->cell(row, MailRow::kMessageId);
        const QSet<int> parts = PartsIn(names, msid);
        const std::optional<SplitPlan::Plan> plan = parts.isEmpty() ? std::nullopt : SplitPlan::Read(msid);
        if (!plan || Taken(msid) || parts.size() >= plan->total) continue;
        lines << SendTexts::kPartlySent.arg(send->cell(row, MailRow::kTitle))
                     .arg(plan->total)
                     .arg(parts.size())
                     .arg(plan->total - parts.size());
    }
    return lines;
}

}  // namespace SendRun
