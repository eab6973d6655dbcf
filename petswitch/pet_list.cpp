/*
 * Reads, searches and writes pet lists held in a table. File bytes are decoded and cut into quoted
 * cells by PetListParse, and PetListBytes turns rows back into the same form. The table needs its
 * columns from PetListColumns before anything is parsed, since the column count decides how many
 * cells are taken from a line. Loading appends, so a caller that wants a fresh list clears the
 * rows first.
 */
#include "petswitch/pet_list.h"

#include "foundation/files/file_notice_hook.h"
#include "foundation/tables/rows/pexo_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_texts.h"
#include "foundation/text/wildcard_match.h"
#include "petswitch/pexo_texts.h"
#include "platform/cp932.h"

#include <QFile>

namespace PexoModule {

namespace {

constexpr char16_t kQuote = u'"';

// Rows count from 1 but columns from 0; the cell routines here give an empty text or do nothing
// outside these bounds.
bool inRange(const Table& list, int row, int column) {
    return row >= 1 && row <= list.rowCount() && column >= 0 && column < list.columnCount();
}

}  // namespace

void PetListColumns(Table& list) {
    list.clearColumns();
    for (const QString& header : PexoTexts::kPetColumns) list.addColumn(header);
}

QString ListCellGet(const Table& list, int row, int column) {
    return inRange(list, row, column) ? list.cell(row, column) : QString();
}

void ListCellSet(Table& list, int row, int column, const QString& value) {
    if (inRange(list, row, column)) list.setCell(row, column, value);
}

int ListRowMatch(const Table& list, int column, const QString& pattern, int startRow) {
    // The search begins below startRow: 0 or less starts at row 1, and 2 starts at row 3, so a
    // found row can be passed back to look for the next.
    for (int row = std::max(startRow, 0) + 1; row <= list.rowCount(); ++row)
        if (AllDEF::WildcardMatch(ListCellGet(list, row, column), pattern)) return row;
    return 0;
}

int ListPetFind(const Table& list, int nameColumn, const QString& name, int kindColumn, const QString& kind,
                int startRow) {
    const QString namePattern = name.toUpper();
    const QString kindPattern = kind.toUpper();
    for (int row = std::max(startRow, 0) + 1; row <= list.rowCount(); ++row) {
        if (AllDEF::WildcardMatch(ListCellGet(list, row, nameColumn).toUpper(), namePattern) &&
            AllDEF::WildcardMatch(ListCellGet(list, row, kindColumn).toUpper(), kindPattern))
            return row;
    }
    return 0;
}

int PetIconIndex(const QString& kind) {
    const qsizetype at = PexoTexts::kKinds.indexOf(kind.trimmed());
    // The first kind is at index 0 and has picture 1, which an unknown kind gets too.
    return at < 0 ? 1 : int(at) + 1;
}

void PetRowIconSet(Table& list, int row) {
    if (row <= 0 || row > list.rowCount()) return;
    QString kind = list.cell(row, PexoRow::kPetKind);
    // The replacement kind only picks the picture; the cell stays empty.
    if (kind.isEmpty()) kind = PexoTexts::kKindOfNoKind;
    const int image = PetIconIndex(kind);
    list.setRowImages(row, image, image);
}

int PetRowSet(Table& list, const QString& kind, const QString& name, const QString& folder, int row) {
    if (row == 0) row = list.addRow(QString());
    // A row outside the list is given back unchanged and nothing is written.
    if (row < 1 || row > list.rowCount()) return row;
    ListCellSet(list, row, PexoRow::kPetKind, kind);
    ListCellSet(list, row, PexoRow::kPetName, name);
    // The closing "/" lets callers join a file name straight onto the folder.
    ListCellSet(list, row, PexoRow::kPetFolder, folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    PetRowIconSet(list, row);
    return row;
}

QByteArray PetListBytes(const Table& list, int row) {
    int first = 1;
    int last = list.rowCount();
    // With three rows, row 2 writes that row alone, while 0 or 4 writes rows 1 to 3.
    if (row >= 1 && row <= list.rowCount()) first = last = row;
    QString text;
    for (int r = first; r <= last; ++r) {
        for (int c = 0; c < list.columnCount(); ++c) {
            if (c > 0) text += QLatin1Char(',');
            text += QChar(kQuote) + list.cell(r, c) + QChar(kQuote);
        }
        text += QStringLiteral("\r\n");
    }
    return Cp932::encode(text);
}

void PetListParse(Table& list, const QByteArray& bytes) {
    const QString text = Cp932::decode(bytes);
    const int columns = list.columnCount();
    int lastRow = 0;
    qsizetype lineStart = 0;
    while (lineStart < text.size()) {
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0) lineEnd = text.size();
        QStringView line = QStringView(text).mid(lineStart, lineEnd - lineStart);
        if (line.endsWith(u'\r')) line.chop(1);
        lineStart = lineEnd + 1;
        qsizetype cursor = 0;
        int row = 0;
        for (int cell = 0; cell < columns; ++cell) {
            // In the line "AB","C" the first cell opens at 0 and closes at 3, giving AB; the
            // cursor moves to 4, so the next cell opens at 5 and closes at 7.
            const qsizetype open = line.indexOf(kQuote, cursor);
            if (open < 0) break;
            const qsizetype close = line.indexOf(kQuote, open + 1);
            if (close < 0) break;
            const QString value = line.mid(open + 1, close - open - 1).toString();
            if (cell == 0) {
                // The row is added only once its first cell is complete, so a line without a
                // quoted cell adds none; cells missing later in the line are not set.
                row = list.addRow(value);
                lastRow = row;
            } else {
                list.setCell(row, cell, value);
            }
            cursor = close + 1;
        }
        if (lastRow > 0) PetRowIconSet(list, lastRow);
    }
}

bool PetListSave(const Table& list, const QString& path, int row) {
    return WriteFileTold(path, PetListBytes(list, row), QString::fromUtf16(TableTexts::kNotSaved));
}

void PetListLoad(Table& list, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    PetListParse(list, file.readAll());
}

}  // namespace PexoModule
