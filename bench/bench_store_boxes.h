// A store of a benchmark's own: a temporary program folder with the mail
// boxes' folders and their tables registered empty and unchanged.
#pragma once

#include "bench/bench_box_tables.h"
#include "foundation/tables/folder_layout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>

struct BenchStoreBoxes : BenchBoxTables {
    QTemporaryDir dir;

    BenchStoreBoxes() : BenchBoxTables(kEmpty) {
        qputenv("KIVO_PROGRAM_FOLDER", (dir.path() + QLatin1Char('/')).toUtf8());
        MailFolderSet(dir.path() + QLatin1Char('/'));
        for (int box = 0; box <= MailBoxes::kLastMail; ++box) QDir().mkpath(MailBoxPath(box));
    }
};

// The seconds one run takes.
inline double BenchSeconds(const std::function<void()>& run) {
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e9;
}
