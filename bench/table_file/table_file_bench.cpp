// Loads and saves a 100,000-row mail index and compares each with its floor:
// reading the same file and decoding it from CP932 (load), encoding the same
// text and writing the same bytes (save). Also times a find by MSID.
#include "bench/bench_mail_index.h"
#include "bench/bench_rounds.h"
#include "foundation/files/base_file_data.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_store.h"
#include "platform/cp932.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kRounds = 7;

double seconds(const std::function<void()>& run) {
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RecvMail.inf"));
    const QString floorPath = dir.filePath(QStringLiteral("floor.inf"));

    Table source;
    AllDEF::SetTableColumns(3, source);
    BenchMailIndex::Fill(source, kRows);

    // Each round times the operation and its floor side by side, so both see
    // the same machine; a round's ratio is its own pair's, and the median of
    // the rounds counts, with the spread of the rounds beside it. What a side
    // built is dropped outside its timing.
    LVBaseModule::SaveTableFile(source, path, 1, -1);
    QByteArray bytes;
    BaseModule::MyFileRead(path, bytes);
    const QString text = Cp932::decode(bytes);
    Rounds save, saveFloor, load, loadFloor, split;
    int loadedRows = 0;
    for (int round = 0; round < kRounds; ++round) {
        save.add(seconds([&] { LVBaseModule::SaveTableFile(source, path, 1, -1); }));
        bool floorWritten = false;
        saveFloor.add(seconds([&] { floorWritten = BaseModule::MyFileWrite(floorPath, Cp932::encode(text)); }));
        if (!floorWritten) {
            std::printf("the floor's file cannot be written: %s\n", qPrintable(floorPath));
            return 1;
        }

        QString decoded;
        loadFloor.add(seconds([&] {
            QByteArray b;
            BaseModule::MyFileRead(path, b);
            decoded = Cp932::decode(b);
        }));
        decoded.clear();
        {
            Table t;
            AllDEF::SetTableColumns(3, t);
            load.add(seconds([&] { LVBaseModule::LoadTableFile(t, path, 1, -1); }));
            loadedRows = t.rowCount();
        }
        {
            Table t;
            AllDEF::SetTableColumns(3, t);
            split.add(seconds([&] { TableFile::AppendRowsFromText(t, text, 1, -1); }));
        }
    }

    // Find by MSID: the box tables are sorted by it at loading; every find
    // asks for the sort first, which an already sorted table skips.
    Table loaded;
    AllDEF::SetTableColumns(3, loaded);
    LVBaseModule::LoadTableFile(loaded, path, 1, -1);
    QElapsedTimer sortTimer;
    sortTimer.start();
    LVBaseModule::SortTable(-1, loaded, 9, 0);
    const double sortMs = sortTimer.nsecsElapsed() / 1e6;
    constexpr int kFinds = 20000;
    QStringList keys;
    for (int i = 0; i < kFinds; ++i) keys << BenchMailIndex::Msid((i * 7919) % kRows);
    int found = 0;
    QElapsedTimer findTimer;
    findTimer.start();
    for (const QString& k : keys) found += LVBaseModule::BinaryFindRow(loaded, 9, k, -1) > 0;
    const double findUs = findTimer.nsecsElapsed() / 1e3 / kFinds;

    std::printf("table file: %d rows x 25 columns, %.1f MB; median of %d rounds, spread min-max\n", loadedRows,
                bytes.size() / 1e6, kRounds);
    const Rounds loadRatio = load.over(loadFloor);
    const Rounds saveRatio = save.over(saveFloor);
    std::printf("load  %8.0f rows/s  (%.3f s; floor read+decode %.3f s)  median ratio %.2f (spread %.2f-%.2f)\n",
                kRows / load.median(), load.median(), loadFloor.median(), loadRatio.median(), loadRatio.min(),
                loadRatio.max());
    std::printf("save  %8.0f rows/s  (%.3f s; floor encode+write %.3f s)  median ratio %.2f (spread %.2f-%.2f)\n",
                kRows / save.median(), save.median(), saveFloor.median(), saveRatio.median(), saveRatio.min(),
                saveRatio.max());
    std::printf("      of which splitting decoded text into rows: %.3f s (spread %.3f-%.3f)\n", split.median(),
                split.min(), split.max());
    std::printf("sort by MSID once after load: %.1f ms\n", sortMs);
    std::printf("find by MSID (BinaryFindRow, sort asked first): %.2f us per find, %d of %d found\n", findUs,
                found, kFinds);
    return 0;
}
