#include "proxy/startup/shared_data.h"

#include "foundation/channel/sock_protocol.h"
#include "foundation/files/program_folder.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"

#include <QDir>

#include <memory>

namespace SharedData {

namespace {
constexpr int kAccountTable = 7;
std::unique_ptr<Table> accounts;
}  // namespace

void Load() {
    // The folders the engine and the companions write into.
    for (int box : {0, 1, 2, 3, 4, 5, 6, 11}) QDir().mkpath(MailBoxPath(box));
    QDir().mkpath(ProgramFolder() + QStringLiteral("WORK"));
    QDir().mkpath(ProgramFolder() + SockProtocol::EngineWorkFolderName);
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
