// The consistency rebuild over a station of 10,000 mails in the seven boxes
// with 1 % of them damaged (strays in the wrong box, copies in a second box,
// rows whose file is gone, row-less archives in 圧縮): loading the index
// files, the six checks and the saves, against a floor of reading every mail
// file and every index file once. Each round works on a fresh copy.
#include "bench/bench_box_tables.h"
#include "bench/bench_rounds.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "mailbox/rebuild/consistency_rebuild.h"
#include "maillib/lha/mail_easy_out_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kStationMails = 10000;
constexpr int kDamagedEach = 25;  // four kinds of damage: 1 % in all
constexpr int kRebuildRounds = 5;
constexpr int kBoxCount = MailBoxes::kLastMail + 1;

QByteArray StationMail(int n) {
    QByteArray body;
    for (int line = 0; line < 40; ++line)
        body += "Line " + QByteArray::number(line) + " of mail " + QByteArray::number(n) + ": see you at the station.\r\n";
    return "From: taro@example.jp\r\nTo: hanako@example.jp\r\nSubject: station " + QByteArray::number(n) +
           "\r\nDate: Tue, 15 Dec 2026 09:00:00 +0900\r\nMessage-Id: <station" + QByteArray::number(n) +
           "@example.jp>\r\n\r\n" + body;
}

QString StationId(int n) { return QStringLiteral("%1").arg(n, 32, 16, QLatin1Char('0')); }

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !CopyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target)) return false;
    }
    return true;
}

// The damaged station, made once in folder (the program folder).
bool MakeStation(const QString& folder) {
    qputenv("KIVO_PROGRAM_FOLDER", folder.toUtf8());
    MailFolderSet(folder);
    Table tables[kBoxCount];
    for (int box = 0; box < kBoxCount; ++box) {
        QDir().mkpath(MailBoxPath(box));
        AllDEF::SetTableColumns(TableKinds::kMail, tables[box]);
    }
    const QString scratch = folder + QStringLiteral("scratch/");
    QDir().mkpath(scratch);
    for (int n = 0; n < kStationMails; ++n) {
        const int box = n % kBoxCount;
        const QString id = StationId(n);
        // Damage, by the mail's number: the first of every hundred.
        const int kind = n % 100 == 0 ? (n / 100) % 4 : -1;
        const bool missing = kind == 2;
        const bool rowless = box == MailBoxes::kPacked && kind == 3;
        if (!rowless) {
            const int row = tables[box].addRow(QStringLiteral("station %1").arg(n));
            tables[box].setCell(row, MailRow::kMessageId, id);
            tables[box].setCell(row, MailRow::kOriginalBox, QStringLiteral(" %1").arg(box));
        }
        if (missing) continue;
        // A stray lies in the next box; a copy in the next box as well.
        const int fileBox = kind == 0 ? (box + 1) % kBoxCount : box;
        const QString path = fileBox == MailBoxes::kPacked ? scratch + id : MailBoxPath(fileBox) + id;
        if (!WriteFile(path, StationMail(n))) return false;
        if (fileBox == MailBoxes::kPacked &&
            MailEasyOutModule::LzhPack(0, path, MailBoxPath(fileBox) + id, -1, QStringLiteral(".lzh")) != -1)
            return false;
        if (kind == 1 && box != MailBoxes::kPacked && (box + 1) % kBoxCount != MailBoxes::kPacked &&
            !WriteFile(MailBoxPath((box + 1) % kBoxCount) + id, StationMail(n)))
            return false;
    }
    QDir(scratch).removeRecursively();
    for (int box = 0; box < kBoxCount; ++box)
        if (!LVBaseModule::SaveTableFile(tables[box], TableFileName(box), 1, -1)) return false;
    return true;
}

// The floor: every mail file and every index file read once.
qint64 ReadEveryFile() {
    qint64 bytes = 0;
    for (int box = 0; box < kBoxCount; ++box)
        for (const QString& name : QDir(MailBoxPath(box)).entryList(QDir::Files)) {
            QFile file(MailBoxPath(box) + name);
            if (file.open(QIODevice::ReadOnly)) bytes += file.readAll().size();
        }
    return bytes;
}

// What the window does: the boxes' index files loaded, the checks, the saves.
bool Rebuild() {
    BenchBoxTables boxes(BenchBoxTables::kLoaded);
    return ConsistencyRebuild(RebuildCalls{}).RunSteps() == -1 && LVModule::SaveDirtyTables(0);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    const QString original = work.path() + QStringLiteral("/station/");
    if (!MakeStation(original)) {
        std::printf("cannot make the station\n");
        return 1;
    }
    Rounds rebuild, floor;
    for (int round = 0; round < kRebuildRounds; ++round) {
        const QString copy = work.path() + QStringLiteral("/round%1/").arg(round);
        if (!CopyFolder(original, copy)) return 1;
        qputenv("KIVO_PROGRAM_FOLDER", copy.toUtf8());
        MailFolderSet(copy);
        const double reading = BenchRounds::Seconds([] { ReadEveryFile(); });
        bool ran = false;
        const double rebuilding = BenchRounds::Seconds([&ran] { ran = Rebuild(); });
        floor.add(reading);
        rebuild.add(rebuilding);
        if (!ran) {
            std::printf("round %d: the rebuild did not run to its end\n", round + 1);
            return 1;
        }
        std::printf("  round %d: rebuild %.3f s, floor %.3f s\n", round + 1, rebuilding, reading);
        std::fflush(stdout);
        QDir(copy).removeRecursively();
    }
    const Rounds ratio = rebuild.over(floor);
    std::printf("rebuild of %d mails, 1 %% damaged: %.3f s; floor %.3f s (%.2f..%.2f, goal at most 3.0)\n",
                kStationMails, rebuild.median(), floor.median(), ratio.min(), ratio.max());
    std::printf("median ratio %.2f\n", ratio.median());
    return 0;
}
