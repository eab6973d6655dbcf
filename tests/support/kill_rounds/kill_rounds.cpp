#include "tests/support/kill_rounds/kill_rounds.h"

#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_program_folder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <random>

namespace killrounds {

namespace {

const QString kKillSource = QStringLiteral("import-source");

QByteArray KillMail(int n) {
    return QStringLiteral("From: taro%1@example.jp\r\nTo: hanako@example.jp\r\nSubject: kill %1\r\n"
                          "Date: Tue, 15 Dec 2026 09:00:%2 +0900\r\n"
                          "Message-Id: <kill%1@example.jp>\r\n\r\nbody %1\r\n")
        .arg(n)
        .arg(n % 60, 2, 10, QLatin1Char('0'))
        .toUtf8();
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Digest(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

// One mail file of a box: its id (the archive's name without ".lzh") and the
// digest of the mail it holds.
struct BoxFile {
    int box;
    QString id;
    QByteArray digest;
};

QList<BoxFile> BoxFiles() {
    QList<BoxFile> out;
    for (int box = 0; box <= MailBoxes::kLastMail; ++box) {
        const QString folder = MailBoxPath(box);
        const QString index = QFileInfo(TableFileName(box)).fileName();
        for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
            if (name.compare(index, Qt::CaseInsensitive) == 0) continue;
            if (box != MailBoxes::kPacked) {
                out.append({box, name, Digest(ReadAll(folder + name))});
                continue;
            }
            QString id = name;
            if (id.endsWith(QStringLiteral(".lzh"), Qt::CaseInsensitive)) id.chop(4);
            QTemporaryDir scratch;
            const QString unpacked = scratch.path() + QLatin1Char('/');
            MailEasyOutModule::LzhExtract(0, folder + name, unpacked, 0, QStringLiteral(".lzh"));
            const QStringList members = QDir(unpacked).entryList(QDir::Files);
            // An archive that holds no mail counts as a file of unknown bytes.
            out.append({box, id, members.size() == 1 ? Digest(ReadAll(unpacked + members[0])) : QByteArray("?")});
        }
    }
    return out;
}

// The copy of a station folder.
bool CopyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !CopyTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target)) return false;
    }
    return true;
}

// The mails an import takes, one file each, in folder.
bool WriteSourceMails(const QString& folder, int mails) {
    QDir().mkpath(folder);
    for (int n = 1; n <= mails; ++n) {
        QFile mail(folder + QStringLiteral("kill%1.eml").arg(n, 5, 10, QLatin1Char('0')));
        if (!mail.open(QIODevice::WriteOnly) || mail.write(KillMail(n)) < 0) return false;
    }
    return true;
}

struct ChildRun {
    bool finished = false;  // ran to its end and said so
    bool crashed = false;
    QString output;
};

// The microseconds an uninterrupted child's work took ("done <µs>").
long long DoneUs(const QString& output) {
    return QRegularExpression(QStringLiteral("done (\\d+)")).match(output).captured(1).toLongLong();
}

// Runs of a round killed at a time that may end before it: a time drawn from
// an earlier run's length falls after the end of a run the machine lets go
// faster (it was busier when the length was taken).
constexpr int kTimedRuns = 4;

ChildRun RunChild(const QStringList& args) {
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(kivotest::TestProgram(QStringLiteral("move_child")), args);
    ChildRun run;
    if (!child.waitForFinished(300000)) {
        child.kill();
        child.waitForFinished();
        run.output = QStringLiteral("the child hung");
        return run;
    }
    run.output = QString::fromLocal8Bit(child.readAll());
    run.crashed = child.exitStatus() == QProcess::CrashExit;
    run.finished = !run.crashed && child.exitCode() == 0 && run.output.contains(QStringLiteral("done"));
    return run;
}

}  // namespace

QString Finding::text() const {
    QString kill = !killed ? QStringLiteral("not killed (ended first)")
                   : killStep > 0 ? QStringLiteral("killed at step %1").arg(killStep)
                                  : QStringLiteral("killed after %1 µs").arg(killUs);
    if (!error.isEmpty()) return kill + QStringLiteral(": ") + error;
    return kill + QStringLiteral(": lost %1, twice %2, rowless %3, fileless %4, unknown %5")
                      .arg(lost)
                      .arg(twice)
                      .arg(rowless)
                      .arg(fileless)
                      .arg(unknown);
}

struct KillStation::Private {
    QString op;
    int mails = 0;
    QTemporaryDir prepared;  // the station before the child starts
    QTemporaryDir rounds;    // the rounds' copies
    QSet<QByteArray> before;  // the mails that must stay (all the source mails for an import)
    long long fullUs = 0;     // the work of an uninterrupted run
    int round = 0;
    kivotest::ScopedEnvironment programFolder{"KIVO_PROGRAM_FOLDER"};
};

namespace {

// Stations whose box holds the mails registered by an import (moved: then
// moved on to 受信済, where the pack starts), made once a test program and
// copied for each kill point: the import is the costliest step of a set-up.
QString FilledStation(int mails, bool moved, QString& error) {
    static std::map<std::pair<int, bool>, std::unique_ptr<QTemporaryDir>> filled;
    std::unique_ptr<QTemporaryDir>& made = filled[{mails, moved}];
    if (made) return made->path() + QLatin1Char('/');
    auto dir = std::make_unique<QTemporaryDir>();
    const QString station = dir->path() + QLatin1Char('/');
    kivotest::ScopedEnvironment programFolder{"KIVO_PROGRAM_FOLDER"};
    if (moved) {
        const QString imported = FilledStation(mails, false, error);
        if (imported.isEmpty()) return QString();
        if (!CopyTree(imported, station)) {
            error = QStringLiteral("cannot copy the station");
            return QString();
        }
        programFolder.set(station);
        MailFolderSet(station);
        if (!RunChild({QStringLiteral("move"), QStringLiteral("0")}).finished) {
            error = QStringLiteral("cannot fill the box");
            return QString();
        }
    } else {
        programFolder.set(station);
        MailFolderSet(station);
        const QString source = station + kKillSource + QLatin1Char('/');
        if (!WriteSourceMails(source, mails)) {
            error = QStringLiteral("cannot write the mails");
            return QString();
        }
        if (!RunChild({QStringLiteral("import"), QStringLiteral("0"), QStringLiteral("0"), source}).finished) {
            error = QStringLiteral("cannot fill the box");
            return QString();
        }
        QDir(source).removeRecursively();
    }
    made = std::move(dir);
    return station;
}

}  // namespace

KillStation::KillStation(const QString& op, int mails) : d_(new Private) {
    d_->op = op;
    d_->mails = mails;
    const QString station = d_->prepared.path() + QLatin1Char('/');
    // Every kill point but the import starts from the mails registered in a
    // box; the pack from 受信済.
    if (op != QLatin1String("import")) {
        const QString filled = FilledStation(mails, op == QLatin1String("pack"), error_);
        if (filled.isEmpty()) return;
        if (!CopyTree(filled, station)) {
            error_ = QStringLiteral("cannot copy the station");
            return;
        }
    }
    d_->programFolder.set(station);
    MailFolderSet(station);
    if (op == QLatin1String("import")) {
        if (!WriteSourceMails(station + kKillSource + QLatin1Char('/'), mails)) {
            error_ = QStringLiteral("cannot write the mails");
            return;
        }
        for (int n = 1; n <= mails; ++n) d_->before.insert(Digest(KillMail(n)));
    } else {
        for (const BoxFile& file : BoxFiles()) d_->before.insert(file.digest);
        if (d_->before.size() != mails) error_ = QStringLiteral("the box holds %1 mails").arg(d_->before.size());
    }
    // The length of an uninterrupted run, for the kill times.
    const QString probe = d_->rounds.path() + QStringLiteral("/probe/");
    if (!CopyTree(station, probe)) error_ = QStringLiteral("cannot copy the station");
    d_->programFolder.set(probe);
    QStringList args = {op, QStringLiteral("0"), QStringLiteral("0")};
    if (op == QLatin1String("import")) args << probe + kKillSource;
    const ChildRun full = error_.isEmpty() ? RunChild(args) : ChildRun{};
    if (error_.isEmpty() && !full.finished) error_ = QStringLiteral("an uninterrupted run failed");
    d_->fullUs = DoneUs(full.output);
    QDir(probe).removeRecursively();
}

KillStation::~KillStation() { delete d_; }

Finding KillStation::round(unsigned seed) {
    Finding found;
    if (!error_.isEmpty()) {
        found.error = error_;
        return found;
    }
    // Half the rounds die at a step between two rows, half at a time inside
    // one (the save has no steps: always at a time).
    std::mt19937 random(seed);
    const bool atStep = d_->op != QLatin1String("save") && random() % 2 == 0;
    // Every operation takes at least one step a mail; a time falls inside
    // the length of the uninterrupted work.
    if (atStep) found.killStep = int(random() % unsigned(d_->mails)) + 1;
    QString station;
    ChildRun killed;
    for (int run = 1;; ++run) {
        station = d_->rounds.path() + QStringLiteral("/round%1/").arg(++d_->round);
        if (!CopyTree(d_->prepared.path(), station)) {
            found.error = QStringLiteral("cannot copy the station");
            return found;
        }
        d_->programFolder.set(station);
        MailFolderSet(station);
        if (!atStep)
            found.killUs = (long long)(random() % std::uint64_t(std::max<long long>(d_->fullUs, 100))) + 1;
        QStringList args = {d_->op, QString::number(found.killStep), QString::number(found.killUs)};
        if (d_->op == QLatin1String("import")) args << station + kKillSource;
        killed = RunChild(args);
        if (atStep || !killed.finished || run == kTimedRuns) break;
        // It ended first: a new time inside this run's own length, on a
        // fresh copy.
        d_->fullUs = DoneUs(killed.output);
        QDir(station).removeRecursively();
    }
    found.killed = killed.crashed;
    if (!killed.crashed && !killed.finished) {
        found.error = QStringLiteral("the child failed: ") + killed.output;
        return found;
    }
    const ChildRun rebuilt = RunChild({QStringLiteral("rebuild")});
    if (!rebuilt.finished) {
        found.error = QStringLiteral("the rebuild failed: ") + rebuilt.output;
        return found;
    }

    QHash<QByteArray, int> copies;
    QHash<int, QHash<QString, int>> filesOf;  // box -> id -> its files
    for (const BoxFile& file : BoxFiles()) {
        ++copies[file.digest];
        ++filesOf[file.box][file.id.toLower()];
        if (!d_->before.contains(file.digest)) ++found.unknown;
    }
    for (auto it = copies.cbegin(); it != copies.cend(); ++it)
        if (it.value() > 1) found.twice += it.value() - 1;
    // An import may be killed before some mails: those are still in its source.
    if (d_->op != QLatin1String("import"))
        for (const QByteArray& digest : d_->before)
            if (!copies.contains(digest)) ++found.lost;
    for (int box = 0; box <= MailBoxes::kLastMail; ++box) {
        Table rows;
        AllDEF::SetTableColumns(TableKinds::kMail, rows);
        LVBaseModule::LoadTableFile(rows, TableFileName(box), 100, 0);
        QHash<QString, int> rowsOf;
        for (int r = 1; r <= rows.rowCount(); ++r) ++rowsOf[rows.cell(r, MailRow::kMessageId).toLower()];
        const QHash<QString, int> files = filesOf.value(box);
        for (auto it = rowsOf.cbegin(); it != rowsOf.cend(); ++it)
            if (it.value() > 1 || !files.contains(it.key())) found.fileless += it.value() - (files.contains(it.key()) ? 1 : 0);
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            if (!rowsOf.contains(it.key())) ++found.rowless;
    }
    if (found.sound()) QDir(station).removeRecursively();
    return found;
}

}  // namespace killrounds
