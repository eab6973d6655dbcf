// A store of a benchmark's own: a temporary program folder with the mail
// boxes' folders and their tables registered empty and unchanged.
#pragma once

#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>
#include <memory>

struct BenchStoreBoxes {
    QTemporaryDir dir;
    std::unique_ptr<Table> tables[MailBoxes::kLastMail + 1];

    BenchStoreBoxes() {
        qputenv("KIVO_PROGRAM_FOLDER", (dir.path() + QLatin1Char('/')).toUtf8());
        MailFolderSet(dir.path() + QLatin1Char('/'));
        for (int box = 0; box <= MailBoxes::kLastMail; ++box) {
            QDir().mkpath(MailBoxPath(box));
            tables[box] = std::make_unique<Table>();
            AllDEF::SetTableColumns(TableKinds::kMail, *tables[box]);
            RegisterTable(box, tables[box].get());
            TableChangedFlags[box] = 0;
        }
    }
    ~BenchStoreBoxes() {
        for (int box = 0; box <= MailBoxes::kLastMail; ++box) RegisterTable(box, nullptr);
    }
    BenchStoreBoxes(const BenchStoreBoxes&) = delete;
    BenchStoreBoxes& operator=(const BenchStoreBoxes&) = delete;
};

// The seconds one run takes.
inline double BenchSeconds(const std::function<void()>& run) {
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e9;
}
