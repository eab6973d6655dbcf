#include "proxy/startup/shared_data.h"

#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"

#include <memory>

namespace SharedData {

namespace {
constexpr int kAccountTable = 7;
std::unique_ptr<Table> accounts;
}  // namespace

void Load() {
    accounts = std::make_unique<Table>();
    AllDEF::SetTableColumns(TableKinds::kAcount, *accounts);
    LVBaseModule::LoadTableFile(*accounts, TableFileName(kAccountTable), 100, -1);
    RegisterTable(kAccountTable, accounts.get());
}

void Unload() {
    LVModule::SaveDirtyTables(-1);
    RegisterTable(kAccountTable, nullptr);
    accounts.reset();
}

}  // namespace SharedData
