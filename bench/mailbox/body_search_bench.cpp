// The body search over 10,000 stored mails of a family's kinds (ISO-2022-JP,
// base64 UTF-8, HTML, attachments) on the build tree's disk, for a Japanese
// word one mail in 25 holds, against `grep -F -r -l` over the same files for
// its JIS bytes and `doveadm search body` over the same mails in a maildir.
// Every round all three run side by side over files already in the page
// cache (written, flushed and read once by each before the timed rounds);
// the search must find every mail that holds the word, as Dovecot does, and
// grep every one whose bytes hold its JIS form, or they did not read the
// same mails.
#include "bench/bench_dovecot.h"
#include "bench/bench_family_mails.h"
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
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

constexpr int kSearchMails = 10000;
constexpr int kSearchRounds = 5;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(BenchRegist::DiskFolderPattern(QStringLiteral("search")));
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
    const bool withDovecot = BenchDovecot::Available();
    BenchDovecot::Maildir dovecot(dir.filePath(QStringLiteral("dovecot/")));
    Table list;
    AllDEF::SetTableColumns(TableKinds::kMailView, list);
    QRandomGenerator random(56);
    int expected = 0;
    int expectedJis = 0;  // those whose text lies in the file as JIS
    for (int n = 1; n <= kSearchMails; ++n) {
        const QString msid = QStringLiteral("BENCH%1").arg(n, 6, 10, QLatin1Char('0'));
        const QByteArray mail = BenchFamilyMails::Mail(n, random);
        BenchRegist::PlainWrite(MailBoxPath(MailBoxes::kReceived) + msid, mail);
        if (withDovecot) dovecot.add(QStringLiteral("INBOX"), n, mail);
        list.setCell(list.addRow(msid), MailRow::kMessageId, msid);
        expected += BenchFamilyMails::Holds(n) ? 1 : 0;
        const BenchFamilyMails::Kind kind = BenchFamilyMails::KindOf(n);
        expectedJis += BenchFamilyMails::Holds(n) &&
                       (kind == BenchFamilyMails::Kind::Jis || kind == BenchFamilyMails::Kind::Attached);
    }
    if (withDovecot && !dovecot.ready()) {
        std::printf("Dovecot cannot search the maildir\n");
        return 1;
    }
    const QString word = BenchFamilyMails::kWord;
    const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    const QString patternFile = dir.filePath(QStringLiteral("pattern"));
    if (!BaseModule::MyFileWrite(patternFile, MailSearch::SearchTextJis(word))) {
        std::printf("the search pattern cannot be written: %s\n", qPrintable(patternFile));
        return 1;
    }

    int oursFound = 0, grepFound = 0, dovecotFound = 0;
    const auto searchOurs = [&] {
        Table hits;
        AllDEF::SetTableColumns(TableKinds::kMailView, hits);
        int position = 0;
        oursFound = MailSearch::ListSearch(list, word, MailSearch::kBodyItem, 1, position, &hits, {});
    };
    const auto searchGrep = [&] {
        grepFound = BenchDovecot::LinesOf(grep, {QStringLiteral("-F"), QStringLiteral("-r"), QStringLiteral("-l"),
                                                 QStringLiteral("-f"), patternFile, MailBoxPath(MailBoxes::kReceived)});
    };
    const auto searchDovecot = [&] { dovecotFound = dovecot.search(QStringLiteral("INBOX"), word); };
    // The set-up's writes reach the disk before the rounds, so that no
    // write-back runs under them; each then reads its files once untimed.
    ::sync();
    searchOurs();
    if (!grep.isEmpty()) searchGrep();
    if (withDovecot) searchDovecot();

    Rounds ours, byGrep, byDovecot;
    for (int round = 0; round < kSearchRounds; ++round) {
        ours.add(BenchRounds::Seconds(searchOurs));
        if (!grep.isEmpty()) byGrep.add(BenchRounds::Seconds(searchGrep));
        if (withDovecot) byDovecot.add(BenchRounds::Seconds(searchDovecot));
    }
    for (int box = 0; box <= MailBoxes::kLastMail; ++box) RegisterTable(box, nullptr);

    std::printf("body search: %d stored mails on the build tree's disk, %d holding %s; %d rounds\n", kSearchMails,
                expected, qPrintable(word), kSearchRounds);
    std::printf("found: ours %d, grep -F -r -l %d of %d (the JIS bytes only), doveadm search body %d\n", oursFound,
                grepFound, expectedJis, withDovecot ? dovecotFound : -1);
    std::printf("search %.3f s", ours.median());
    if (!grep.isEmpty()) std::printf("  grep -F -r -l %.3f s", byGrep.median());
    if (withDovecot) std::printf("  doveadm search body %.3f s", byDovecot.median());
    std::printf("\n");
    if (!grep.isEmpty()) {
        const Rounds ratio = ours.over(byGrep);
        std::printf("search / grep -F -r -l: median ratio %.2f over %d rounds, spread %.2f-%.2f  (goal <= 1.50)\n",
                    ratio.median(), kSearchRounds, ratio.min(), ratio.max());
    }
    if (withDovecot) {
        const Rounds ratio = ours.over(byDovecot);
        std::printf("search / doveadm search body: median ratio %.2f over %d rounds, spread %.2f-%.2f  (goal <= 0.30)\n",
                    ratio.median(), kSearchRounds, ratio.min(), ratio.max());
    }
    if (oursFound != expected || (withDovecot && dovecotFound != expected)) {
        std::printf("not every mail holding the word was found\n");
        return 1;
    }
    if (!grep.isEmpty() && grepFound != expectedJis) {
        std::printf("grep did not find the mails whose bytes hold the word: it read other files\n");
        return 1;
    }
    return 0;
}
