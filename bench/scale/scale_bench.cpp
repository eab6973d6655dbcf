// The family's station at scale: 1,000 and 10,000 (and, asked for, 100,000)
// real-shaped mails in each of 受信 and 受信済, imported by the station on
// the build tree's disk. At each size, side by side with their peers over
// the same mails: the start to the tray against the start at 1,000; the
// refill of 受信's list against loading its index file; the body search
// against grep -F -r -l and doveadm search body; the restart's rebuild
// against doveadm force-resync; moving 1,000 mails to 受信済 against doveadm
// move; the start's peak resident size against that at 1,000.
//
//   bench_scale [size ...]       sizes also from KIVO_SCALE_SIZES ("1000,10000,100000")
//   KIVO_SCALE_ROUNDS=n          rounds of each measure (at least 5)
//   KIVO_SCALE_MEASURES=list     only these of start,search,rebuild,move
//   KIVO_SCALE_KEEP=folder       the stations are built there once and kept
//                                for later runs (a 100,000 station takes minutes)
#include "bench/bench_box_tables.h"
#include "bench/bench_dovecot.h"
#include "bench/bench_family_mails.h"
#include "bench/bench_regist_floor.h"
#include "bench/bench_rounds.h"
#include "bench/scale/scale_start.h"
#include "foundation/tables/box_check_record.h"
#include "bench/scale/scale_station.h"
#include "foundation/files/base_file_data.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "mailbox/moves/mail_moves.h"
#include "mailbox/rebuild/consistency_rebuild.h"
#include "mailbox/search/mail_search.h"
#include "proxy/ui/prog_form.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace {

constexpr int kBaseSize = 1000;
constexpr int kMoveMails = 1000;
constexpr int kLeastRounds = 5;

// The goals, each a ratio at most: the start at any size within 1.5 times
// the start at 1,000 mails; the body search within 1.5 times grep's time
// over the same files and within 0.3 times doveadm's search of the same
// mails; the restart's rebuild within 3 times doveadm's resync; moving
// 1,000 mails within 1.5 times doveadm's move.
constexpr double kStartGoal = 1.5;
constexpr double kSearchGrepGoal = 1.5;
constexpr double kSearchDovecotGoal = 0.3;
constexpr double kRebuildGoal = 3.0;
constexpr double kMoveGoal = 1.5;

QList<int> SizesOf(const QStringList& arguments) {
    QStringList words = arguments.mid(1);
    if (words.isEmpty()) words = qEnvironmentVariable("KIVO_SCALE_SIZES").split(QLatin1Char(','), Qt::SkipEmptyParts);
    QList<int> sizes;
    for (const QString& word : words)
        if (const int size = word.trimmed().toInt(); size >= kMoveMails) sizes << size;
    if (sizes.isEmpty()) sizes = {kBaseSize, 10 * kBaseSize};
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

QByteArray MachineLoad() {
    QFile load(QStringLiteral("/proc/loadavg"));
    return load.open(QIODevice::ReadOnly) ? load.readAll().trimmed() : QByteArray("?");
}

// A ratio line of one measure: its median and the peer's, the median of the
// rounds' ratios with their spread, and the goal (none <= 0).
void RatioLine(const QString& what, const Rounds& ours, const QString& peer, const Rounds& theirs, double goal,
               const char* unit = "s") {
    const Rounds ratio = ours.over(theirs);
    std::printf("%s %.3f %s; %s %.3f %s  median ratio %.2f (%.2f..%.2f, ", qPrintable(what), ours.median(), unit,
                qPrintable(peer), theirs.median(), unit, ratio.median(), ratio.min(), ratio.max());
    if (goal > 0) std::printf("goal at most %.2f)\n", goal);
    else std::printf("no goal set)\n");
    std::fflush(stdout);
}

class ScaleBench {
public:
    ScaleBench(const QString& folder, int rounds) : folder_(folder), rounds_(rounds) {
        QDir().mkpath(runtimeFolder());
        QFile::setPermissions(runtimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    bool size(int mails);

private:
    QString runtimeFolder() const { return folder_ + QStringLiteral("runtime"); }
    std::unique_ptr<ScaleStation> built(int mails);
    bool measured(const char* name) const;
    bool starts(const ScaleStation& station);
    bool search(const ScaleStation& station);
    bool rebuild(const ScaleStation& station);
    bool move(const ScaleStation& station);

    QString folder_;
    int rounds_;
    std::unique_ptr<ScaleStation> base_;
    bool withDovecot_ = BenchDovecot::Available();
    QString grep_ = QStandardPaths::findExecutable(QStringLiteral("grep"));
    QStringList measures_ = qEnvironmentVariable("KIVO_SCALE_MEASURES").split(QLatin1Char(','), Qt::SkipEmptyParts);
    bool keep_ = qEnvironmentVariableIsSet("KIVO_SCALE_KEEP");
};

bool ScaleBench::measured(const char* name) const {
    return measures_.isEmpty() || measures_.contains(QLatin1String(name));
}

std::unique_ptr<ScaleStation> ScaleBench::built(int mails) {
    auto station = std::make_unique<ScaleStation>(
        folder_ + QStringLiteral("%1/").arg(mails), mails,
        withDovecot_ ? folder_ + QStringLiteral("dovecot%1/").arg(mails) : QString());
    if (keep_ && station->reuse()) return station;
    const double seconds = BenchRounds::Seconds([&] {
        if (!station->build()) station.reset();
    });
    if (station)
        std::printf("built in %.1f s: %d mails in each of 受信 and 受信済, %d of 受信's holding %s\n", seconds, mails,
                    station->holdingWord(), qPrintable(BenchFamilyMails::kWord));
    return station;
}

bool ScaleBench::size(int mails) {
    std::printf("\n== %d mails in each box (load average %s, %ld cores online)\n", mails, MachineLoad().constData(),
                ::sysconf(_SC_NPROCESSORS_ONLN));
    std::fflush(stdout);
    if (!base_) {
        base_ = built(kBaseSize);
        if (!base_) return false;
    }
    std::unique_ptr<ScaleStation> own = mails == kBaseSize ? nullptr : built(mails);
    if (mails != kBaseSize && !own) return false;
    const ScaleStation& station = own ? *own : *base_;
    // A measure that found a fault (a mail not found, a row lost) says so and
    // the others still run.
    bool ran = !measured("start") || starts(station);
    ran = (!measured("search") || search(station)) && ran;
    ran = (!measured("rebuild") || rebuild(station)) && ran;
    ran = (!measured("move") || move(station)) && ran;
    if (own && !keep_)
        for (const QString& name : {QStringLiteral("%1/"), QStringLiteral("dovecot%1/")})
            QDir(folder_ + name.arg(mails)).removeRecursively();
    return ran;
}

// Each round starts the station and, at sizes above 1,000, the station of
// 1,000 beside it.
bool ScaleBench::starts(const ScaleStation& station) {
    const bool beside = &station != base_.get();
    // Each station as its last clean end left it, whatever the measures
    // before changed in it (the moves at 1,000): the record of its boxes.
    for (const ScaleStation* s : {&station, static_cast<const ScaleStation*>(base_.get())}) {
        s->enter();
        BenchBoxTables boxes(BenchBoxTables::kEmpty);
        BoxCheckRecord::RunReset();
        if (!BoxCheckRecord::Write()) {
            std::printf("the box check record cannot be written in %s\n", qPrintable(s->programFolder()));
            return false;
        }
    }
    Rounds start, baseStart, refill, indexLoad, peak, basePeak;
    int shown = 0;
    for (int round = 0; round < rounds_; ++round) {
        if (beside) {
            const ScaleStart::Figures base = ScaleStart::Run(base_->environment(runtimeFolder()));
            if (!base.ok()) {
                std::printf("the station of %d mails did not start\n", kBaseSize);
                return false;
            }
            baseStart.add(base.start);
            basePeak.add(base.peakKiB / 1024.0);
        }
        const ScaleStart::Figures figures = ScaleStart::Run(station.environment(runtimeFolder()));
        if (!figures.ok()) {
            std::printf("the station of %d mails did not start\n", station.mails());
            return false;
        }
        start.add(figures.start);
        refill.add(figures.refill);
        indexLoad.add(figures.indexLoad);
        peak.add(figures.peakKiB / 1024.0);
        shown = figures.rowsShown;
        if (!beside) {
            baseStart.add(figures.start);
            basePeak.add(figures.peakKiB / 1024.0);
        }
    }
    RatioLine(QStringLiteral("start to tray"), start, QStringLiteral("at 1,000"), baseStart, kStartGoal);
    RatioLine(QStringLiteral("refill of 受信 (%1 rows)").arg(shown), refill, QStringLiteral("its index file loaded"),
              indexLoad, 0);
    RatioLine(QStringLiteral("memory: the start's peak resident size"), peak, QStringLiteral("at 1,000"), basePeak, 0,
              "MiB");
    if (shown == station.mails()) return true;
    std::printf("the refilled list showed %d rows of %d\n", shown, station.mails());
    return false;
}

bool ScaleBench::search(const ScaleStation& station) {
    station.enter();
    Table list;
    AllDEF::SetTableColumns(TableKinds::kMail, list);
    LVBaseModule::LoadTableFile(list, TableFileName(MailBoxes::kReceive), 1, -1);
    const QString word = BenchFamilyMails::kWord;
    const QString pattern = folder_ + QStringLiteral("pattern");
    if (!BaseModule::MyFileWrite(pattern, MailSearch::SearchTextJis(word))) {
        std::printf("the search pattern cannot be written: %s\n", qPrintable(pattern));
        return false;
    }
    Rounds ours, byGrep, byDovecot;
    int oursFound = 0, grepFound = 0, dovecotFound = 0;
    for (int round = 0; round < rounds_; ++round) {
        ours.add(BenchRounds::Seconds([&] {
            Table hits;
            AllDEF::SetTableColumns(TableKinds::kMailView, hits);
            int position = 0;
            oursFound = MailSearch::ListSearch(list, word, MailSearch::kBodyItem, 1, position, &hits, {});
        }));
        if (!grep_.isEmpty())
            byGrep.add(BenchRounds::Seconds([&] {
                grepFound = BenchDovecot::LinesOf(grep_, {QStringLiteral("-F"), QStringLiteral("-r"),
                                                          QStringLiteral("-l"), QStringLiteral("-f"), pattern,
                                                          MailBoxPath(MailBoxes::kReceive)});
            }));
        if (station.dovecot())
            byDovecot.add(BenchRounds::Seconds(
                [&] { dovecotFound = station.dovecot()->search(QStringLiteral("INBOX"), word); }));
    }
    std::printf("body search in 受信 found: ours %d, grep %d (the JIS bytes only), doveadm %d, of %d\n", oursFound,
                grepFound, dovecotFound, station.holdingWord());
    if (!grep_.isEmpty())
        RatioLine(QStringLiteral("body search"), ours, QStringLiteral("grep -F -r -l"), byGrep, kSearchGrepGoal);
    if (station.dovecot())
        RatioLine(QStringLiteral("body search"), ours, QStringLiteral("doveadm search body"), byDovecot,
                  kSearchDovecotGoal);
    // Finding fewer is a fault, not only a slow figure.
    if (oursFound == station.holdingWord()) return true;
    std::printf("the body search missed mails that hold the word\n");
    return false;
}

// What the mailbox window gives the rebuild: the stop question's check and
// a pump of events after each item.
RebuildCalls WindowCalls() {
    RebuildCalls calls;
    calls.cancelAsk = [] { return ProgressWindows::CancelAskChk() == -1; };
    calls.pump = [] { QCoreApplication::processEvents(); };
    return calls;
}

// The rebuild a restart after a crash runs: the boxes' index files loaded,
// the checks, the saves.
bool ScaleBench::rebuild(const ScaleStation& station) {
    station.enter();
    Rounds ours, resync;
    int rows = 0;
    for (int round = 0; round < rounds_; ++round) {
        bool ran = false;
        ours.add(BenchRounds::Seconds([&] {
            BenchBoxTables boxes(BenchBoxTables::kLoaded);
            ran = ConsistencyRebuild(WindowCalls()).RunSteps() == -1 && LVModule::SaveDirtyTables(0);
            rows = boxes.tables[MailBoxes::kReceive]->rowCount() + boxes.tables[MailBoxes::kReceived]->rowCount();
        }));
        if (!ran) {
            std::printf("the rebuild did not run to its end\n");
            return false;
        }
        if (station.dovecot())
            resync.add(BenchRounds::Seconds([&] {
                ran = station.dovecot()->run({QStringLiteral("force-resync"), QStringLiteral("*")});
            }));
        if (!ran) {
            std::printf("doveadm force-resync failed\n");
            return false;
        }
    }
    if (station.dovecot())
        RatioLine(QStringLiteral("rebuild of %1 rows").arg(rows), ours, QStringLiteral("doveadm force-resync"), resync,
                  kRebuildGoal);
    else std::printf("rebuild of %d rows %.3f s\n", rows, ours.median());
    if (rows == 2 * station.mails()) return true;
    std::printf("the rebuild left %d rows of %d\n", rows, 2 * station.mails());
    return false;
}

// Moves the first 1,000 mails of 受信 to 受信済 as the mailbox window does,
// and (not timed) back again.
bool ScaleBench::move(const ScaleStation& station) {
    station.enter();
    BenchBoxTables boxes(BenchBoxTables::kLoaded);
    FolderTree tree;
    TreeModule::FixedTreeMake(tree, QStringLiteral("Kivo Mail"), QStringLiteral("[範囲]"));
    Table list;
    AllDEF::SetTableColumns(TableKinds::kMail, list);
    MailActScene scene;
    scene.tree = &tree;
    scene.list = &list;
    scene.hooks.askVerb = [](const QString&, int, const QString&) { return 5; };
    // The box's node opened with the rows chosen selected.
    const auto open = [&](int position, int box, int firstRow) {
        scene.openNode = tree.fixedIndex(position);
        scene.openNodeKey = tree.key(scene.openNode);
        scene.openFixed = scene.openNode;
        list.clearRows();
        LVModule::RowCopyAll(list, *boxes.tables[box]);
        for (int r = firstRow; r < firstRow + kMoveMails && r <= list.rowCount(); ++r) list.setSelected(r, true);
    };
    const QString inbox = QStringLiteral("INBOX");
    const QString moved = QStringLiteral("%1:*").arg(station.mails() + 1);
    Rounds ours, byDovecot;
    for (int round = 0; round < rounds_; ++round) {
        open(FixedNodes::kReceive, MailBoxes::kReceive, 1);
        ours.add(BenchRounds::Seconds(
            [&] { MailMoves::MailFolderIdou(scene, FixedNodes::Key(FixedNodes::kReceived)); }));
        const bool movedAll = boxes.tables[MailBoxes::kReceived]->rowCount() == station.mails() + kMoveMails;
        open(FixedNodes::kReceived, MailBoxes::kReceived, station.mails() + 1);
        MailMoves::MailFolderIdou(scene, FixedNodes::Key(FixedNodes::kReceive));
        if (!movedAll || boxes.tables[MailBoxes::kReceive]->rowCount() != station.mails()) {
            std::printf("the move of %d mails did not move them all and back\n", kMoveMails);
            return false;
        }
        if (!station.dovecot()) continue;
        bool ran = false;
        byDovecot.add(BenchRounds::Seconds([&] {
            ran = station.dovecot()->run({QStringLiteral("move"), ScaleStation::kReceivedBox, QStringLiteral("mailbox"),
                                          inbox, QStringLiteral("1:%1").arg(kMoveMails)});
        }));
        if (!ran || !station.dovecot()->run({QStringLiteral("move"), inbox, QStringLiteral("mailbox"),
                                             ScaleStation::kReceivedBox, moved}) ||
            station.dovecot()->search(inbox, QString()) != station.mails()) {
            std::printf("doveadm move failed\n");
            return false;
        }
    }
    if (station.dovecot())
        RatioLine(QStringLiteral("move of %1 mails 受信 -> 受信済").arg(kMoveMails), ours, QStringLiteral("doveadm move"),
                  byDovecot, kMoveGoal);
    else std::printf("move of %d mails %.3f s\n", kMoveMails, ours.median());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], ScaleStart::kChildArgument) == 0) return ScaleStart::RunChild(argc, argv);
    QCoreApplication app(argc, argv);
    const QList<int> sizes = SizesOf(app.arguments());
    const int rounds = std::max(kLeastRounds, qEnvironmentVariableIntValue("KIVO_SCALE_ROUNDS"));
    QTemporaryDir dir(BenchRegist::DiskFolderPattern(QStringLiteral("scale")));
    if (!dir.isValid()) return 1;
    const QString kept = qEnvironmentVariable("KIVO_SCALE_KEEP");
    if (!kept.isEmpty()) QDir().mkpath(kept);
    const QString folder = kept.isEmpty() ? dir.path() : QDir(kept).absolutePath();
    std::printf("scale: the station at");
    for (int size : sizes) std::printf(" %d", size);
    std::printf(" mails in each of 受信 and 受信済, in %s; median of %d rounds\n",
                qPrintable(kept.isEmpty() ? QFileInfo(folder).absolutePath() : folder), rounds);
    if (!BenchDovecot::Available()) std::printf("doveadm is not installed: the Dovecot peers are left out\n");
    bool ran = true;
    {
        ScaleBench bench(folder + QLatin1Char('/'), rounds);
        for (int size : sizes) ran = bench.size(size) && ran;
    }
    return ran ? 0 : 1;
}
