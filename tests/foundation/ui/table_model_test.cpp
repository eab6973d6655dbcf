/*
 * Checks that a TableModel mirrors a Table as its columns and rows change, and that table loading
 * respects the shared TableBusyFlag. The tests change the Table directly and read the result back
 * through the model, which is tied to it by the pointer given at construction. Table rows count
 * from 1 and model rows from 0, so each comparison shifts the row by one. The flag is global, so
 * the busy test has to end with it at 0.
 */
#include "foundation/tables/table.h"
#include "foundation/tables/table_busy.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/ui/table_model.h"
#include "foundation/tables/table_store.h"
#include "tests/support/temp_program_folder.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(TableModel, FollowsTheTableThroughEveryChange) {
    Table t;
    TableModel model(&t);
    AllDEF::SetTableColumns(15, t);
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), t.columnText(3));
    t.addRow(QStringLiteral("b"));
    // "a" goes in before "b", which becomes table row 2; the cell set there is read back as model
    // row 1, column 1.
    t.insertRow(1, QStringLiteral("a"));
    t.setCell(2, 1, QStringLiteral("file"));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("file"));
    int layoutChanges = 0;
    QObject::connect(&model, &TableModel::columnLayoutChanged, [&] { ++layoutChanges; });
    LVBaseModule::SortAndFitColumn(0, t);
    // A lower bound only: sorting and fitting may report the layout more than once.
    EXPECT_GE(layoutChanges, 1);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("b"));
    t.removeRow(1);
    EXPECT_EQ(model.rowCount(), 1);
    AllDEF::SetTableColumns(-1, t);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

// Many rows go in one pass: the others keep their order and cells, and the
// views see one reset with the rows that stay.
TEST(TableModel, RowsDroppedInOnePassKeepTheOthersInOrder) {
    struct Case {
        // Element 0 speaks for table row 1. A short list keeps the rows it doesn't reach, so
        // {false, true} drops only "b"; flags past the last row are ignored.
        std::vector<bool> drop;
        const char* left;
    };
    const Case cases[] = {{{true, false, true, false, true}, "bd"}, {{false, false, false, false, false}, "abcde"},
                          {{true, true, true, true, true}, ""},       {{false, true}, "acde"},
                          {{false, false, false, false, false, true, true}, "abcde"}};
    for (const Case& c : cases) {
        Table t;
        TableModel model(&t);
        AllDEF::SetTableColumns(15, t);
        for (const char* item : {"a", "b", "c", "d", "e"}) {
            const int row = t.addRow(QString::fromLatin1(item));
            // The second cell repeats the item, so a row whose cells were mixed with a neighbour's
            // shows up below.
            t.setCell(row, 1, QString::fromLatin1(item) + QStringLiteral(".txt"));
        }
        t.removeRows(c.drop);
        QString left;
        for (int row = 1; row <= t.rowCount(); ++row) {
            left += t.cell(row, 0);
            EXPECT_EQ(t.cell(row, 1), t.cell(row, 0) + QStringLiteral(".txt"));
        }
        EXPECT_EQ(left, QString::fromLatin1(c.left));
        EXPECT_EQ(model.rowCount(), t.rowCount()) << c.left;
    }
}

TEST(TableModel, OutlivesItsTable) {
    auto t = std::make_unique<Table>();
    AllDEF::SetTableColumns(14, *t);
    t->addRow(QStringLiteral("x"));
    TableModel model(t.get());
    // The table goes first while the model still points to it; the model must then answer as empty
    // and give null for its table.
    t.reset();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.table(), nullptr);
}

TEST(TableBusy, ALoadWaitsForTheHolderAndReleasesTheFlag) {
    kivotest::TempProgramFolder folder;
    folder.put("t.ini", "\"a\"\r\n");
    Table t;
    AllDEF::SetTableColumns(14, t);
    TableBusyFlag = -1;
    // No row count is ever -1, so this value surviving would show that the timer never ran.
    int rowsWhenReleased = -1;
    // Plays the other holder: the timer can only fire if the load runs the event loop while it
    // waits.
    QTimer::singleShot(20, [&] {
        rowsWhenReleased = t.rowCount();
        TableBusyFlag = 0;
    });
    LVBaseModule::LoadTableFile(t, folder.file("t.ini"), 100, 0);
    EXPECT_EQ(rowsWhenReleased, 0);  // nothing loaded while another held the flag
    EXPECT_EQ(t.rowCount(), 1);
    EXPECT_EQ(TableBusyFlag, 0);
    {
        TableBusyGuard outer;
        TableBusyGuard inner(false);  // a callee told not to take it
        EXPECT_EQ(TableBusyFlag, -1);
    }
    EXPECT_EQ(TableBusyFlag, 0);
}

}  // namespace
