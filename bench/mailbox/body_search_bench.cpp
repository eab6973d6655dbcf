// The body search over 10,000 stored mails for a Japanese word (its JIS
// bytes, as the search looks for it in ISO-2022-JP mail) against
// `grep -F -l` over the same files for the same bytes.
#include "bench/bench_regist_floor.h"
#include "bench/bench_rounds.h"
#include "foundation/files/base_file_data.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "mailbox/search/mail_search.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kSearchMails = 10000;
constexpr int kSearchRounds = 5;
// One mail in 50 holds the word.
constexpr int kSearchHitEvery = 50;

QByteArray BenchMail(int n, bool hit) {
    QByteArray body;
    for (int line = 0; line < 30; ++line)
        body += "\x1b$B$3$s$K$A$O!\"$-$g$&$O$$$$E7$-$G$9$M!#\x1b(B line " + QByteArray::number(line) + "\r\n";
    if (hit) body += "\x1b$B1X$G2q$$$^$7$g$&\x1b(B\r\n";
    return "From: mother@family.example.jp\r\nTo: child@family.example.jp\r\nMessage-Id: <bench" +
           QByteArray::number(n) + "@family.example.jp>\r\nSubject: bench\r\nMIME-Version: 1.0\r\n"
           "Content-Type: text/plain; charset=ISO-2022-JP\r\n\r\n" + body;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(BenchRegist::FolderPattern(QStringLiteral("search")));
    const QString station = dir.filePath(QStringLiteral("station/"));
    qputenv("KIVO_PROGRAM_FOLDER", station.toUtf8());
    QDir().mkpath(station);
    MailFolderSet(station);
    std::unique_ptr<Table> tables[MailBoxes::kLastMail + 1];
    for (int box = 0; box <= MailBoxes::kLastMail; ++box) {
        tables[box] = std::make_unique<Table>();
        AllDEF::SetTableColumns(TableKinds::kMail, *tables[box]);
        RegisterTable(box, tables[box].get());
        QDir().mkpath(MailBoxPath(box));
    }
    Table list;
    AllDEF::SetTableColumns(TableKinds::kMailView, list);
    for (int n = 1; n <= kSearchMails; ++n) {
        const QString msid = QStringLiteral("BENCH%1").arg(n, 6, 10, QLatin1Char('0'));
        BaseModule::MyFileWrite(MailBoxPath(MailBoxes::kReceived) + msid, BenchMail(n, n % kSearchHitEvery == 0));
        list.setCell(list.addRow(msid), MailRow::kMessageId, msid);
    }
    const QString word = QStringLiteral("駅で会い");
    const int expected = kSearchMails / kSearchHitEvery;

    const double ours = BenchRounds::Median(
        kSearchRounds, [] { return true; },
        [&] {
            Table hits;
            AllDEF::SetTableColumns(TableKinds::kMailView, hits);
            int position = 0;
            return MailSearch::ListSearch(list, word, MailSearch::kBodyItem, 1, position, &hits, {}) == expected;
        });

    const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    const QString patternFile = dir.filePath(QStringLiteral("pattern"));
    BaseModule::MyFileWrite(patternFile, MailSearch::SearchTextJis(word));
    const double peer = grep.isEmpty() ? -1
                                       : BenchRounds::Median(kSearchRounds, [] { return true; }, [&] {
                                             QProcess run;
                                             run.start(grep, {QStringLiteral("-F"), QStringLiteral("-l"),
                                                              QStringLiteral("-r"), QStringLiteral("-f"), patternFile,
                                                              MailBoxPath(MailBoxes::kReceived)});
                                             if (!run.waitForFinished(120000)) return false;
                                             return run.readAllStandardOutput().count('\n') == expected;
                                         });
    for (int box = 0; box <= MailBoxes::kLastMail; ++box) RegisterTable(box, nullptr);

    std::printf("body search: %d stored mails, %d with the word; median of %d rounds\n", kSearchMails, expected,
                kSearchRounds);
    if (ours < 0 || peer < 0) {
        std::printf("search failed (ours %.3f s, grep %.3f s)\n", ours, peer);
        return 1;
    }
    std::printf("search %.3f s  grep -F -l %.3f s  ratio %.2f\n", ours, peer, ours / peer);
    return 0;
}
