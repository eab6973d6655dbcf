// Registers 10,000 generated mails into the receive box (copy mode, index
// row appended at once) and compares it with its floor: copying the same
// files whole into a folder and appending the same index lines.
#include "bench/bench_regist_floor.h"
#include "bench/bench_rounds.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/regist/mail_file_regist.h"
#include "platform/cp932.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kMails = 10000;
constexpr int kRounds = 5;
// Boxes 0 to 6 each get a table, though the mails are registered into box 0 only.
constexpr int kBoxes = 7;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(BenchRegist::DiskFolderPattern(QStringLiteral("regist")));
    const QString source = dir.filePath(QStringLiteral("src/"));
    QDir().mkpath(source);
    QRandomGenerator rng(2026);
    QStringList files;
    qint64 totalBytes = 0;
    for (int i = 0; i < kMails; ++i) {
        const QByteArray m = BenchRegist::Mail(i, rng);
        totalBytes += m.size();
        // Five digits with leading zeros: mail 42 becomes m00042.eml. The files are written once
        // and read by all rounds, which works because registration copies them and leaves the
        // sources in place.
        files << source + QStringLiteral("m%1.eml").arg(i, 5, 10, QLatin1Char('0'));
        BenchRegist::PlainWrite(files.last(), m);
    }

    Rounds regist, floor;
    int registered = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Each round gets its own station folder and new tables, so no round starts with the rows
        // or files of another.
        const QString station = dir.filePath(QStringLiteral("station%1/").arg(round));
        qputenv("KIVO_PROGRAM_FOLDER", station.toUtf8());
        std::unique_ptr<Table> tables[kBoxes];
        QDir().mkpath(station);
        MailFolderSet(station);
        for (int box = 0; box < kBoxes; ++box) {
            tables[box] = std::make_unique<Table>();
            AllDEF::SetTableColumns(TableKinds::kMail, *tables[box]);
            RegisterTable(box, tables[box].get());
        }

        QElapsedTimer timer;
        timer.start();
        // Reset in each round, so the count printed at the end is that of the last round and not a
        // sum over five.
        registered = 0;
        for (const QString& file : files) {
            MailRegistRecord record;
            std::int32_t answer = 11;
            // An answer of -1 counts as success; the comparison adds 1 for it and 0 for anything
            // else.
            registered += MailModule::MailFileRegist(*tables[0], 0, record, file, -1, -1, -1, QString(), answer) == -1;
        }
        regist.add(timer.nsecsElapsed() / 1e9);

        // Must follow the registration, since it is handed the table that has just been filled,
        // and come before the station folder is removed.
        floor.add(BenchRegist::CopyAppendFloor(files, *tables[0], station + QStringLiteral("floor/")));
        // RegisterTable was given plain pointers. They are cleared here because the tables are
        // destroyed when this pass of the loop ends.
        for (int box = 0; box < kBoxes; ++box) RegisterTable(box, nullptr);
        QDir(station).removeRecursively();
    }

    const Rounds ratio = regist.over(floor);
    std::printf("registration: %d mails (%.1f MB) into the receive box in %s; median of %d rounds\n", registered,
                totalBytes / 1e6, qPrintable(QFileInfo(dir.path()).absolutePath()), kRounds);
    // The rate comes from the median time: 10,000 mails in 2.5 s print as 4000 mails/s.
    std::printf("regist %8.0f mails/s  (%.3f s; floor copy+append %.3f s)  median ratio %.2f (spread %.2f-%.2f)\n",
                kMails / regist.median(), regist.median(), floor.median(), ratio.median(), ratio.min(), ratio.max());
    return 0;
}
