// A mail box index of the benchmarks: rows of 25 cells with Japanese titles
// and senders, dates spread over a year, and MSIDs from a counter.
#pragma once

#include "foundation/tables/table.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

#include <vector>

namespace BenchMailIndex {

inline const QStringList kSubjectWords = {
    QStringLiteral("お知らせ"), QStringLiteral("会議"), QStringLiteral("資料"), QStringLiteral("ご確認"),
    QStringLiteral("お願い"), QStringLiteral("来週の予定"), QStringLiteral("見積書"), QStringLiteral("送付"),
    QStringLiteral("忘年会"), QStringLiteral("写真"), QStringLiteral("旅行"), QStringLiteral("請求書"),
    QStringLiteral("【重要】"), QStringLiteral("Re:"), QStringLiteral("Fw:"), QStringLiteral("ありがとう"),
    QStringLiteral("新製品"), QStringLiteral("キャンペーン"), QStringLiteral("メルマガ"), QStringLiteral("第12号")};
inline const QStringList kFamilyNames = {QStringLiteral("佐藤"), QStringLiteral("鈴木"), QStringLiteral("高橋"),
                                  QStringLiteral("田中"), QStringLiteral("渡辺"), QStringLiteral("伊藤"),
                                  QStringLiteral("山本"), QStringLiteral("中村")};
inline const QStringList kGivenNames = {QStringLiteral("太郎"), QStringLiteral("花子"), QStringLiteral("一郎"),
                                 QStringLiteral("美咲"), QStringLiteral("健太"), QStringLiteral("さくら")};
// Three of the five entries are empty, so about three rows in five have no value in cell 8.
inline const QStringList kPets = {QString(), QString(), QString(), QStringLiteral("BEAR"), QStringLiteral("CAT")};

// The same number always gives the same 32 hex digits, so a row and a mail file made apart agree
// on the name by their number alone.
inline QString Msid(int i) {
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Md5).toHex());
}

// The fixed seed makes runs comparable: a table of 100 rows equals the first 100 rows of a larger
// one from the same build. Rows are added to those already in t, and numbering starts at 0 on each
// call, so two calls repeat the same MSIDs. count must not be negative.
inline void Fill(Table& t, int count) {
    QRandomGenerator rng(12345);
    // The list must not be empty, as an entry is always taken.
    auto pick = [&rng](const QStringList& l) { return l[rng.bounded(int(l.size()))]; };
    std::vector<TableRow> rows(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // All 25 cells exist from the start; those not set below (4, 7, 14 and 17 to 22) stay
        // empty but keep the later cells in their columns.
        QStringList cells(25);
        cells[0] = pick(kSubjectWords) + QLatin1Char(' ') + pick(kSubjectWords) + pick(kSubjectWords);
        // Days stop at 28 so that every month has them, and the zero padding makes the order of
        // the texts the order of the dates.
        cells[1] = QStringLiteral("2024/%1/%2 %3:%4:%5")
                       .arg(1 + rng.bounded(12), 2, 10, QLatin1Char('0'))
                       .arg(1 + rng.bounded(28), 2, 10, QLatin1Char('0'))
                       .arg(rng.bounded(24), 2, 10, QLatin1Char('0'))
                       .arg(rng.bounded(60), 2, 10, QLatin1Char('0'))
                       .arg(rng.bounded(60), 2, 10, QLatin1Char('0'));
        // One draw ties the address to cells 12 and 13: sender 65 gives user65, "0006" and "K5",
        // as do its neighbours 30 apart for the last two. The name is drawn separately, so one
        // address may appear under several names.
        const int sender = rng.bounded(400);
        cells[2] = QStringLiteral("\"%1 %2\" <user%3@example.co.jp>")
                       .arg(pick(kFamilyNames), pick(kGivenNames)).arg(sender);
        cells[3] = QStringLiteral("me@home.example.jp");
        cells[5] = rng.bounded(4) == 0 ? cells[2] : QString();
        cells[6] = QString::number(500 + rng.bounded(2000000));
        cells[8] = pick(kPets);
        cells[9] = Msid(i);
        cells[10] = QStringLiteral("Microsoft Outlook Express 6.00.2900.5512");
        cells[11] = rng.bounded(3) == 0 ? QStringLiteral("----=_NextPart_000_%1").arg(i) : QString();
        cells[12] = QStringLiteral("%1").arg(1 + sender % 30, 4, 10, QLatin1Char('0'));
        cells[13] = QStringLiteral("K%1").arg(sender % 30);
        cells[15] = cells[1];
        cells[16] = QStringLiteral("0001");
        cells[23] = QStringLiteral("0");
        // Twelve hex digits padded with zeros, distinct for each row: row 255 ends in
        // 0000000000ff.
        cells[24] = QStringLiteral("GmailId%1").arg(i, 12, 16, QLatin1Char('0'));
        for (const QString& c : cells) rows[i].appendCell(c);
    }
    t.appendRows(std::move(rows));
}

}  // namespace BenchMailIndex
