// Moving 1,000 selected mails from 受信 to 受信済 as the mailbox window does
// (files, rows, index files) with 100,000 of a family's mails in each box,
// against `doveadm move` of 1,000 of the same mails between two mailboxes of
// a maildir holding them all; packing and unpacking, and deleting 1,000 of
// 1,000 mails against their floors: one Python process that compresses each
// file with zlib level 6 into a file of its own and decompresses them again;
// the same renames and one write of each index file. Medians of the rounds'
// ratios. bench_mail_moves [mails in each box, 100000]
#include "bench/bench_box_tables.h"
#include "bench/bench_dovecot.h"
#include "bench/bench_family_station.h"
#include "bench/bench_rounds.h"
#include "bench/bench_store_boxes.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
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

// Each BenchStore holds this many mails and each family round moves this many, so the family boxes
// need more than kMails * kRounds = 5,000 mails. The printed texts spell out 1,000 themselves and
// do not follow a change here.
constexpr int kMails = 1000;
constexpr int kRounds = 5;

// The name list is read once, before any .z file exists, so the second loop can reuse it and no
// output is compressed again.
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

// The same n gives the same bytes, so a measured store and its floor store hold equal files. Sixty
// near-equal lines of about 60 bytes make a body of roughly 3.6 KB.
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
            // The mail number in hex, padded with zeros to 32 digits: mail 1000 ends in 3e8. The
            // id is both the file's name and the row's kMessageId cell, which ties the two
            // together.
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
        // The scene points at this object's own tree and list, so a BenchStore has to stay where
        // it was built; a copy's scene would still point into the first one.
        scene.tree = &tree;
        scene.list = &list;
        // Questions are answered with 5 at once, so no prompt holds up a timed run.
        scene.hooks.askVerb = [](const QString&, int, const QString&) { return 5; };
    }
    // The position names a fixed node of the tree and the box a table, and the caller has to pass
    // a pair that belongs together, such as kPacked with 4. The list gets a copy of the table's
    // rows, all of them selected.
    void open(int position, int box) {
        scene.openNode = tree.fixedIndex(position);
        scene.openNodeKey = tree.key(scene.openNode);
        scene.openFixed = scene.openNode;
        list.clearRows();
        LVModule::RowCopyAll(list, *tables[box]);
        for (int r = 1; r <= list.rowCount(); ++r) list.setSelected(r, true);
    }
    // The floor of a delete: the renames and one write of each index file.
    void renames(int from, int to) {
        // entryList returns a finished list, so the renames do not disturb the loop. Only files
        // move here: the rows stay in their tables, and each save writes its table as it stands.
        for (const QString& name : QDir(MailBoxPath(from)).entryList(QDir::Files))
            if (!name.endsWith(QStringLiteral(".inf"))) QFile::rename(MailBoxPath(from) + name, MailBoxPath(to) + name);
        LVBaseModule::SaveTableFile(*tables[from], TableFileName(from), 1, -1);
        LVBaseModule::SaveTableFile(*tables[to], TableFileName(to), 1, -1);
    }
};

void Report(const char* what, const Rounds& measured, const Rounds& floor, double goal) {
    // The ratio is formed round by round and its median taken afterwards, so it need not equal the
    // quotient of the two medians printed beside it. The goal is only printed, not enforced.
    const Rounds ratio = measured.over(floor);
    std::printf("%s %.3f s; floor %.3f s  median ratio %.2f (%.2f..%.2f, goal at most %.1f)\n", what,
                measured.median(), floor.median(), ratio.median(), ratio.min(), ratio.max(), goal);
    std::fflush(stdout);
}

// 受信 and 受信済 of `mails` family mails each on the build tree's disk, and
// a maildir with the same mails in INBOX and Received.
struct FamilyMoves : BenchBoxTables {
    QTemporaryDir dir{BenchRegist::DiskFolderPattern(QStringLiteral("moves"))};
    QTemporaryDir peerDir{BenchRegist::DiskFolderPattern(QStringLiteral("moves-dovecot"))};
    // Built from peerDir's path, so it must be declared after peerDir. Members are destroyed in
    // reverse order, so it also goes before its folder does.
    BenchDovecot::Maildir dovecot{peerDir.path() + QLatin1Char('/')};
    FolderTree tree;
    Table list;
    MailActScene scene;
    // A constructor cannot return a failure, so this stays false until both boxes are filled and
    // the maildir is ready; FamilyMoveRounds checks it before timing anything.
    bool ready = false;

    explicit FamilyMoves(int mails) : BenchBoxTables(kEmpty) {
        qputenv("KIVO_PROGRAM_FOLDER", (dir.path() + QLatin1Char('/')).toUtf8());
        // Has to come before MailBoxPath is used below, so that the boxes are made in the
        // temporary folder.
        MailFolderSet(dir.path() + QLatin1Char('/'));
        for (int box = 0; box <= MailBoxes::kLastMail; ++box) QDir().mkpath(MailBoxPath(box));
        // The second box's numbers start after the first's: with 100,000 mails 受信 starts at 1 and
        // 受信済 at 100,001, so moved mails do not meet their own numbers there. Each mail is handed
        // to the maildir as it is made, which gives both sides the same bytes. A failed first fill
        // skips the second.
        const bool filed =
            BenchFamilyStation::FillBox(MailBoxes::kReceive, 1, mails,
                                        [&](int n, const QByteArray& mail) { dovecot.add(QStringLiteral("INBOX"), n, mail); }) &&
            BenchFamilyStation::FillBox(MailBoxes::kReceived, mails + 1, mails, [&](int n, const QByteArray& mail) {
                dovecot.add(QStringLiteral("Received"), n, mail);
            });
        // Both boxes as a running station holds them once used.
        for (int box : {MailBoxes::kReceive, MailBoxes::kReceived}) {
            LVBaseModule::LoadTableFile(*tables[box], TableFileName(box), 1, -1);
            LVBaseModule::SortTable(-1, *tables[box], MailRow::kMessageId, 0);
        }
        TreeModule::FixedTreeMake(tree, QStringLiteral("Kivo Mail"), QStringLiteral("[範囲]"));
        AllDEF::SetTableColumns(TableKinds::kMail, list);
        scene.tree = &tree;
        scene.list = &list;
        scene.hooks.askVerb = [](const QString&, int, const QString&) { return 5; };
        ready = filed && dovecot.ready();
    }
    // 受信 shown, its first 1,000 rows selected.
    void select() {
        scene.openNode = tree.fixedIndex(FixedNodes::kReceive);
        scene.openNodeKey = tree.key(scene.openNode);
        scene.openFixed = scene.openNode;
        list.clearRows();
        LVModule::RowCopyAll(list, *tables[MailBoxes::kReceive]);
        for (int r = 1; r <= list.rowCount(); ++r) list.setSelected(r, r <= kMails);
    }
};

// Each round moves the next 1,000 mails of each side: the boxes keep their
// size within 5 %.
void FamilyMoveRounds(int mails) {
    if (!BenchDovecot::Available()) {
        std::printf("move at %d: doveadm is not installed\n", mails);
        return;
    }
    FamilyMoves store(mails);
    if (!store.ready) {
        std::printf("move at %d: the set-up failed\n", mails);
        return;
    }
    Rounds move, peer;
    for (int round = 0; round < kRounds; ++round) {
        store.select();
        const int before = store.tables[MailBoxes::kReceived]->rowCount();
        move.add(Seconds([&] { MailMoves::MailFolderIdou(store.scene, FixedNodes::Key(FixedNodes::kReceived)); }));
        // Moving mails out does not renumber the ones that stay, so the range advances with the
        // round: round 0 takes 1:1000, round 1 takes 1001:2000 and round 4 takes 4001:5000.
        const QString uids = QStringLiteral("%1:%2").arg(round * kMails + 1).arg((round + 1) * kMails);
        bool moved = false;
        // The timed function returns nothing, so doveadm's result comes out through the captured
        // flag.
        peer.add(Seconds([&] {
            moved = store.dovecot.run({QStringLiteral("move"), QStringLiteral("Received"), QStringLiteral("mailbox"),
                                       QStringLiteral("INBOX"), QStringLiteral("uid"), uids});
        }));
        std::printf("  round %d: move %.3f s, doveadm move %.3f s\n", round + 1, move.last(), peer.last());
        std::fflush(stdout);
        // Checked after both timers have stopped. A round that falls short is reported, and its
        // times still count in the medians.
        if (store.tables[MailBoxes::kReceived]->rowCount() != before + kMails || !moved)
            std::printf("  round %d: a side did not move 1,000 mails\n", round + 1);
    }
    // The kanji take three bytes each in UTF-8; even with the longest int the text needs about 52
    // bytes, and snprintf would cut it rather than overrun.
    char what[96];
    std::snprintf(what, sizeof what, "move 1,000 受信 -> 受信済 at %d each;", mails);
    const Rounds ratio = move.over(peer);
    std::printf("%s %.3f s; doveadm move %.3f s  median ratio %.2f (%.2f..%.2f, goal at most 1.5)\n", what,
                move.median(), peer.median(), ratio.median(), ratio.min(), ratio.max());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int mails = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    // Text that is no number becomes 0, and 0 or anything up to and including 5,000 falls back to
    // 100,000, so the last round still finds 1,000 mails to move.
    FamilyMoveRounds(mails > kMails * kRounds ? mails : 100000);
    Rounds pack, packFloor, erase, eraseFloor;
    for (int round = 0; round < kRounds; ++round) {
        {
            // Each block builds its own store outside the timer and drops it at the closing brace,
            // so no measurement sees files or rows changed by another.
            BenchStore store;
            store.open(FixedNodes::kReceive, 0);
            const double packing = Seconds([&] { MailMoves::MailPack(store.scene); });
            const double unpacking = Seconds([&] {
                // The list still shows 受信 after packing, so it has to be refilled from box 4,
                // where the packed rows now are, before they can be moved back. This refill counts
                // in the unpacking time, while the one before packing does not.
                store.open(FixedNodes::kPacked, 4);
                MailMoves::MailFolderIdou(store.scene, FixedNodes::Key(FixedNodes::kReceive));
            });
            std::printf("  round %d: pack %.3f s, unpack %.3f s\n", round + 1, packing, unpacking);
            pack.add(packing + unpacking);
            // After the way there and back every row must be in table 0 again.
            if (store.tables[0]->rowCount() != kMails) std::printf("pack round lost rows\n");
        }
        {
            BenchStore store;
            packFloor.add(Seconds([&] {
                // The start of the Python process is part of the floor's time.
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
            // The same step as the delete above, from box 0 into box 5, without the station's work
            // on rows.
            eraseFloor.add(Seconds([&] { store.renames(0, 5); }));
        }
    }
    Report("pack and unpack 1,000", pack, packFloor, 1.5);
    Report("delete 1,000 into 削除", erase, eraseFloor, 2.0);
    // The exit code does not depend on the ratios; they have to be read from the output.
    return 0;
}
