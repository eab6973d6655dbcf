// Moves, packs or deletes every mail of a box in the program folder
// (KIVO_PROGRAM_FOLDER) as the mailbox window does, and kills itself with
// SIGKILL at the given row, as a kill -9 in the middle would. Started by the
// kill test: move_child move|pack|delete <row to die at>.
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/mail_row.h"
#include "mailbox/moves/mail_moves.h"
#include "store/ports.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    const QString op = QString::fromLocal8Bit(argv[1]);
    const int dieAt = QString::fromLocal8Bit(argv[2]).toInt();
    std::unique_ptr<Table> tables[MailBoxes::kLastMail + 1];
    for (int box = 0; box <= MailBoxes::kLastMail; ++box) {
        tables[box] = std::make_unique<Table>();
        AllDEF::SetTableColumns(TableKinds::kMail, *tables[box]);
        LVBaseModule::LoadTableFile(*tables[box], TableFileName(box), 100, 0);
        RegisterTable(box, tables[box].get());
    }
    int steps = 0;
    auto step = [&steps, dieAt] {
        if (++steps == dieAt) std::raise(SIGKILL);
    };
    StorePorts ports;
    ports.progressStep = [&](const QString&) { step(); };
    InstallStorePorts(ports);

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
    std::puts("done");
    return 0;
}
