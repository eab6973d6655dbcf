// The seven mail boxes' tables of a benchmark's station, registered while
// this lives: empty and unchanged, or loaded from the boxes' index files as
// the station loads them at its start.
#pragma once

#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"

#include <memory>

struct BenchBoxTables {
    enum Filled { kEmpty, kLoaded };

    std::unique_ptr<Table> tables[MailBoxes::kLastMail + 1];

    explicit BenchBoxTables(Filled filled) {
        for (int box = 0; box <= MailBoxes::kLastMail; ++box) {
            tables[box] = std::make_unique<Table>();
            AllDEF::SetTableColumns(TableKinds::kMail, *tables[box]);
            if (filled == kLoaded) LVBaseModule::LoadTableFile(*tables[box], TableFileName(box), 100, 0);
            RegisterTable(box, tables[box].get());
            TableChangedFlags[box] = 0;
        }
    }
    ~BenchBoxTables() {
        for (int box = 0; box <= MailBoxes::kLastMail; ++box) RegisterTable(box, nullptr);
    }
    BenchBoxTables(const BenchBoxTables&) = delete;
    BenchBoxTables& operator=(const BenchBoxTables&) = delete;
};
