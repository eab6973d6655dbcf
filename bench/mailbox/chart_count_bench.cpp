// Counts a month chart over 100,000 index rows spread over the seven mail
// boxes and compares it with its floor: loading those index files. The
// ratio is the median of the rounds' own pairs.
#include "bench/bench_rounds.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/station_clock.h"
#include "settings/chart/chart_count.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Generates the rows once, saves them as one index file per box, and then times two steps in each
// round: loading the files into new tables, and counting the chart over them. ChartCount is handed
// only the request, so the tables reach it through the registry, where they are entered after the
// load and taken out after the count. Clock, seed and row dates are fixed, which keeps the data
// and the chart's period alike from run to run.
constexpr int kChartRows = 100000;
constexpr int kChartRounds = 5;
constexpr int kChartBoxes = MailBoxes::kLastMail + 1;

// Rows of two years of mail, with the cells the chart reads and the usual
// neighbours around them.
void FillChartBox(Table& table, int box, int rows, QRandomGenerator& rng) {
    // The rows are built outside the table and handed over in one batch at the end.
    std::vector<TableRow> made(size_t(rows), TableRow{});
    for (int i = 0; i < rows; ++i) {
        QStringList cells(25);
        // Multiplying by the full row count keeps serials apart between boxes: box 1 starts at
        // 100000, though box 0 holds fewer than 15,000 rows.
        const int serial = box * kChartRows + i;
        // Goes back 0 to 729 days from the day main sets the clock to; the two dates must change
        // together.
        const QDate day = QDate(2025, 2, 15).addDays(-qint64(rng.bounded(730)));
        cells[0] = QStringLiteral("お知らせ 第%1号").arg(serial);
        cells[MailRow::kDate] = day.toString(QStringLiteral("yyyy/MM/dd ")) + QStringLiteral("10:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'));
        cells[2] = QStringLiteral("\"山田 太郎\" <user%1@example.co.jp>").arg(serial % 400);
        cells[6] = QString::number(500 + rng.bounded(200000));
        cells[MailRow::kMessageId] = QString::fromLatin1(
            QCryptographicHash::hash(QByteArray::number(serial), QCryptographicHash::Md5).toHex());
        // Gives "0001" to "0030" in turn. Serial 6 gives "0007", the id main asks the chart for,
        // and so does every thirtieth serial after it.
        cells[MailRow::kUserInfo] = QStringLiteral("%1").arg(1 + serial % 30, 4, 10, QLatin1Char('0'));
        cells[MailRow::kTreeInfo] = QStringLiteral("K%1").arg(serial % 30);
        cells[MailRow::kState] = QString::number(rng.bounded(4));
        cells[MailRow::kMasterAcountId] = QStringLiteral("0001");
        for (const QString& c : cells) made[size_t(i)].appendCell(c);
    }
    table.appendRows(std::move(made));
}

double ChartSeconds(const std::function<void()>& run) {
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Pins the clock to the newest day a row can have, so that the rows do not age out of the
    // chart as real time passes.
    StationClock::SourceSet([] { return QDateTime(QDate(2025, 2, 15), QTime(12, 0)); });
    QTemporaryDir dir;
    QRandomGenerator rng(2025);
    std::array<QString, kChartBoxes> files;
    for (int box = 0; box < kChartBoxes; ++box) {
        Table source;
        AllDEF::SetTableColumns(TableKinds::kMail, source);
        // Spreads the remainder over the first boxes: 100000 / 7 is 14285 with 5 left, so boxes 0
        // to 4 get 14286 rows and the last two 14285.
        FillChartBox(source, box, kChartRows / kChartBoxes + (box < kChartRows % kChartBoxes ? 1 : 0), rng);
        files[size_t(box)] = dir.filePath(QStringLiteral("box%1.inf").arg(box));
        LVBaseModule::SaveTableFile(source, files[size_t(box)], 1, -1);
    }

    std::array<std::unique_ptr<Table>, kChartBoxes> boxes;
    ChartModule::ChartRequest request;
    request.range = ChartModule::kUnitMonths;
    request.kind = ChartModule::kKindBoth;
    request.mode = ChartModule::ChartRules::kUserList;
    request.id = QStringLiteral("0007");
    Rounds count, loadFloor;
    int counted = 0;
    for (int round = 0; round < kChartRounds; ++round) {
        int loaded = 0;
        loadFloor.add(ChartSeconds([&] {
            for (int box = 0; box < kChartBoxes; ++box) {
                boxes[size_t(box)] = std::make_unique<Table>();
                AllDEF::SetTableColumns(TableKinds::kMail, *boxes[size_t(box)]);
                LVBaseModule::LoadTableFile(*boxes[size_t(box)], files[size_t(box)], 1, -1);
                loaded += boxes[size_t(box)]->rowCount();
            }
        }));
        // Entering the tables lies outside both timings.
        for (int box = 0; box < kChartBoxes; ++box) RegisterTable(box, boxes[size_t(box)].get());
        count.add(ChartSeconds([&] {
            const ChartModule::ChartCounts counts = ChartModule::ChartCount(request, {});
            counted = counts.totals[0] + counts.totals[2];
        }));
        // The registry was given bare pointers, and the next round's load frees these tables, so
        // they are taken out first.
        for (int box = 0; box < kChartBoxes; ++box) RegisterTable(box, nullptr);
        // A short load would make the floor too fast and the ratio meaningless, so the run ends
        // here.
        if (loaded != kChartRows) {
            std::printf("loaded %d rows of %d\n", loaded, kChartRows);
            return 1;
        }
    }
    const Rounds ratio = count.over(loadFloor);
    std::printf("month chart over %d rows in %d boxes (%d counted); median of %d rounds, spread min-max\n",
                kChartRows, kChartBoxes, counted, kChartRounds);
    std::printf("count %.3f s (floor: loading the index files %.3f s)  median ratio %.2f (spread %.2f-%.2f)\n",
                count.median(), loadFloor.median(), ratio.median(), ratio.min(), ratio.max());
    return 0;
}
