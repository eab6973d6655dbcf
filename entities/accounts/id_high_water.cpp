/*
 * Hands out ids that rise even after deletes. NextId only computes a number from the mark file and
 * the table; the caller must call Record for the mark to move. Each call reads the file anew, with
 * no copy kept in memory.
 */
#include "entities/accounts/id_high_water.h"

#include "foundation/files/file_notice_hook.h"
#include "foundation/files/program_folder.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_store.h"
#include "foundation/tables/table_texts.h"
#include "platform/atomic_file.h"

#include <QFile>

#include <algorithm>

namespace {

QString MarkFilePath() { return ProgramFolder() + QStringLiteral("idmark.ini"); }

// Lines "key=number"; anything else is ignored.
int ReadMark(const QString& key) {
    QFile file(MarkFilePath());
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray prefix = key.toUtf8() + '=';
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // The first line with the key wins. The "=" in the prefix keeps "user" from matching
        // "username=5", and text that is no number gives 0.
        if (line.startsWith(prefix)) return std::max(0, line.mid(prefix.size()).toInt());
    }
    return 0;
}

}  // namespace

namespace IdHighWater {

int HighestInColumn(const Table& table, int column) {
    int highest = 0;
    for (int row = 1; row <= table.rowCount(); ++row)
        highest = std::max(highest, static_cast<int>(LVBaseModule::CellNumber(table.cell(row, column))));
    return highest;
}

// With mark 12 and highest id 9 in the table the next id is 13.
int NextId(const QString& tableKey, int highestInTable) {
    return std::max(ReadMark(tableKey), std::max(0, highestInTable)) + 1;
}

bool Record(const QString& tableKey, int id) {
    if (id <= ReadMark(tableKey)) return true;
    QByteArray text;
    QFile old(MarkFilePath());
    const QByteArray prefix = tableKey.toUtf8() + '=';
    // The other keys' lines are carried over, since the file is replaced whole.
    if (old.open(QIODevice::ReadOnly)) {
        while (!old.atEnd()) {
            const QByteArray line = old.readLine().trimmed();
            if (!line.isEmpty() && !line.startsWith(prefix)) text += line + "\r\n";
        }
    }
    text += prefix + QByteArray::number(id) + "\r\n";
    // Without the mark a deleted row's id could be handed out again: the
    // family hears of it as of a table not saved.
    const QString path = MarkFilePath();
    return TellSaveOutcome(path, QString::fromUtf16(TableTexts::kNotSaved), AtomicFile::write(path, text).error());
}

// 12 becomes "0012"; 12345 keeps its five digits.
QString IdText(int id) { return QStringLiteral("%1").arg(id, 4, 10, QLatin1Char('0')); }

}  // namespace IdHighWater
