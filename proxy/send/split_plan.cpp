/*
 * Stores the plan of each split mail as a small text file named by its MSID: number of parts, part
 * size and id domain, one a line. Write and Read must agree on that order. Read, Write and Remove
 * first check that the MSID is a plain file name, as it becomes part of a path.
 */
#include "proxy/send/split_plan.h"

#include "foundation/channel/sent_marks.h"
#include "foundation/files/plain_file_name.h"
#include "foundation/files/program_folder.h"
#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>

namespace SplitPlan {

namespace {

QString Folder() { return SentMarks::FolderIn(ProgramFolder()) + QStringLiteral("Split/"); }

}  // namespace

QString PathOf(const QString& msid) { return Folder() + msid; }

std::optional<Plan> Read(const QString& msid) {
    if (!PlainFileName::IsPlain(msid)) return std::nullopt;
    QFile file(PathOf(msid));
    // Three short lines: anything larger is no plan of ours.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 4096) return std::nullopt;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // The text Write makes ends in a newline, so it splits into four pieces, the last one empty;
    // fewer than three means it was cut short.
    if (lines.size() < 3) return std::nullopt;
    bool totalOk = false;
    bool sizeOk = false;
    Plan plan{lines[0].toInt(&totalOk), lines[1].toFloat(&sizeOk), lines[2]};
    if (!totalOk || !sizeOk || plan.total < 1 || plan.sizeKB <= 0) return std::nullopt;
    return plan;
}

WriteResult Write(const QString& msid, const Plan& plan) {
    if (!PlainFileName::IsPlain(msid)) return WriteResult::Failed(EINVAL);
    // Private as the marks are.
    const QString folder = Folder();
    // The outer folder comes first, as mkdir makes one level only; a folder already there is fine.
    for (const QString& f : {SentMarks::FolderIn(ProgramFolder()), folder})
        if (::mkdir(QFile::encodeName(f).constData(), 0700) != 0 && errno != EEXIST) return WriteResult::Failed(errno);
    // Nine significant digits bring a float back exactly, so later parts get the same size.
    const QByteArray text = QByteArray::number(plan.total) + '\n' + QByteArray::number(double(plan.sizeKB), 'g', 9) +
                            '\n' + plan.domain.toUtf8() + '\n';
    return AtomicFile::write(folder + msid, text);
}

void Remove(const QString& msid) {
    if (PlainFileName::IsPlain(msid)) QFile::remove(PathOf(msid));
}

QStringList Listed() { return QDir(Folder()).entryList(QDir::Files, QDir::Name); }

}  // namespace SplitPlan
