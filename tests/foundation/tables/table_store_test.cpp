/*
 * Exercises the free functions that work on a Table: cell access, sorting, column layout,
 * selection and the row searches. Each test builds its own table, mostly through fill, calls one
 * or two functions and reads the result back from the table or from the returned row. Rows and
 * headers count from 1 but cell columns from 0, so cell column 1 has its width under header 2. The
 * searches return 0 for no match, which can't be mistaken for a row.
 */
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_store.h"

#include <gtest/gtest.h>

using namespace LVBaseModule;

namespace {

// A table with the given number of columns and one row per item text.
void fill(Table& t, int columns, const QStringList& items) {
    // A fixed measure of 10 per character makes the fitted widths independent of installed fonts:
    // "abc" measures 30 and a text of 400 characters 4000.
    t.setTextMeasure([](const QString& s) { return s.size() * 10.0; });
    for (int c = 0; c < columns; ++c) t.addColumn(QStringLiteral("c%1").arg(c));
    for (const QString& s : items) t.addRow(s);
}

QStringList column(const Table& t, int c) {
    QStringList out;
    for (int r = 1; r <= t.rowCount(); ++r) out << t.cell(r, c);
    return out;
}

TEST(TableCells, OutOfRangeReadsEmptyAndWritesNothing) {
    Table t;
    fill(t, 3, {QStringLiteral("a")});
    SetCell(t, 1, 2, QStringLiteral("x"));
    // One bad index per pair: the row before the first, the row after the last, a negative column,
    // and column 3 where 0 to 2 exist.
    const struct { int row, column; } bad[] = {{0, 0}, {2, 0}, {1, -1}, {1, 3}};
    for (auto b : bad) {
        SetCell(t, b.row, b.column, QStringLiteral("zz"));
        EXPECT_EQ(GetCell(t, b.row, b.column), QString()) << b.row << "," << b.column;
    }
    // The rejected writes must neither spill into the existing cells nor add a row.
    EXPECT_EQ(GetCell(t, 1, 0), QStringLiteral("a"));
    EXPECT_EQ(GetCell(t, 1, 1), QString());
    EXPECT_EQ(GetCell(t, 1, 2), QStringLiteral("x"));
    EXPECT_EQ(t.rowCount(), 1);
}

TEST(TableSort, KeyBeyondColumnsFallsBackToCellZeroDescending) {
    Table t;
    fill(t, 2, {QStringLiteral("b"), QStringLiteral("C"), QStringLiteral("a")});
    SortTable(-1, t, 5, 0);  // nothing sorted: column beyond the count
    EXPECT_EQ(column(t, 0), (QStringList{"b", "C", "a"}));
    // The arguments ask for key 1 and order 0, yet the table ends up with key 0 and order 1, which
    // is descending.
    SortTable(0, t, 1, 0);
    EXPECT_EQ(t.sortKey(), 0);
    EXPECT_EQ(t.sortOrder(), 1);
    EXPECT_EQ(column(t, 0), (QStringList{"C", "b", "a"}));  // case ignored
}

TEST(TableSort, HeaderClicksFlipTheOrderAndClampTheWidth) {
    Table t;
    fill(t, 2, {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")});
    // This cell belongs to the row "b" and moves with it when the rows are sorted, so the later
    // fit of column 1 still meets it.
    t.setCell(1, 1, QString(400, QLatin1Char('w')));
    // The first click already sorts descending, because the order is flipped before it is used.
    // The order belongs to the table rather than to a column, so the three clicks give 1, 0, 1
    // although the last is on another column.
    SortAndFitColumn(0, t);
    EXPECT_EQ(column(t, 0), (QStringList{"c", "b", "a"}));
    EXPECT_EQ(t.columnWidth(1), 250);  // short texts: raised to the floor
    SortAndFitColumn(0, t);
    EXPECT_EQ(column(t, 0), (QStringList{"a", "b", "c"}));
    SortAndFitColumn(1, t);  // another column: the order flips again
    EXPECT_EQ(t.sortOrder(), 1);
    EXPECT_EQ(t.columnWidth(2), 3000);  // the long cell: cut to the ceiling
}

TEST(TableSort, RowsChangedAfterASortAreSortedAgain) {
    Table t;
    fill(t, 1, {QStringLiteral("b"), QStringLiteral("a")});
    SortTable(-1, t, 0, 0);
    // A sort may skip work on rows it knows to be in order, but both addRow and setCell must end
    // that knowledge. Here "0" has to move to the front, and then the first row, changed to "z",
    // has to move to the end.
    t.addRow(QStringLiteral("0"));
    SortTable(-1, t, 0, 0);
    EXPECT_EQ(column(t, 0), (QStringList{"0", "a", "b"}));
    t.setCell(1, 0, QStringLiteral("z"));
    SortTable(-1, t, 0, 0);
    EXPECT_EQ(column(t, 0), (QStringList{"a", "b", "z"}));
}

// Rows of equal keys (letter case ignored) keep their order, whether the
// whole table is sorted or only rows added after a sorted part are merged in.
TEST(TableSort, EqualKeysKeepTheirOrderWhetherSortedWholeOrOnlyTheAddedRows) {
    // Descending is not ascending read backwards. For "b 1", "a 2", "B 3", "a 4" with order 1 the
    // tags are 1, 3, 2, 4, whereas reversing the ascending result would give 3, 1, 4, 2. In the
    // merge cases an added row goes behind the equal rows already there: "a 5" follows "a 1".
    const struct {
        QStringList sorted, added;  // "key tag"
        int order;
        QStringList expected;       // tags
    } cases[] = {
        {{}, {"b 1", "a 2", "B 3", "a 4"}, 0, {"2", "4", "1", "3"}},
        {{}, {"b 1", "a 2", "B 3", "a 4"}, 1, {"1", "3", "2", "4"}},
        {{"a 1", "b 2", "c 3"}, {"B 4", "a 5"}, 0, {"1", "5", "2", "4", "3"}},
        {{"c 1", "b 2", "a 3"}, {"B 4", "c 5"}, 1, {"1", "5", "2", "4", "3"}},
        {{"a 1", "b 2"}, {"c 3"}, 0, {"1", "2", "3"}},
    };
    for (const auto& c : cases) {
        Table t;
        fill(t, 2, {});
        const auto add = [&t](const QStringList& rows) {
            for (const QString& row : rows) {
                const int r = t.addRow(row.section(u' ', 0, 0));
                t.setCell(r, 1, row.section(u' ', 1, 1));
            }
        };
        add(c.sorted);
        // Sorting before the second batch is added creates the sorted part that the later rows are
        // merged into. In the first two cases the table is still empty here, so the second call
        // sorts everything.
        SortTable(-1, t, 0, c.order);
        add(c.added);
        SortTable(-1, t, 0, c.order);
        EXPECT_EQ(column(t, 1), c.expected) << c.added.join(u',').toStdString() << " order " << c.order;
    }
}

TEST(TableColumns, VisibilityPadsHidesAndKeepsOrder) {
    Table t;
    AllDEF::SetTableColumns(3, t);
    QString visibility = QStringLiteral("1111");
    ColumnViewSet(visibility, QString(), t, 0);
    // The visibility text is passed by reference and comes back padded with 0 to one digit per
    // column, so columns it did not mention are hidden, with width 0. An empty order text leaves
    // the positions alone.
    EXPECT_EQ(visibility.size(), 25);
    EXPECT_EQ(visibility, QStringLiteral("1111") + QString(21, QLatin1Char('0')));
    for (int h = 1; h <= 25; ++h) {
        EXPECT_EQ(t.columnWidth(h) > 0, h <= 4) << h;
        EXPECT_EQ(t.columnPosition(h), h);
    }
}

TEST(TableColumns, OrderTextPlacesShownColumnsAndSendsHiddenOnesLast) {
    Table t;
    fill(t, 4, {});
    // The order text holds two digits per column, in header order: 04, 01, 02, 03. Column 2 is
    // hidden, so its 01 is replaced by 04, the number of columns. Column 1 keeps its own 04, so
    // two columns may report the same position.
    QString visibility = QStringLiteral("1011");
    ColumnViewSet(visibility, QStringLiteral("04010203"), t, 0);
    // Shown columns take their pairs; the hidden column 2 takes the last place.
    EXPECT_EQ(ColumnOrderText(t), QStringLiteral("04040203"));
    // A text shorter than the columns leaves the later ones where they are.
    Table u;
    fill(u, 3, {});
    QString all = QStringLiteral("111");
    // Only 03 is a whole pair. The single 0 after it is ignored, and columns 2 and 3 keep
    // positions 2 and 3.
    ColumnViewSet(all, QStringLiteral("030"), u, 0);
    EXPECT_EQ(ColumnOrderText(u), QStringLiteral("030203"));
    EXPECT_EQ(t.columnWidth(2), 0);
    Table none;
    EXPECT_EQ(ColumnOrderText(none), QString());
}

TEST(TableColumns, AVisibilityDigitAboveOneSortsByThatColumn) {
    Table t;
    fill(t, 4, {QStringLiteral("1"), QStringLiteral("2")});
    t.setCell(1, 1, QStringLiteral("b"));
    t.setCell(2, 1, QStringLiteral("a"));
    // The 2 stands at the second digit, which gives sort key 1 because keys count from 0.
    QString visibility = QStringLiteral("0200");
    ColumnViewSet(visibility, QString(), t, -1);
    EXPECT_EQ(t.sortKey(), 1);
    EXPECT_EQ(column(t, 1), (QStringList{"a", "b"}));
}

TEST(TableColumns, FitAllSizesShownColumnsOnlyAndShowsTheTable) {
    Table t;
    fill(t, 3, {QStringLiteral("abc")});
    // Width 0 is what marks a column as hidden, so fitting must leave it at 0 instead of raising
    // it to the floor of 250.
    t.setColumnWidth(2, 0);
    t.setViewMode(1);
    ColumnWidthFitAll(t, -1);
    EXPECT_EQ(t.columnWidth(1), 250);
    EXPECT_EQ(t.columnWidth(2), 0);
    EXPECT_EQ(t.viewMode(), 1);
    EXPECT_TRUE(t.isVisible());
    EXPECT_TRUE(t.hasFocusRequest());
}

// -1 shows the table and asks for the focus, which a view takes once; any
// other value but 0 only shows it.
TEST(TableColumns, FitAllAsksForTheFocusOnlyWhenToldTo) {
    for (int visible : {kHidden, kShown, kShownWithFocus}) {
        Table t;
        fill(t, 1, {QStringLiteral("abc")});
        ColumnWidthFitAll(t, visible);
        EXPECT_EQ(t.isVisible(), visible != 0) << visible;
        // takeFocusRequest clears the request as it reads it, so the second call below returns
        // false even for -1. hasFocusRequest, used in the test above, only looks.
        EXPECT_EQ(t.takeFocusRequest(), visible == -1) << visible;
        EXPECT_FALSE(t.takeFocusRequest()) << visible;
    }
}

TEST(TableSelect, SelectsOnlyRowsThatExist) {
    Table t;
    fill(t, 1, {QStringLiteral("a"), QStringLiteral("b")});
    // Row 3 of a two-row table must change nothing, not even the multi-select setting that the
    // valid call switches on.
    SelectRow(t, 3, -1);
    EXPECT_FALSE(t.multiSelect());
    SelectRow(t, 2, -1);
    EXPECT_TRUE(t.multiSelect());
    EXPECT_TRUE(t.isSelected(2));
    EXPECT_EQ(t.scrolledTo(), 2);
}

struct FindCase {
    const char* name;
    QStringList cells;
    QString value;
    int startRow;
    int expected;
};

class TableFindRow : public ::testing::TestWithParam<FindCase> {};

TEST_P(TableFindRow, FindsTheFirstMatchAfterTheStartRow) {
    const FindCase& c = GetParam();
    Table t;
    fill(t, 1, c.cells);
    EXPECT_EQ(FindRow(t, 0, c.value, c.startRow), c.expected) << c.name;
}

// Wildcards count on both sides: the value "A*" finds the cell "abc", and the cell "A?C" is found
// by the value "abc". The search begins at startRow + 1, so 0 covers the whole table.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableFindRow,
    ::testing::Values(
        FindCase{"empty value finds the empty cell", {"x", "", "y"}, "", 0, 2},
        FindCase{"value pattern, case ignored", {"zz", "abc"}, "A*", 0, 2},
        FindCase{"cell pattern", {"A?C"}, "abc", 0, 1},
        FindCase{"start row skipped", {"a", "a"}, "a", 1, 2},
        FindCase{"nothing", {"a"}, "b", 0, 0},
        FindCase{"malformed pattern is no match", {"[ab"}, "x", 0, 0}));

TEST(TableFindRowMulti, ExactFirstModePrefersAnExactRow) {
    Table t;
    fill(t, 1, {QStringLiteral("ab"), QStringLiteral("abc"), QStringLiteral("a*c")});
    // "a*c" as a pattern also fits "abc" in row 2, but mode 2 looks for an identical cell first
    // and returns row 3. "A?C" has no identical cell, so the pattern match in row 2 is taken.
    EXPECT_EQ(FindRowMulti(t, 2, {0, QStringLiteral("a*c")}), 3);
    EXPECT_EQ(FindRowMulti(t, 2, {0, QStringLiteral("A?C")}), 2);
    EXPECT_EQ(FindRowMulti(t, 0, {0, QStringLiteral("ABC")}), 2);
    EXPECT_EQ(FindRowMulti(t, 1, {0, QStringLiteral("a*")}), 1);
    // A lone element leaves no pair of column and value to search for.
    EXPECT_EQ(FindRowMulti(t, 1, {0}), 0);
}

TEST(TableFindRowMulti, OddListEndsWithTheStartRow) {
    Table t;
    fill(t, 4, {});
    for (int i = 0; i < 6; ++i) t.addRow(QStringLiteral("r"));
    t.setCell(2, 3, QStringLiteral("x"));
    t.setCell(5, 3, QStringLiteral("x"));
    // The start row itself is examined here, unlike in FindRow, so starting at 5 finds row 5.
    EXPECT_EQ(FindRowMulti(t, 0, {3, QStringLiteral("x"), 5}), 5);
    EXPECT_EQ(FindRowMulti(t, 0, {3, QStringLiteral("x"), 0}), 2);
    // With an even count the 0 is a column again, not a start row. Both pairs must hold in the
    // same row: row 1 fits "R" alone and is passed over.
    EXPECT_EQ(FindRowMulti(t, 0, {3, QStringLiteral("x"), 0, QStringLiteral("R")}), 2);
}

TEST(TableBinaryFind, FindsInSortedTables) {
    Table t;
    fill(t, 2, {});
    EXPECT_EQ(BinaryFindRow(t, 0, QStringLiteral("a"), 0), 0);
    t.addRow(QStringLiteral("only"));
    EXPECT_EQ(BinaryFindRow(t, 0, QStringLiteral("ONLY"), 0), 1);
    EXPECT_EQ(BinaryFindRow(t, 0, QStringLiteral("other"), 0), 0);
    const QStringList keys = {"k07", "k03", "k11", "k01", "k05", "k09", "k02"};
    // These keys go in unsorted, so the searches below pass -1 where the earlier ones, on tables
    // trivially in order, passed 0.
    for (const QString& k : keys) t.addRow(k);
    for (const QString& k : keys) {
        const int row = BinaryFindRow(t, 0, k, -1);
        // Stops the test before row 0 is used to read a cell. The cell is read after the search
        // because rows may have moved during it.
        ASSERT_GT(row, 0) << k.toStdString();
        EXPECT_EQ(t.cell(row, 0), k);
    }
    EXPECT_EQ(BinaryFindRow(t, 0, QStringLiteral("k04"), -1), 0);
    EXPECT_EQ(BinaryFindRow(t, 0, QStringLiteral("k99"), -1), 0);
}

TEST(TableBinaryFind, NumericKeyComparesTheLeadingNumber) {
    Table t;
    fill(t, 2, {});
    for (const char* id : {"0001", "0002", "0010", "0042"}) t.addRow(QString::fromLatin1(id));
    // A key given as a number is compared by value: 10.0 finds "0010" despite the zeros, and 42.4
    // still finds "0042".
    EXPECT_EQ(BinaryFindRow(t, 0, 10.0, 0), 3);
    EXPECT_EQ(BinaryFindRow(t, 0, 42.4, 0), 4);
    EXPECT_EQ(BinaryFindRow(t, 0, 5.0, 0), 0);
}

TEST(TableContainAndSameRow, FindTheirRows) {
    Table t;
    fill(t, 2, {QStringLiteral("x"), QStringLiteral("Hello World"), QString()});
    EXPECT_EQ(LVModule::RowContainFind(t, 0, QStringLiteral("WORLD")), 2);
    // Containment works both ways: the cell may hold the text, or the text may hold the cell.
    EXPECT_EQ(LVModule::RowContainFind(t, 0, QStringLiteral("say hello world!")), 2);
    // An empty text finds the empty cell in row 3, not row 1, although every string contains the
    // empty one. In the same way the empty cells of column 1 do not count as part of "q" below.
    EXPECT_EQ(LVModule::RowContainFind(t, 0, QString()), 3);
    EXPECT_EQ(LVModule::RowContainFind(t, 1, QStringLiteral("q")), 0);

    Table other;
    fill(other, 2, {QStringLiteral("Hello World")});
    // The row number refers to the second table and the result to the first. Every cell must
    // agree, so one changed cell in column 1 is enough to lose the match.
    EXPECT_EQ(LVModule::SameRowFind(t, other, 1), 2);
    other.setCell(1, 1, QStringLiteral("differs"));
    EXPECT_EQ(LVModule::SameRowFind(t, other, 1), 0);
}

}  // namespace
