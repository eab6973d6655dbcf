/*
 * Sorts and searches tables and applies their column settings, working through the Table class and
 * keeping no table of its own. Rows and headers count from 1 but cells from 0, so cell c stands
 * under header c + 1. The linear searches take rows in any order; the bisecting ones need the
 * column sorted ascending and can sort it first. The mail list's settings come from a source lent
 * through SetMailListColumnSource.
 */
#include "foundation/tables/table_store.h"

#include "foundation/hook_registry.h"
#include "foundation/tables/table.h"
#include "foundation/text/wildcard_match.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinFitWidth = 250;
constexpr double kMaxFitWidth = 3000;

void clampFitWidth(Table& table, int header) {
    table.setColumnWidth(header, std::clamp(table.columnWidth(header), kMinFitWidth, kMaxFitWidth));
}

// The number at the start of a text (blanks skipped, empty reading as 0).
double leadingNumber(QStringView text) {
    // Takes blanks, one sign, then digits with at most one point: "  -12.5KB" gives -12.5 and
    // "1.2.3" gives 1.2. A lone sign does not convert and gives 0.
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    qsizetype end = i;
    if (end < text.size() && (text[end] == QLatin1Char('-') || text[end] == QLatin1Char('+'))) ++end;
    bool dot = false;
    while (end < text.size() && (text[end].isDigit() || (!dot && text[end] == QLatin1Char('.')))) {
        if (text[end] == QLatin1Char('.')) dot = true;
        ++end;
    }
    bool ok = false;
    const double v = text.mid(i, end - i).toDouble(&ok);
    return ok ? v : 0;
}

// Anything but 0 to 9 reads as 0, which ColumnViewSet takes as a hidden column.
int digitValue(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - u'0' : 0;
}

// Borrowed, not owned: the lender has to set it back to null before the source goes away.
MailListColumnSource* g_mailListColumns = nullptr;
[[maybe_unused]] const bool tableStoreHooks =
    HookRegistry::Add("SetMailListColumnSource", [] { return g_mailListColumns != nullptr; });

// The comparison is above 0 when the cell sorts after the key. Among equal cells the row found
// need not be the first.
template <typename Compare>
int bisect(const Table& table, int column, Compare compareCellWithKey) {
    const int n = table.rowCount();
    if (n < 1) return 0;
    int lo = 1;
    int hi = n;
    for (;;) {
        const int mid = (lo + hi) / 2;
        const int d = compareCellWithKey(table.cell(mid, column));
        if (d == 0) return mid;
        if (lo == hi) return 0;
        if (d > 0)
            hi = hi - lo == 1 ? mid - 1 : mid;
        else
            lo = hi - lo == 1 ? mid + 1 : mid;
        if (hi < lo) return 0;
    }
}

}  // namespace

void SetMailListColumnSource(MailListColumnSource* source) { g_mailListColumns = source; }

MailListColumnSource* MailListColumnSourceGet() { return g_mailListColumns; }

namespace LVBaseModule {

QString GetCell(const Table& table, int row, int column) { return table.cell(row, column); }

void SetCell(Table& table, int row, int column, const QString& text) {
    table.setCell(row, column, text);
}

// Unless setKey is -1, column and order do not choose the sort: the table keeps its own key, and
// column only takes part in the range test.
void SortTable(int setKey, Table& table, int column, int order) {
    if (setKey == -1)
        table.setSortKey(static_cast<std::int16_t>(column), order);
    else if (table.sortKey() > table.columnCount())
        table.setSortKey(0, 1);
    if (table.columnCount() >= 1 && column <= table.columnCount()) table.sortRows();
}

void SortAndFitColumn(int column, Table& table) {
    // The flip starts from the table's current order, whichever column that order was set for.
    const int order = table.sortOrder() == 0 ? 1 : 0;
    SortTable(-1, table, column, order);
    FitColumn(table, column + 1);
}

void FitColumn(Table& table, int header) {
    table.autoSizeColumn(header);
    clampFitWidth(table, header);
}

QString ColumnOrderText(const Table& table) {
    QString text;
    // Positions 3, 1, 2 give "030102", the form that ColumnViewSet reads back.
    for (int h = 1; h <= table.columnCount(); ++h)
        text += QStringLiteral("%1").arg(table.columnPosition(h), 2, 10, QLatin1Char('0'));
    return text;
}

// Example with three columns, visibility "120" and order "030102": the first goes to position 3,
// the second to 1 and becomes the sort column, and the third is hidden and sent to the last
// position, 3, whatever its order digits say.
void ColumnViewSet(QString& visibility, const QString& order, Table& table, int sortFlag) {
    const int n = table.columnCount();
    if (n == 0) return;
    while (visibility.size() < n) visibility += QLatin1Char('0');
    int sortColumn = 0;
    qsizetype k = 1;
    for (int i = 1; i <= n; ++i) {
        const int d = digitValue(visibility[i - 1]);
        if (d == 0) {
            table.setColumnWidth(i, 0);
        } else {
            // With several columns marked the last one wins; with none, cell 0 is the sort column.
            if (d > 1) sortColumn = i - 1;
            // Only a column that was hidden is sized, so a width already set survives.
            if (table.columnWidth(i) == 0) table.autoSizeColumn(i);
        }
        // k counts from 1 and both digits must be there. Columns past the end of a short order
        // text keep their positions.
        if (k < order.size()) {
            const int position = d == 0 ? n : order.mid(k - 1, 2).toInt();
            table.setColumnPosition(i, position);
            k += 2;
        }
    }
    if (sortFlag != 0) SortTable(-1, table, sortColumn, table.sortOrder());
}

int MailListColumnSet(int listKind, int sortFlag) {
    if (!g_mailListColumns) return listKind;
    Table* shown = g_mailListColumns->shownMailList();
    if (!shown) return listKind;
    // A local copy: the padding that ColumnViewSet adds does not reach the stored text.
    QString visibility = g_mailListColumns->visibilityText(listKind);
    ColumnViewSet(visibility, g_mailListColumns->orderText(listKind), *shown, sortFlag);
    return listKind;
}

// The table is hidden while its view mode is switched and gets its old mode back before it is
// shown, so the report view used for measuring is not seen.
void ColumnWidthFitAll(Table& table, int visible) {
    table.requestFront();
    const int previousMode = table.viewMode();
    const bool switched = previousMode != Table::kReportView;
    if (switched) {
        table.setVisible(false);
        table.setViewMode(Table::kReportView);
    }
    if (table.rowCount() > 0 && table.columnCount() > 0) {
        for (int h = 1; h <= table.columnCount(); ++h) {
            // Sizing a hidden column would bring it back at 250 or wider.
            if (table.columnWidth(h) <= 10) continue;
            table.autoSizeColumn(h);
            clampFitWidth(table, h);
        }
    }
    if (switched) table.setViewMode(previousMode);
    table.setVisible(visible != 0);
    if (visible == -1) table.requestFocus();
    table.redraw();
}

// With select 0 the row is only scrolled to, but multiple selection is switched on all the same.
void SelectRow(Table& table, int row, int select) {
    if (table.rowCount() == 0 || row < 1 || row > table.rowCount()) return;
    table.setMultiSelect(true);
    if (select != 0) table.setSelected(row, true);
    table.scrollTo(row);
}

int FindRow(const Table& table, int column, const QString& value, int startRow) {
    const QString v = value.toUpper();
    // The search begins after startRow, so passing the last hit finds the next one; 0 or less
    // starts at row 1.
    for (int row = std::max(startRow, 0) + 1; row <= table.rowCount(); ++row) {
        const QString cell = table.cell(row, column).toUpper();
        // An empty value is compared with empty cells only, so a pattern held in a cell cannot
        // match it.
        if ((cell.isEmpty() || !v.isEmpty()) && AllDEF::WildCardCompare(cell, v)) return row;
    }
    return 0;
}

// A row has to pass every pair. Unlike in FindRow, the start row is itself searched.
int FindRowMulti(const Table& table, int mode, const QVariantList& pairs) {
    if (pairs.size() < 2) return 0;
    const qsizetype pairCount = pairs.size() / 2;
    int start = 1;
    if (pairs.size() % 2 == 1) start = std::max(1, pairs.last().toInt());
    const bool outside = mode == 3 || mode == 4;
    const bool exactFirst = mode == 2 || mode == 4;
    std::vector<int> columns;
    QStringList values;
    std::vector<bool> anyNonEmpty;
    for (qsizetype p = 0; p < pairCount; ++p) {
        columns.push_back(static_cast<std::int16_t>(pairs[2 * p].toInt()));
        const QVariant& value = pairs[2 * p + 1];
        // The any-cell marker has its meaning in modes 3 and 4 only.
        anyNonEmpty.push_back(outside && value.typeId() == QMetaType::Nullptr);
        values.append(value.toString().toUpper());
    }
    const auto matches = [outside](const QString& cell, const QString& value) {
        return outside ? AllDEF::StoredPatternCompare(cell, value) : AllDEF::WildCardCompare(cell, value);
    };
    // The first pattern match, kept while later rows are searched for an exact one: with a pattern
    // match in row 4 and an exact one in row 9 the answer is 9, without row 9 it is 4.
    int candidate = 0;
    for (int row = start; row <= table.rowCount(); ++row) {
        bool pass = true;
        bool exact = true;
        for (qsizetype p = 0; p < pairCount && pass; ++p) {
            const QString cell = table.cell(row, columns[p]).toUpper();
            if (anyNonEmpty[p]) {
                pass = !cell.isEmpty();
            } else if (mode == 0) {
                pass = cell == values[p];
            } else if (!exactFirst) {
                pass = matches(cell, values[p]);
            } else if (cell != values[p]) {
                // Exact first: once a wildcard match is known, only exact rows count.
                exact = false;
                pass = candidate == 0 && matches(cell, values[p]);
            }
        }
        if (!pass) continue;
        // A pair that accepts any non-empty cell leaves exact standing, so such a row can still
        // count as exact.
        if (!exactFirst || exact) return row;
        if (candidate == 0) candidate = row;
    }
    return candidate;
}

int BinaryFindRow(Table& table, int column, const QString& key, int sortFirst) {
    if (table.rowCount() < 1) return 0;
    // This changes the table's own sort key and order, not just the row order.
    if (sortFirst == -1) SortTable(-1, table, column, 0);
    return bisect(table, column, [&key](const QString& cell) {
        return Table::compareText(cell, key);
    });
}

int BinaryFindRow(Table& table, int column, double key, int sortFirst) {
    if (table.rowCount() < 1) return 0;
    if (sortFirst == -1) SortTable(-1, table, column, 0);
    return bisect(table, column, [key](const QString& cell) {
        const double diff = leadingNumber(cell) - key;
        // Both ends count: key 10 accepts cells from 9.5 to 10.5. A cell without a number reads as
        // 0 and so matches key 0.
        return std::fabs(diff) <= 0.5 ? 0 : (diff > 0 ? 1 : -1);
    });
}

double CellNumber(QStringView text) { return leadingNumber(text); }

}  // namespace LVBaseModule

namespace LVModule {

int RowContainFind(const Table& table, int column, const QString& value) {
    for (int row = 1; row <= table.rowCount(); ++row)
        if (AllDEF::TextContainChk(table.cell(row, column), value)) return row;
    return 0;
}

// The comparison heeds case. If otherTable has no columns, nothing can differ and row 1 is the
// answer, provided the table has rows.
int SameRowFind(const Table& table, const Table& otherTable, int otherRow) {
    const int n = otherTable.columnCount();
    for (int row = 1; row <= table.rowCount(); ++row) {
        bool same = true;
        for (int c = 0; c < n && same; ++c) same = table.cell(row, c) == otherTable.cell(otherRow, c);
        if (same) return row;
    }
    return 0;
}

}  // namespace LVModule
