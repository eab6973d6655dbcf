// Works on the mail boxes of the program folder (KIVO_PROGRAM_FOLDER) as the
// mailbox window does, and kills itself with SIGKILL at the given step or
// after the given microseconds, as a kill -9 in the middle would. Started by
// the kill tests:
//   move_child move|pack|delete <step to die at> [µs to die after]
//   move_child import <step> <µs> <folder of mail files>   (into 受信)
//   move_child save <step> <µs>     (every row of 受信 changed and saved)
//   move_child rebuild              (the consistency rebuild, then the saves)
// A step of 0 and no time run to the end; "done <µs the work took>" is
// printed at the end. The time counts from the start of the work.
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "mailbox/moves/mail_moves.h"
#include "mailbox/rebuild/consistency_rebuild.h"
#include "store/import/mail_file_import.h"
#include "store/ports.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

int MoveOrPack(const QString& op, const std::function<void()>& step, std::unique_ptr<Table>* tables) {
    FolderTree tree;
    TreeModule::FixedTreeMake(tree, QStringLiteral("Kivo Mail"), QStringLiteral("[範囲]"));
    const int box = op == QLatin1String("pack") ? MailBoxes::kReceived : MailBoxes::kReceive;
    Table list;
    AllDEF::SetTableColumns(TableKinds::kMail, list);
    LVModule::RowCopyAll(list, *tables[box]);
    for (int r = 1; r <= list.rowCount(); ++r) {
        list.setSelected(r, true);
        list.setCell(r, MailRow::kAutoDelete, QStringLiteral("1"));
    }
    MailActScene scene;
    scene.tree = &tree;
    scene.list = &list;
    scene.openNode = tree.fixedIndex(box == MailBoxes::kReceive ? FixedNodes::kReceive : FixedNodes::kReceived);
    scene.openNodeKey = tree.key(scene.openNode);
    scene.openFixed = scene.openNode;
    scene.hooks.askVerb = [&](const QString&, int, const QString&) {
        step();
        return op == QLatin1String("pack") ? 5 : 6;
    };
    if (op == QLatin1String("move")) MailMoves::MailFolderIdou(scene, FixedNodes::Key(FixedNodes::kReceived));
    else if (op == QLatin1String("pack")) MailMoves::MailPack(scene);
    else if (op == QLatin1String("delete")) MailMoves::AutoDelMailDelete(scene, 0);
    else return 2;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return 2;
    const QString op = args[0];
    const int dieAt = args.value(1).toInt();
    const long long dieAfterUs = args.value(2).toLongLong();
    std::unique_ptr<Table> tables[MailBoxes::kLastMail + 1];
    for (int box = 0; box <= MailBoxes::kLastMail; ++box) {
        tables[box] = std::make_unique<Table>();
        AllDEF::SetTableColumns(TableKinds::kMail, *tables[box]);
        LVBaseModule::LoadTableFile(*tables[box], TableFileName(box), 100, 0);
        RegisterTable(box, tables[box].get());
        TableChangedFlags[box] = 0;
    }
    int steps = 0;
    auto step = [&steps, dieAt] {
        if (++steps == dieAt) std::raise(SIGKILL);
    };
    StorePorts ports;
    ports.progressStep = [&](const QString&) { step(); };
    InstallStorePorts(ports);

    // The time counts from the work's start, after the tables are read.
    if (dieAfterUs > 0)
        std::thread([dieAfterUs] {
            std::this_thread::sleep_for(std::chrono::microseconds(dieAfterUs));
            std::raise(SIGKILL);
        }).detach();
    QElapsedTimer work;
    work.start();
    if (op == QLatin1String("import")) {
        const QString source = args.value(3) + QLatin1Char('/');
        QStringList paths;
        for (const QString& name : QDir(source).entryList(QDir::Files, QDir::Name)) paths << source + name;
        MailImport::MailFilesImport(MailBoxes::kReceive, paths, 0, -1, 0);
        LVModule::SaveDirtyTables(0);
    } else if (op == QLatin1String("save")) {
        Table& received = *tables[MailBoxes::kReceive];
        for (int r = 1; r <= received.rowCount(); ++r) received.setCell(r, MailRow::kState, QStringLiteral("開封"));
        TableChangedFlags[MailBoxes::kReceive] = -1;
        LVModule::SaveDirtyTables(0);
    } else if (op == QLatin1String("rebuild")) {
        // Every check asks to go on; nothing stops it.
        if (ConsistencyRebuild(RebuildCalls{}).RunSteps() != -1) return 3;
        LVModule::SaveDirtyTables(0);
    } else if (const int failed = MoveOrPack(op, step, tables)) {
        return failed;
    }
    std::printf("done %lld\n", work.nsecsElapsed() / 1000);
    return 0;
}
