// Loads and saves a 100,000-row mail index and compares each with its floor:
// reading the same file and decoding it from CP932 (load), encoding the same
// text and writing the same bytes (save). Also times a find by MSID.
#include "bench/bench_rounds.h"
#include "foundation/files/base_file_data.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_store.h"
#include "platform/cp932.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kRounds = 7;

const QStringList kSubjectWords = {
    QStringLiteral("お知らせ"), QStringLiteral("会議"), QStringLiteral("資料"), QStringLiteral("ご確認"),
    QStringLiteral("お願い"), QStringLiteral("来週の予定"), QStringLiteral("見積書"), QStringLiteral("送付"),
    QStringLiteral("忘年会"), QStringLiteral("写真"), QStringLiteral("旅行"), QStringLiteral("請求書"),
    QStringLiteral("【重要】"), QStringLiteral("Re:"), QStringLiteral("Fw:"), QStringLiteral("ありがとう"),
    QStringLiteral("新製品"), QStringLiteral("キャンペーン"), QStringLiteral("メルマガ"), QStringLiteral("第12号")};
const QStringList kFamilyNames = {QStringLiteral("佐藤"), QStringLiteral("鈴木"), QStringLiteral("高橋"),
                                  QStringLiteral("田中"), QStringLiteral("渡辺"), QStringLiteral("伊藤"),
                                  QStringLiteral("山本"), QStringLiteral("中村")};
const QStringList kGivenNames = {QStringLiteral("太郎"), QStringLiteral("花子"), QStringLiteral("一郎"),
                                 QStringLiteral("美咲"), QStringLiteral("健太"), QStringLiteral("さくら")};
const QStringList kPets = {QString(), QString(), QString(), QStringLiteral("BEAR"), QStringLiteral("CAT")};

QString msid(int i) {
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Md5).toHex());
}

void fillMailIndex(Table& t) {
    QRandomGenerator rng(12345);
    auto pick = [&rng](const QStringList& l) { return l[rng.bounded(int(l.size()))]; };
    std::vector<TableRow> rows(kRows);
    for (int i = 0; i < kRows; ++i) {
        QStringList cells(25);
        cells[0] = pick(kSubjectWords) + QLatin1Char(' ') + pick(kSubjectWords) + pick(kSubjectWords);
        cells[1] = QStringLiteral("2024/%1/%2 %3:%4:%5")
                       .arg(1 + rng.bounded(12), 2, 10, QLatin1Char('0'))
                       .arg(1 + rng.bounded(28), 2, 10, QLatin1Char('0'))
                       .arg(rng.bounded(24), 2, 10, QLatin1Char('0'))
                       .arg(rng.bounded(60), 2, 10, QLatin1Char('0'))
                       .arg(rng.bounded(60), 2, 10, QLatin1Char('0'));
        const int sender = rng.bounded(400);
        cells[2] = QStringLiteral("\"%1 %2\" <user%3@example.co.jp>")
                       .arg(pick(kFamilyNames), pick(kGivenNames)).arg(sender);
        cells[3] = QStringLiteral("me@home.example.jp");
        cells[5] = rng.bounded(4) == 0 ? cells[2] : QString();
        cells[6] = QString::number(500 + rng.bounded(2000000));
        cells[8] = pick(kPets);
        cells[9] = msid(i);
        cells[10] = QStringLiteral("Microsoft Outlook Express 6.00.2900.5512");
        cells[11] = rng.bounded(3) == 0 ? QStringLiteral("----=_NextPart_000_%1").arg(i) : QString();
        cells[12] = QStringLiteral("%1").arg(1 + sender % 30, 4, 10, QLatin1Char('0'));
        cells[13] = QStringLiteral("K%1").arg(sender % 30);
        cells[15] = cells[1];
        cells[16] = QStringLiteral("0001");
        cells[23] = QStringLiteral("0");
        cells[24] = QStringLiteral("GmailId%1").arg(i, 12, 16, QLatin1Char('0'));
        for (const QString& c : cells) rows[i].appendCell(c);
    }
    t.appendRows(std::move(rows));
}

double seconds(const std::function<void()>& run) {
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RecvMail.inf"));
    const QString floorPath = dir.filePath(QStringLiteral("floor.inf"));

    Table source;
    AllDEF::SetTableColumns(3, source);
    fillMailIndex(source);

    // Each round times the operation and its floor side by side, so both see
    // the same machine; a round's ratio is its own pair's, and the median of
    // the rounds counts, with the spread of the rounds beside it. What a side
    // built is dropped outside its timing.
    LVBaseModule::SaveTableFile(source, path, 1, -1);
    QByteArray bytes;
    BaseModule::MyFileRead(path, bytes);
    const QString text = Cp932::decode(bytes);
    Rounds save, saveFloor, load, loadFloor, split;
    int loadedRows = 0;
    for (int round = 0; round < kRounds; ++round) {
        save.add(seconds([&] { LVBaseModule::SaveTableFile(source, path, 1, -1); }));
        saveFloor.add(seconds([&] { BaseModule::MyFileWrite(floorPath, Cp932::encode(text)); }));

        QString decoded;
        loadFloor.add(seconds([&] {
            QByteArray b;
            BaseModule::MyFileRead(path, b);
            decoded = Cp932::decode(b);
        }));
        decoded.clear();
        {
            Table t;
            AllDEF::SetTableColumns(3, t);
            load.add(seconds([&] { LVBaseModule::LoadTableFile(t, path, 1, -1); }));
            loadedRows = t.rowCount();
        }
        {
            Table t;
            AllDEF::SetTableColumns(3, t);
            split.add(seconds([&] { TableFile::AppendRowsFromText(t, text, 1, -1); }));
        }
    }

    // Find by MSID: the box tables are sorted by it at loading; every find
    // asks for the sort first, which an already sorted table skips.
    Table loaded;
    AllDEF::SetTableColumns(3, loaded);
    LVBaseModule::LoadTableFile(loaded, path, 1, -1);
    QElapsedTimer sortTimer;
    sortTimer.start();
    LVBaseModule::SortTable(-1, loaded, 9, 0);
    const double sortMs = sortTimer.nsecsElapsed() / 1e6;
    constexpr int kFinds = 20000;
    QStringList keys;
    for (int i = 0; i < kFinds; ++i) keys << msid((i * 7919) % kRows);
    int found = 0;
    QElapsedTimer findTimer;
    findTimer.start();
    for (const QString& k : keys) found += LVBaseModule::BinaryFindRow(loaded, 9, k, -1) > 0;
    const double findUs = findTimer.nsecsElapsed() / 1e3 / kFinds;

    std::printf("table file: %d rows x 25 columns, %.1f MB; median of %d rounds, spread min-max\n", loadedRows,
                bytes.size() / 1e6, kRounds);
    const Rounds loadRatio = load.over(loadFloor);
    const Rounds saveRatio = save.over(saveFloor);
    std::printf("load  %8.0f rows/s  (%.3f s; floor read+decode %.3f s)  ratio %.2f (spread %.2f-%.2f)\n",
                kRows / load.median(), load.median(), loadFloor.median(), loadRatio.median(), loadRatio.min(),
                loadRatio.max());
    std::printf("save  %8.0f rows/s  (%.3f s; floor encode+write %.3f s)  ratio %.2f (spread %.2f-%.2f)\n",
                kRows / save.median(), save.median(), saveFloor.median(), saveRatio.median(), saveRatio.min(),
                saveRatio.max());
    std::printf("      of which splitting decoded text into rows: %.3f s (spread %.3f-%.3f)\n", split.median(),
                split.min(), split.max());
    std::printf("sort by MSID once after load: %.1f ms\n", sortMs);
    std::printf("find by MSID (BinaryFindRow, sort asked first): %.2f us per find, %d of %d found\n", findUs,
                found, kFinds);
    return 0;
}
