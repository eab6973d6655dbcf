// Imports 10,000 mail files into 受信済 (one import, no questions, one save
// of the index at its end) on the build tree's disk and compares it with the
// registration bench's floor: the same files copied whole and their index
// lines appended, the disk waited for once at the end.
#include "bench/bench_regist_floor.h"
#include "bench/bench_rounds.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "platform/cp932.h"
#include "proxy/housekeeping/mail_list_save.h"
#include "store/import/mail_file_import.h"
#include "store/ports.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Writes the mail files once, then gives each round a station folder and a set of empty tables of
// its own, so that no round meets the mails of an earlier one. The folder must be set and the
// tables registered before the import starts. The floor runs after the import because it takes the
// table the import has just filled. Both work below the same temporary folder, and the station is
// deleted outside the timings.
constexpr int kImportMails = 10000;
constexpr int kImportRounds = 5;
constexpr int kImportBoxes = 7;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(BenchRegist::DiskFolderPattern(QStringLiteral("import")));
    const QString source = dir.filePath(QStringLiteral("src/"));
    QDir().mkpath(source);
    QRandomGenerator rng(2026);
    QStringList files;
    for (int i = 0; i < kImportMails; ++i) {
        files << source + QStringLiteral("m%1.eml").arg(i, 5, 10, QLatin1Char('0'));
        BenchRegist::PlainWrite(files.last(), BenchRegist::Mail(i, rng));
    }
    StorePorts ports;
    // Connects the import's save request to the real index save, so that its cost is part of the
    // measured time.
    ports.mailListSave = [](int refresh) { Housekeeping::MailListSave(refresh); };
    InstallStorePorts(ports);

    Rounds import, floor;
    int imported = 0;
    for (int round = 0; round < kImportRounds; ++round) {
        const QString station = dir.filePath(QStringLiteral("station%1/").arg(round));
        // The variable and MailFolderSet both have to point at this round's station before
        // WorkFolder is asked for its path.
        qputenv("KIVO_PROGRAM_FOLDER", station.toUtf8());
        QDir().mkpath(station);
        MailFolderSet(station);
        QDir().mkpath(WorkFolder());
        std::unique_ptr<Table> tables[kImportBoxes];
        for (int box = 0; box < kImportBoxes; ++box) {
            tables[box] = std::make_unique<Table>();
            AllDEF::SetTableColumns(TableKinds::kMail, *tables[box]);
            RegisterTable(box, tables[box].get());
            // These flags are global and outlive the round's tables, so they are cleared by hand.
            TableChangedFlags[box] = 0;
        }

        QElapsedTimer timer;
        timer.start();
        imported = MailImport::MailFilesImport(MailBoxes::kReceived, files, -1, -1, 0);
        import.add(timer.nsecsElapsed() / 1e9);

        // Its copies go into the station folder too, and are removed with it.
        floor.add(BenchRegist::CopyAppendFloor(files, *tables[MailBoxes::kReceived], station + QStringLiteral("floor/"),
                                              BenchRegist::FloorSync::Once));
        // The tables are destroyed when the round ends, so the registry must let go of them first.
        for (int box = 0; box < kImportBoxes; ++box) RegisterTable(box, nullptr);
        QDir(station).removeRecursively();
    }
    InstallStorePorts({});

    const Rounds ratio = import.over(floor);
    std::printf("import: %d mails into 受信済 in %s; median of %d rounds\n", imported,
                qPrintable(QFileInfo(dir.path()).absolutePath()), kImportRounds);
    // The rate divides the fixed number of mails by the median time: 2 s would print 5000 mails/s.
    std::printf("import %8.0f mails/s  (%.3f s; floor copy+append %.3f s)  median ratio %.2f (spread %.2f-%.2f)\n",
                kImportMails / import.median(), import.median(), floor.median(), ratio.median(), ratio.min(),
                ratio.max());
    return 0;
}
