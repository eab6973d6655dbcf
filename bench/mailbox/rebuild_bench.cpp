// The restart after a crash: a family's 100,000 mails in each of 受信 and
// 受信済 (200,000 rows; bench_family_mails.h) on the build tree's disk, with
// what a crash leaves: mails received after the last index save (files
// without a row), rows whose file went, and mails moved to 受信済 whose file
// still lies in 受信. Timed as the station runs it: the index files loaded,
// the damage check of the start, the six checks with the progress window
// open (the station's progress step per item, its events let through as
// the rebuild lets them), the saves. The peer is
// `doveadm force-resync` over the same mails in a maildir (hard links of the
// same files), whose index knows the mails as they were before the same
// damage. Each round starts from the same damaged station.
//
// bench_rebuild [mails per box]  (100,000 unless given)
#include "bench/bench_dovecot.h"
#include "bench/bench_family_mails.h"
#include "bench/bench_mail_index.h"
#include "bench/bench_regist_floor.h"
#include "bench/bench_rounds.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "mailbox/rebuild/consistency_rebuild.h"
#include "proxy/core/proxy_settings_names.h"
#include "proxy/ui/prog_form.h"
#include "store/ports.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

constexpr int kRounds = 5;
constexpr int kBoxCount = MailBoxes::kLastMail + 1;
// Of every 2,000 mails of a box, one of each kind of damage.
constexpr int kDamageEvery = 2000;
constexpr int kRowless = 7, kMissing = 1007, kStray = 1507;
const QString kDovecotBoxes[2] = {QStringLiteral("INBOX"), QStringLiteral("Received")};

bool Link(const QString& from, const QString& to) {
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QStringList Names(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

// The station's boxes as the crash left them, kept beside it: each round
// brings the index files and the box folders back to this state.
class Station {
public:
    Station(const QString& folder, int perBox) : folder_(folder), perBox_(perBox) {}

    // Box (0 or 1) and damage kind (the mail's place among every 2,000).
    static int BoxOf(int i, int perBox) { return i < perBox ? MailBoxes::kReceive : MailBoxes::kReceived; }
    static int Kind(int i) { return i % kDamageEvery; }

    bool make(BenchDovecot::Maildir& dovecot) {
        MailFolderSet(folder_);
        QDir().mkpath(folder_ + QStringLiteral("kept/"));
        for (int box = 0; box < kBoxCount; ++box) QDir().mkpath(MailBoxPath(box));
        QRandomGenerator random(56);
        for (int box = 0; box <= MailBoxes::kReceived; ++box) {
            Table table;
            AllDEF::SetTableColumns(TableKinds::kMail, table);
            BenchMailIndex::Fill(table, perBox_);
            std::vector<bool> drop(size_t(perBox_), false);
            for (int n = 0; n < perBox_; ++n) {
                const int i = box * perBox_ + n;
                const QString id = BenchMailIndex::Msid(i);
                table.setCell(n + 1, MailRow::kMessageId, id);
                table.setCell(n + 1, MailRow::kOriginalBox, QStringLiteral(" %1").arg(box));
                const int kind = Kind(i);
                drop[size_t(n)] = kind == kRowless;
                // A mail moved on to 受信済 whose file the crash left in 受信.
                const int fileBox = box == MailBoxes::kReceived && kind == kStray ? MailBoxes::kReceive : box;
                const QString kept = folder_ + QStringLiteral("kept/%1-").arg(fileBox) + id;
                BenchRegist::PlainWrite(kept, BenchFamilyMails::Mail(i + 1, random));
                if (kind != kMissing && !Link(kept, MailBoxPath(fileBox) + id)) return false;
                if (!dovecot.link(kDovecotBoxes[box], i, kept)) return false;
            }
            table.removeRows(drop);
            if (!LVBaseModule::SaveTableFile(table, TableFileName(box), 1, -1)) return false;
        }
        for (int box = 0; box < kBoxCount; ++box) {
            if (box > MailBoxes::kReceived) {
                Table empty;
                AllDEF::SetTableColumns(TableKinds::kMail, empty);
                if (!LVBaseModule::SaveTableFile(empty, TableFileName(box), 1, -1)) return false;
            }
            names_[box] = Names(MailBoxPath(box));
            if (!QFile::copy(TableFileName(box), folder_ + QStringLiteral("kept/index%1").arg(box))) return false;
        }
        return true;
    }

    // The index files and box folders as the crash left them.
    bool restore() const {
        for (int box = 0; box < kBoxCount; ++box) {
            QFile::remove(TableFileName(box));
            if (!QFile::copy(folder_ + QStringLiteral("kept/index%1").arg(box), TableFileName(box))) return false;
            const QSet<QString> wanted(names_[box].cbegin(), names_[box].cend());
            const QStringList now = Names(MailBoxPath(box));
            const QSet<QString> there(now.cbegin(), now.cend());
            for (const QString& name : now)
                if (!wanted.contains(name) && !QFile::remove(MailBoxPath(box) + name)) return false;
            for (const QString& name : names_[box])
                if (!there.contains(name) && name != QFileInfo(TableFileName(box)).fileName() &&
                    !Link(folder_ + QStringLiteral("kept/%1-").arg(box) + name, MailBoxPath(box) + name))
                    return false;
        }
        return true;
    }

    // Rows each box must hold after the rebuild: every mail but the missing.
    int rowsAfter() const { return perBox_ - perBox_ / kDamageEvery; }

private:
    QString folder_;
    int perBox_;
    QStringList names_[kBoxCount];
};

// The maildir of the same mails and the Dovecot set-up that resyncs it. Its
// index is made before the damage; each round the same damage is done to
// the maildir: the row-less and stray mails come new, the missing and
// stray ones go from where its index knows them.
class DovecotResync {
public:
    DovecotResync(const QString& folder, int perBox) : folder_(folder), perBox_(perBox), dovecot_(folder) {
        QDir().mkpath(folder_ + QStringLiteral("held"));
    }

    BenchDovecot::Maildir& maildir() { return dovecot_; }
    bool ready() { return dovecot_.ready() && resync(); }

    bool damage(int round) {
        for (int i = 0; i < 2 * perBox_; ++i) {
            const int kind = Station::Kind(i);
            if (kind != kRowless && kind != kMissing && kind != kStray) continue;
            const int box = Station::BoxOf(i, perBox_);
            const QString indexed = cur(box, i);
            const QString held = folder_ + QStringLiteral("held/%1").arg(i);
            if (kind != kRowless && !QFile::rename(indexed, held)) return false;
            if (kind == kMissing) continue;
            const QString from = kind == kRowless ? indexed : held;
            const int newBox = kind == kStray ? MailBoxes::kReceive : box;
            if (!Link(from, dovecot_.folderOf(kDovecotBoxes[newBox]) +
                                QStringLiteral("new/r%1.%2.M%2P1.bench").arg(round).arg(i)))
                return false;
        }
        return true;
    }

    // Back to the mails its index knew.
    bool undamage(int round) {
        const QString prefix = QStringLiteral("r%1.").arg(round);
        for (const QString& box : kDovecotBoxes)
            for (const QString& sub : {QStringLiteral("new/"), QStringLiteral("cur/")}) {
                const QString at = dovecot_.folderOf(box) + sub;
                for (const QString& name : Names(at))
                    if (name.startsWith(prefix) && !QFile::remove(at + name)) return false;
            }
        for (const QString& name : Names(folder_ + QStringLiteral("held"))) {
            const int i = name.toInt();
            if (!QFile::rename(folder_ + QStringLiteral("held/") + name, cur(Station::BoxOf(i, perBox_), i))) return false;
        }
        return true;
    }

    bool resync() const { return dovecot_.run({QStringLiteral("force-resync"), QStringLiteral("*")}); }

private:
    QString cur(int box, int i) {
        return dovecot_.folderOf(kDovecotBoxes[box]) + QStringLiteral("cur/%1.M%1P1.bench:2,S").arg(i);
    }

    QString folder_;
    int perBox_;
    BenchDovecot::Maildir dovecot_;
};

struct RestartTimes {
    double load = 0, rebuild = 0;
};

// What the station does: the index files loaded at start, the damage found,
// and the rebuild the family chose, with the progress window as the window
// opens it, and the saves.
bool Restart(RestartTimes& times) {
    std::unique_ptr<Table> tables[kBoxCount];
    times.load = BenchRounds::Seconds([&tables] {
        for (int box = 0; box < kBoxCount; ++box) {
            tables[box] = std::make_unique<Table>();
            AllDEF::SetTableColumns(TableKinds::kMail, *tables[box]);
            LVBaseModule::LoadTableFile(*tables[box], TableFileName(box), 100, 0);
            RegisterTable(box, tables[box].get());
            TableChangedFlags[box] = 0;
        }
    });
    bool ran = false;
    times.rebuild = BenchRounds::Seconds([&ran] {
        if (ConsistencyRebuild::DamageFound().isEmpty()) return;
        ProgressWindows::ProgressStart(QString(), ConsistencyRebuild::kCaption, 0);
        RebuildCalls calls;
        calls.cancelAsk = [] { return ProgressWindows::CancelAskChk() == -1; };
        calls.pump = [] { QCoreApplication::processEvents(); };
        ran = ConsistencyRebuild(std::move(calls)).RunSteps() == -1 && LVModule::SaveDirtyTables(0);
        ProgressWindows::ProgressEnd();
    });
    for (int box = 0; box < kBoxCount; ++box) RegisterTable(box, nullptr);
    return ran;
}

// The rows of a box's index file now, and whether each names a file there.
bool BoxWhole(int box, int rows) {
    Table table;
    AllDEF::SetTableColumns(TableKinds::kMail, table);
    LVBaseModule::LoadTableFile(table, TableFileName(box), 100, 0);
    const QStringList names = Names(MailBoxPath(box));
    const QSet<QString> files(names.cbegin(), names.cend());
    for (int row = 1; row <= table.rowCount(); ++row)
        if (!files.contains(table.cell(row, MailRow::kMessageId))) return false;
    return table.rowCount() == rows && files.size() == rows + 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int perBox = argc > 1 ? std::max(kDamageEvery, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;
    QTemporaryDir work(BenchRegist::DiskFolderPattern(QStringLiteral("rebuild")));
    const QString folder = work.path() + QStringLiteral("/station/");
    qputenv("KIVO_PROGRAM_FOLDER", folder.toUtf8());
    qputenv("KIVO_SETTINGS_DIR", (work.path() + QStringLiteral("/settings/")).toUtf8());
    // The settings the window reads at every step, among others of the station.
    for (int key = 0; key < 40; ++key)
        SettingsStore::SaveSetting(ProxySettings::kApp, ProxySettings::kSection, QStringLiteral("key%1").arg(key),
                                   QStringLiteral("value %1").arg(key));
    SettingsStore::SaveSetting(ProxySettings::kApp, ProxySettings::kSection, ProxySettings::kStatusMode,
                               QStringLiteral("0"));

    // The progress step the station wires for the store: it reads the status
    // mode at every item.
    StorePorts ports;
    ports.progressStep = [](const QString& text) { ProgressWindows::ProgressStep(0, text, 1); };
    InstallStorePorts(std::move(ports));

    const bool withDovecot = BenchDovecot::Available();
    const QString dovecotFolder = work.path() + QStringLiteral("/dovecot/");
    Station station(folder, perBox);
    DovecotResync dovecot(dovecotFolder, perBox);
    if (!station.make(dovecot.maildir())) {
        std::printf("cannot make the station\n");
        return 1;
    }
    if (withDovecot && !dovecot.ready()) {
        std::printf("Dovecot cannot resync the maildir\n");
        return 1;
    }
    std::printf("restart after a crash: %d mails in each of 受信 and 受信済, %d rows; of every %d mails one "
                "row-less, one missing, one stray\n",
                perBox, 2 * perBox - 2 * (perBox / kDamageEvery), kDamageEvery);
    Rounds ours, load, peer;
    for (int round = 0; round < kRounds; ++round) {
        if (!station.restore() || (withDovecot && !dovecot.damage(round))) {
            std::printf("round %d: cannot set the damage\n", round + 1);
            return 1;
        }
        RestartTimes times;
        if (!Restart(times)) {
            std::printf("round %d: the rebuild did not run to its end\n", round + 1);
            return 1;
        }
        for (int box = 0; box <= MailBoxes::kReceived; ++box)
            if (!BoxWhole(box, station.rowsAfter())) {
                std::printf("round %d: box %d does not hold its %d mails, each with its row\n", round + 1, box,
                            station.rowsAfter());
                return 1;
            }
        ours.add(times.load + times.rebuild);
        load.add(times.load);
        std::printf("  round %d: load %.3f s, check and rebuild %.3f s", round + 1, times.load, times.rebuild);
        if (withDovecot) {
            peer.add(BenchRounds::Seconds([&dovecot] { dovecot.resync(); }));
            if (!dovecot.undamage(round)) return 1;
            std::printf(", doveadm force-resync %.3f s", peer.last());
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("restart %.3f s (of it loading the indexes %.3f s)", ours.median(), load.median());
    if (!withDovecot) {
        std::printf("; no doveadm: no peer\n");
        return 0;
    }
    const Rounds ratio = ours.over(peer);
    std::printf("; doveadm force-resync %.3f s\n", peer.median());
    std::printf("restart / doveadm force-resync: median ratio %.2f over %d rounds, spread %.2f-%.2f  (goal <= 3.00)\n",
                ratio.median(), kRounds, ratio.min(), ratio.max());
    return 0;
}
