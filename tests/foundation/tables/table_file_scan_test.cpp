// The scan of a table file's bytes must say what a load of the same file
// makes: the same rows, the same broken lines and the same ids, for whole
// files and for every kind of damage a load meets.
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_file_scan.h"
#include "foundation/tables/table_kind.h"
#include "platform/cp932.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Cells are written as they are, without the replacement of quotes that a save does, so that a
// case can hold any damage it wants.
QByteArray Line(const QStringList& cells) {
    QStringList quoted;
    for (const QString& c : cells) quoted << u'"' + c + u'"';
    return Cp932::encode(quoted.join(u',') + QStringLiteral("\r\n"));
}

// Fills only the title, the size and the id. The other cells are empty but present, so the line
// has the full number of columns.
QByteArray MailLine(const QString& id, const QString& title = QStringLiteral("件名")) {
    QStringList cells(MailRow::kColumns);
    cells[MailRow::kTitle] = title;
    cells[MailRow::kSize] = QStringLiteral("10");
    cells[MailRow::kMessageId] = id;
    return Line(cells);
}

TEST(TableFileScan, SaysWhatALoadMakes) {
    const QByteArray whole = MailLine(QStringLiteral("a1")) + MailLine(QStringLiteral("b2"));
    QByteArray cut = MailLine(QStringLiteral("c3"));
    // Takes the line end and the 18 bytes before it. The case below adds a CR LF again, which
    // keeps the damage within this one line.
    cut.chop(20);
    QByteArray joined = MailLine(QStringLiteral("d4"));
    // Only the CR LF goes, so the next row continues on the same line.
    joined.chop(2);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"whole rows", whole},
        {"empty lines and a last line without its end", "\r\n" + whole + "\r\n\r\n" + MailLine("e5").chopped(2)},
        {"a line cut short", whole + cut + "\r\n" + MailLine(QStringLiteral("f6"))},
        {"two lines run together", joined + MailLine(QStringLiteral("g7"))},
        {"fewer fields", Line({QStringLiteral("x"), QStringLiteral("y")}) + whole},
        {"a lone LF and CR inside cells", MailLine(QStringLiteral("h8"), QStringLiteral("一\n二\r三"))},
        {"a CR LF inside a field", "\"half\r\n" + whole},
        {"an apostrophe read back as a quote", MailLine(QStringLiteral("i'9"))},
        {"CP932 text whose second bytes look like ASCII", MailLine(QStringLiteral("j0"), QStringLiteral("表示ソ能"))},
        {"a stray lead byte before a quote", QByteArray("\"\x81") + whole},
        {"empty", QByteArray()},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a file name of its own, so a count kept for one file cannot answer for
        // the next.
        const QString path = dir.filePath(QStringLiteral("Mail%1.inf").arg(++n));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        // Closing writes out what QFile still buffers. Without it the load and the scan could find
        // a shorter file.
        file.close();
        Table loaded;
        AllDEF::SetTableColumns(TableKinds::kMail, loaded);
        // The load is the measure here: the rows and ids that the scan must report are taken from
        // the table it fills.
        LVBaseModule::LoadTableFile(loaded, path, 100, 0);
        const TableFile::FileScan scan = TableFile::ScanFile(path, loaded.columnCount(), MailRow::kMessageId);
        ASSERT_TRUE(scan.read);
        EXPECT_EQ(scan.rows, loaded.rowCount());
        EXPECT_EQ(scan.broken, TableFile::BrokenLinesAtLoad(path));
        EXPECT_EQ(TableFile::RowCountOfFile(path, loaded.columnCount()), loaded.rowCount());
        QStringList ids;
        for (int r = 1; r <= loaded.rowCount(); ++r) ids << loaded.cell(r, MailRow::kMessageId);
        // The ids are compared as a load reads them, so i'9 must come out with a quote in place of
        // the apostrophe, and the line of two fields must add an empty id.
        EXPECT_EQ(scan.cells, ids);
    }
}

// A kept count follows the file: an append and a save by rename show at once.
TEST(TableFileScan, AKeptCountFollowsTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Mail.inf"));
    Table rows;
    AllDEF::SetTableColumns(TableKinds::kMail, rows);
    // Asking before the file exists also means that a count of 0 kept from here would be noticed
    // after the save.
    EXPECT_EQ(TableFile::RowCountOfFile(path, rows.columnCount()), 0) << "a missing file holds no rows";
    for (int n = 1; n <= 3; ++n) rows.setCell(rows.addRow(QStringLiteral("t")), MailRow::kMessageId, QString::number(n));
    ASSERT_TRUE(LVBaseModule::SaveTableFile(rows, path, 1, -1));
    EXPECT_EQ(TableFile::RowCountOfFile(path, rows.columnCount()), 3);
    ASSERT_TRUE(LVModule::AppendTableRows(rows, 2, 3, path, 1));
    // Rows 2 to 3 are appended with both ends included, so 3 rows become 5.
    EXPECT_EQ(TableFile::RowCountOfFile(path, rows.columnCount()), 5);
    rows.removeRow(1);
    ASSERT_TRUE(LVBaseModule::SaveTableFile(rows, path, 1, -1));
    // The save writes the table as it is now, so the count is the two rows left in memory and not
    // 5 less 1.
    EXPECT_EQ(TableFile::RowCountOfFile(path, rows.columnCount()), 2);
}

}  // namespace
