// Moving, packing and unpacking, and deleting 1,000 selected mails as the
// mailbox window does (files, rows, index files), each against its floor:
// the same renames and one write of each index file; one Python process that
// compresses each file with zlib level 6 into a file of its own and
// decompresses them again; the same renames. Medians of the rounds' ratios.
#include "bench/bench_rounds.h"
#include "bench/bench_store_boxes.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "mailbox/moves/mail_moves.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kMails = 1000;
constexpr int kRounds = 5;

const char kZlibFloor[] = R"(import os, sys, zlib
d = sys.argv[1]
names = [n for n in os.listdir(d) if not n.endswith('.inf')]
for n in names:
    with open(os.path.join(d, n), 'rb') as f, open(os.path.join(d, n + '.z'), 'wb') as o:
        o.write(zlib.compress(f.read(), 6))
for n in names:
    with open(os.path.join(d, n + '.z'), 'rb') as f, open(os.path.join(d, n + '.out'), 'wb') as o:
        o.write(zlib.decompress(f.read()))
)";

double Seconds(const std::function<void()>& run) { return BenchSeconds(run); }

QByteArray BenchMail(int n) {
    QByteArray body;
    for (int line = 0; line < 60; ++line)
        body += QByteArray("Line ") + QByteArray::number(line) + " of mail " + QByteArray::number(n) +
                ": the family meets at the station at ten.\r\n";
    return "From: taro@example.jp\r\nTo: hanako@example.jp\r\nSubject: bench " + QByteArray::number(n) +
           "\r\nDate: Tue, 15 Dec 2026 09:00:00 +0900\r\n\r\n" + body;
}

// A store of its own with kMails mails in 受信.
struct BenchStore : BenchStoreBoxes {
    FolderTree tree;
    Table list;
    MailActScene scene;

    BenchStore() {
        for (int n = 1; n <= kMails; ++n) {
            const QString id = QStringLiteral("%1").arg(n, 32, 16, QLatin1Char('0'));
            QFile file(MailBoxPath(0) + id);
            if (file.open(QIODevice::WriteOnly)) file.write(BenchMail(n));
            const int row = tables[0]->addRow(QStringLiteral("bench %1").arg(n));
            tables[0]->setCell(row, MailRow::kMessageId, id);
            tables[0]->setCell(row, MailRow::kOriginalBox, QStringLiteral(" 0"));
        }
        LVBaseModule::SaveTableFile(*tables[0], TableFileName(0), 1, -1);
        TreeModule::FixedTreeMake(tree, QStringLiteral("Kivo Mail"), QStringLiteral("[範囲]"));
        AllDEF::SetTableColumns(TableKinds::kMail, list);
        scene.tree = &tree;
        scene.list = &list;
        scene.hooks.askVerb = [](const QString&, int, const QString&) { return 5; };
    }
    void open(int position, int box) {
        scene.openNode = tree.fixedIndex(position);
        scene.openNodeKey = tree.key(scene.openNode);
        scene.openFixed = scene.openNode;
        list.clearRows();
        LVModule::RowCopyAll(list, *tables[box]);
        for (int r = 1; r <= list.rowCount(); ++r) list.setSelected(r, true);
    }
    // The floor of a move: the renames and one write of each index file.
    void renames(int from, int to) {
        for (const QString& name : QDir(MailBoxPath(from)).entryList(QDir::Files))
            if (!name.endsWith(QStringLiteral(".inf"))) QFile::rename(MailBoxPath(from) + name, MailBoxPath(to) + name);
        LVBaseModule::SaveTableFile(*tables[from], TableFileName(from), 1, -1);
        LVBaseModule::SaveTableFile(*tables[to], TableFileName(to), 1, -1);
    }
};

void Report(const char* what, const Rounds& measured, const Rounds& floor, double goal) {
    const Rounds ratio = measured.over(floor);
    std::printf("%s %.3f s; floor %.3f s  median ratio %.2f (%.2f..%.2f, goal at most %.1f)\n", what,
                measured.median(), floor.median(), ratio.median(), ratio.min(), ratio.max(), goal);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Rounds move, moveFloor, pack, packFloor, erase, eraseFloor;
    for (int round = 0; round < kRounds; ++round) {
        {
            BenchStore store;
            store.open(FixedNodes::kReceive, 0);
            move.add(Seconds([&] { MailMoves::MailFolderIdou(store.scene, FixedNodes::Key(FixedNodes::kReceived)); }));
        }
        {
            BenchStore store;
            moveFloor.add(Seconds([&] { store.renames(0, 1); }));
        }
        {
            BenchStore store;
            store.open(FixedNodes::kReceive, 0);
            const double packing = Seconds([&] { MailMoves::MailPack(store.scene); });
            const double unpacking = Seconds([&] {
                store.open(FixedNodes::kPacked, 4);
                MailMoves::MailFolderIdou(store.scene, FixedNodes::Key(FixedNodes::kReceive));
            });
            std::printf("  round %d: pack %.3f s, unpack %.3f s\n", round + 1, packing, unpacking);
            pack.add(packing + unpacking);
            if (store.tables[0]->rowCount() != kMails) std::printf("pack round lost rows\n");
        }
        {
            BenchStore store;
            packFloor.add(Seconds([&] {
                QProcess::execute(QStringLiteral("python3"),
                                  {QStringLiteral("-c"), QString::fromLatin1(kZlibFloor), MailBoxPath(0)});
            }));
        }
        {
            BenchStore store;
            store.open(FixedNodes::kReceive, 0);
            erase.add(Seconds([&] { MailMoves::MailDelete(store.scene, store.list, 0, -1); }));
        }
        {
            BenchStore store;
            eraseFloor.add(Seconds([&] { store.renames(0, 5); }));
        }
    }
    Report("move 1,000 受信 -> 受信済", move, moveFloor, 2.0);
    Report("pack and unpack 1,000", pack, packFloor, 1.5);
    Report("delete 1,000 into 削除", erase, eraseFloor, 2.0);
    return 0;
}
