// Applying one user's change to a station of 10,000 stored mails (5,000
// received, 5,000 sent; every fourth mail the user's) against loading and
// saving the two index files. Python's csv reading of the files before and
// after checks that only that user's rows changed, and only in the columns
// the pass writes. Median of five rounds; the word "ratio" leads the result.
#include "bench/bench_rounds.h"
#include "bench/bench_store_boxes.h"
#include "entities/users/user_form.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "mailbox/usercmds/user_change_apply.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// A multiple of four, so that the user's share of each box is a whole number of rows: 5000 / 4 =
// 1250, the count main expects from the csv check.
constexpr int kMailsPerBox = 5000;
constexpr int kRounds = 5;
const QString kUserId = QStringLiteral("0010");

// Compares the rows of two index files (cp932 CSV): prints the rows that
// differ outside the user's rows or outside the written columns.
const char kCsvCheck[] = R"(import csv, sys
before, after, user = sys.argv[1], sys.argv[2], sys.argv[3]
written = {12, 13, 16, 21, 22}
def rows(p):
    with open(p, encoding='cp932', newline='') as f:
        return list(csv.reader(f))
b, a = rows(before), rows(after)
bad = 0 if len(b) == len(a) else 1
changed = 0
for x, y in zip(b, a):
    if x == y: continue
    if x[12] != user: bad += 1; continue
    changed += 1
    bad += sum(1 for i in range(len(x)) if x[i] != y[i] and i not in written)
print(changed, bad)
)";

// Holds the users table beside the two mail boxes and gives both measures the same load and save.
// The table registry keeps a pointer to the users member, so the registration must not outlive the
// object.
struct UserChangeStore : BenchStoreBoxes {
    Table users;

    UserChangeStore() {
        AllDEF::SetTableColumns(TableKinds::kUser, users);
        RegisterTable(MailBoxes::kUsers, &users);
        // kUserId has to stay first and the list four long: the mails below pick their user by
        // row, 1 to 4.
        for (const QString& id : {kUserId, QStringLiteral("0011"), QStringLiteral("0012"), QStringLiteral("0013")}) {
            const int row = users.addRow(QStringLiteral("user ") + id);
            users.setCell(row, UserRow::kUserName, id + QStringLiteral("@example.jp"));
            users.setCell(row, UserRow::kUserId, id);
            users.setCell(row, UserRow::kAcountId, QStringLiteral("0002"));
            users.setCell(row, UserRow::kRecvTreeId, QStringLiteral("TR-1") + id);
            users.setCell(row, UserRow::kSendTreeId, QStringLiteral("TS-1") + id);
            users.setCell(row, UserRow::kAutoDelete, QStringLiteral("1"));
        }
        for (int box : {MailBoxes::kReceived, MailBoxes::kSent}) {
            Table& t = *tables[box];
            for (int n = 1; n <= kMailsPerBox; ++n) {
                const int row = t.addRow(QStringLiteral("変更 bench %1").arg(n));
                // The box number followed by n padded with zeros to 31 digits, so no two mails
                // share an id, within a box or across the two.
                t.setCell(row, MailRow::kMessageId, QStringLiteral("%1%2").arg(box).arg(n, 31, 10, QLatin1Char('0')));
                // n = 4, 8, ... 5000 give row 1, the user under test; n = 1 gives row 2, user
                // 0011.
                t.setCell(row, MailRow::kUserInfo, users.cell(1 + n % 4, UserRow::kUserId));
                t.setCell(row, MailRow::kMasterAcountId, QStringLiteral("0001"));
                t.setCell(row, MailRow::kFrom, QStringLiteral("\"太郎\" <taro@example.jp>"));
            }
            LVBaseModule::SaveTableFile(t, TableFileName(box), 1, -1);
            // Taken before any timed pass, so the csv check also catches a cell that a plain load
            // and save alters.
            QFile::copy(TableFileName(box), TableFileName(box) + QStringLiteral(".before"));
        }
    }
    // The body runs before the members are destroyed, so the registry lets go of users while it
    // still exists.
    ~UserChangeStore() { RegisterTable(MailBoxes::kUsers, nullptr); }
    void reload() {
        for (int box : {MailBoxes::kReceived, MailBoxes::kSent}) {
            tables[box]->clearRows();
            LVBaseModule::LoadTableFile(*tables[box], TableFileName(box), 100, 0);
        }
    }
    void save() {
        for (int box : {MailBoxes::kReceived, MailBoxes::kSent})
            LVBaseModule::SaveTableFile(*tables[box], TableFileName(box), 1, -1);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Rounds apply, floor;
    bool clean = true;
    for (int round = 0; round < kRounds; ++round) {
        // Built anew each round and outside both timings, so a change applied in one round is not
        // already there in the next.
        UserChangeStore store;
        floor.add(BenchSeconds([&] {
            store.reload();
            store.save();
        }));
        UserChangeLinks links;
        // Answered in code, so that no question waits for a person inside the timed pass.
        links.askYesNo = [](const QString&) { return 6; };
        links.mailListSave = [&store] { store.save(); };
        // Starts with the same reload as the floor, so the ratio compares load plus change with
        // load plus save.
        apply.add(BenchSeconds([&] {
            store.reload();
            UserChangeApplying::UserChangeApply(nullptr, UserChangeApplying::kFromUserList, kUserId, true, links);
        }));
        for (int box : {MailBoxes::kReceived, MailBoxes::kSent}) {
            QProcess python;
            // With -c Python puts "-c" in argv[0], so the two files and the user id arrive as
            // argv[1] to argv[3].
            python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(kCsvCheck),
                                                     TableFileName(box) + QStringLiteral(".before"),
                                                     TableFileName(box), kUserId});
            python.waitForFinished(60000);
            const QList<QByteArray> words = python.readAllStandardOutput().trimmed().split(' ');
            // Only "1250 0" passes. A pass that changed nothing prints "0 0" and fails on the
            // first word; a Python that did not start or finish leaves no two words and fails too.
            const bool ok = words.size() == 2 && words[0].toInt() == kMailsPerBox / 4 && words[1] == "0";
            if (!ok) std::printf("box %d: csv check failed (%s)\n", box, words.join(' ').constData());
            clean = clean && ok;
        }
    }
    const Rounds ratio = apply.over(floor);
    std::printf("median ratio %.2f (%.2f..%.2f, goal at most 2.0): apply %.3f s, load and save %.3f s%s\n", ratio.median(),
                ratio.min(), ratio.max(), apply.median(), floor.median(), clean ? "" : "; ROWS CHANGED WRONGLY");
    // The exit code follows the csv check alone; a ratio above the goal is printed but does not
    // fail the run.
    return clean ? 0 : 1;
}
