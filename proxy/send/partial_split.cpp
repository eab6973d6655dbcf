#include "proxy/send/partial_split.h"

#include "foundation/files/file_notice_hook.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/msg_string.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "proxy/send/interval_wait.h"
#include "proxy/send/mail_lines.h"
#include "proxy/send/send_texts.h"
#include "proxy/send/sent_mark_filing.h"
#include "proxy/send/split_plan.h"

#include <QFile>
#include <QSet>

#include <cmath>
#include <optional>

namespace PartialSplit {

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// The headers that the first part carries inside its body, in this order.
const QByteArray kKept[] = {"message-id:", "subject:", "mime-version:", "content-type:",
                            "content-transfer-encoding:"};
constexpr int kKeptCount = 5;
constexpr int kKeptMimeVersion = 2;

bool StartsWithName(QByteArrayView line, QByteArrayView lowerName) {
    return line.size() >= lowerName.size() && line.first(lowerName.size()).compare(lowerName, Qt::CaseInsensitive) == 0;
}

// Nearest integer, ties to the even one.
long RoundEven(float value) { return std::lrint(value); }

qint64 SizeOfCell(const QString& cell) {
    QString digits = cell;
    digits.remove(u',');
    return digits.toLongLong();
}

bool IsContinuation(QByteArrayView line) { return !line.isEmpty() && (line[0] == ' ' || line[0] == '\t'); }

}  // namespace

int PartCount(float sizeKB, const Settings& s) {
    if (s.mode == 0 || s.sizeKB > sizeKB || s.sizeKB <= 0) return 1;
    // A part size under one kilobyte would make the divisor 0.
    const long divisor = std::max(1L, RoundEven(s.sizeKB - 0.5f));
    return int(RoundEven(sizeKB) / divisor + 1);
}

QString PartMsid(const QString& msid, int n) {
    return msid + u'-' + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

}  // namespace PartialSplit

namespace SendRun {

using namespace PartialSplit;

int SMTPPartialMailChk(Table& staging, int box, int row, const QString& domain, const PartialSplit::Settings& settings) {
    const Table* source = TableList(box);
    if (!source) return 0;
    const qint64 size = SizeOfCell(source->cell(row, MailRow::kSize));
    const float sizeKB = float(size) / 1024.0f;
    const QString msid = source->cell(row, MailRow::kMessageId);
    // A mail of which a provider took parts goes on as it was cut then, and
    // only its parts not taken go.
    const QSet<int> taken = SendRun::PartsTaken(msid);
    std::optional<SplitPlan::Plan> plan = taken.isEmpty() ? std::nullopt : SplitPlan::Read(msid);
    if (!plan) {
        if (settings.mode == 0 || settings.sizeKB > sizeKB || settings.sizeKB <= 0)
            return LVModule::CopyRow(staging, *source, row, -1, -1);
        // Kept before any part can go: the cut of those that went.
        plan = SplitPlan::Plan{PartCount(sizeKB, settings), settings.sizeKB, domain};
        const QString planPath = SplitPlan::PathOf(msid);
        if (!TellSaveOutcome(planPath, SendTexts::kMailNotWritten, SplitPlan::Write(msid, *plan).error()))
            return staging.rowCount();
    }

    const int total = plan->total;
    const qint64 cutSize = qint64(double(plan->sizeKB) * 1024.0);
    const QString title = source->cell(row, MailRow::kTitle);
    const QString partialId = msid + u'@' + plan->domain;

    QFile in(MailBoxPath(box) + msid);
    QByteArray text;
    if (in.open(QIODevice::ReadOnly)) text = in.readAll();
    in.close();

    // The header: five fields kept aside, the rest common to every part.
    QByteArray kept[kKeptCount];
    QByteArray common;
    qsizetype pos = 0;
    QByteArrayView line;
    int open = -1;  // the kept field whose continuation lines follow
    while (MailLines::Next(text, pos, line)) {
        if (line.isEmpty()) break;
        if (open >= 0 && IsContinuation(line)) {
            kept[open] += line;
            kept[open] += kCrLf;
            continue;
        }
        open = -1;
        for (int k = 0; k < kKeptCount; ++k) {
            if (kept[k].isEmpty() && StartsWithName(line, kKept[k])) {
                open = k;
                break;
            }
        }
        QByteArray& target = open >= 0 ? kept[open] : common;
        target += line;
        target += kCrLf;
    }

    const int firstRow = staging.rowCount() + 1;
    int waitCounter = 0;
    for (int n = 1; n <= total; ++n) {
        const QString partMsid = PartMsid(msid, n);
        const QString partTitle = title + u'(' + QString::number(n) + u'/' + QString::number(total) + u')';
        const bool stage = !taken.contains(n);
        if (stage) {
            const int r = LVModule::CopyRow(staging, *source, row, -1, -1);
            staging.setCell(r, MailRow::kTitle, partTitle);
            staging.setCell(r, MailRow::kMessageId, partMsid);
            staging.setCell(r, MailRow::kPartId, partialId);
            staging.setCell(r, MailRow::kPartNumber, QString::number(n));
            staging.setCell(r, MailRow::kPartTotal, QString::number(total));
        }

        QByteArray out = "Message-Id: <" + Cp932::encode(partMsid + u'@' + plan->domain) + ">\r\n";
        out += common;
        out += "Subject: " + MsgString::MimeWordEncBytes(partTitle) + kCrLf;
        out += kept[kKeptMimeVersion];
        out += "Content-type: message/partial; id=\"" + Cp932::encode(partialId) + "\";\r\n";
        out += "              number=" + QByteArray::number(n) + "; total=" + QByteArray::number(total) + kCrLf;
        if (n == 1) {
            out += kCrLf;
            for (const QByteArray& k : kept) out += k;
        }
        out += kCrLf;
        while (MailLines::Next(text, pos, line)) {
            out += line;
            out += kCrLf;
            IntervalWaitChk(waitCounter, 20);
            if (out.size() + 1 >= cutSize && n < total) break;
        }
        // A part taken already is cut all the same: where the next one starts.
        if (!stage) continue;
        // A mail goes whole or not at all: when a part cannot be written, no
        // part of the mail is staged, and the family hears why.
        const QString partPath = WorkFolder() + partMsid;
        if (!TellSaveOutcome(partPath, SendTexts::kMailNotWritten, AtomicFile::write(partPath, out).error())) {
            for (int k = 1; k < n; ++k) QFile::remove(WorkFolder() + PartMsid(msid, k));
            while (staging.rowCount() >= firstRow) staging.removeRow(staging.rowCount());
            break;
        }
    }
    return staging.rowCount();
}

}  // namespace SendRun
