/*
 * Checks table files from both ends: bytes read into rows, rows saved or appended as bytes, then
 * the saving of changed shared tables and the copying of rows. Most tests send a table through a
 * file in a temporary folder and compare exact bytes or a second, freshly loaded table. Loads,
 * saves and copies share the global TableBusyFlag, -1 while taken and 0 when free. SaveDirtyTables
 * works on registered tables marked in TableChangedFlags. Tests that set these globals put them
 * back, because later tests run in the same process.
 */
#include "foundation/files/file_notice_hook.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_busy.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_texts.h"
#include "platform/cp932.h"
#include "platform/data_protection.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// "日本" in CP932.
const QByteArray kNihonBytes("\x93\xfa\x96\x7b", 4);
const QString kNihon = QStringLiteral("日本");

void addColumns(Table& t, int n) {
    for (int c = 0; c < n; ++c) t.addColumn(QStringLiteral("c%1").arg(c));
}

// The first cell goes in with the new row and the others are set after it. A list shorter than the
// table leaves the remaining cells empty, and value(0) gives an empty text even for an empty list.
void addRow(Table& t, const QStringList& cells) {
    const int r = t.addRow(cells.value(0));
    for (int c = 1; c < cells.size(); ++c) t.setCell(r, c, cells[c]);
}

// Table rows count from 1, but the list returned counts from 0.
QList<QStringList> rowsOf(const Table& t) {
    QList<QStringList> out;
    for (int r = 1; r <= t.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < t.columnCount(); ++c) row << t.cell(r, c);
        out << row;
    }
    return out;
}

// ---- loading: file bytes in, rows out

struct LoadCase {
    const char* name;
    QByteArray file;
    int columns;
    QList<QStringList> rows;
};

class TableFileLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(TableFileLoad, ReadsLeniently) {
    const LoadCase& c = GetParam();
    kivotest::TempProgramFolder folder;
    folder.put("t.ini", c.file);
    Table t;
    addColumns(t, c.columns);
    LVBaseModule::LoadTableFile(t, folder.file("t.ini"), 100, 0);
    EXPECT_EQ(rowsOf(t), c.rows) << c.name;
    // Every way through the load must release the flag, also for empty and broken files.
    EXPECT_EQ(TableBusyFlag, 0);
}

// A row is made as soon as one quoted field is complete. So "a","b","c without its last quote
// gives a, b and an empty cell, the text of the open field being lost, while "abc without its end
// gives no row. Only CR LF ends a line, and a lone CR or LF belongs to the cell.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableFileLoad,
    ::testing::Values(
        LoadCase{"plain rows", "\"a\",\"b\"\r\n\"c\",\"\"\r\n", 2, {{"a", "b"}, {"c", ""}}},
        LoadCase{"CP932 decoded", "\"" + kNihonBytes + "\",\"x\"\r\n", 2, {{kNihon, "x"}}},
        LoadCase{"apostrophe reads as quote", "\"it's\",\"\"\r\n", 2, {{"it\"s", ""}}},
        LoadCase{"fewer fields leave cells empty", "\"a\",\"b\"\r\n", 4, {{"a", "b", "", ""}}},
        LoadCase{"extra fields are dropped", "\"1\",\"2\",\"3\",\"4\",\"5\",\"6\"\r\n", 4, {{"1", "2", "3", "4"}}},
        LoadCase{"line without quotes adds no row", "abc\r\n\r\n\"a\",\"b\"\r\n", 2, {{"a", "b"}}},
        LoadCase{"unclosed last field", "\"a\",\"b\",\"c\r\n", 3, {{"a", "b", ""}}},
        LoadCase{"unclosed first field adds no row", "\"abc\r\n", 2, {}},
        LoadCase{"text between fields skipped", "x\"a\" ; junk \"b\"y\r\n", 2, {{"a", "b"}}},
        LoadCase{"lone CR and LF stay in the cell", "\"a\rb\",\"c\nd\"\r\n", 2, {{"a\rb", "c\nd"}}},
        LoadCase{"last line without CR LF", "\"a\",\"b\"", 2, {{"a", "b"}}},
        LoadCase{"empty file", "", 2, {}},
        LoadCase{"no columns, no rows", "\"a\"\r\n", 0, {}}));

TEST(TableFileLoad, MissingFileAddsNothingAndLeavesTheBusyFlag) {
    kivotest::TempProgramFolder folder;
    Table t;
    addColumns(t, 2);
    TableBusyFlag = -1;  // a missing file must not wait for the flag
    LVBaseModule::LoadTableFile(t, folder.file("none.ini"), 100, 0);
    // The flag is still -1, so the load neither waited for it, which would never have ended here,
    // nor released what it had not taken.
    EXPECT_EQ(TableBusyFlag, -1);
    TableBusyFlag = 0;
    EXPECT_EQ(t.rowCount(), 0);
}

TEST(TableFileLoad, LoadingTwiceDoublesTheRows) {
    kivotest::TempProgramFolder folder;
    folder.put("t.ini", "\"a\",\"b\"\r\n");
    Table t;
    addColumns(t, 2);
    LVBaseModule::LoadTableFile(t, folder.file("t.ini"), 100, 0);
    LVBaseModule::LoadTableFile(t, folder.file("t.ini"), 100, 0);
    // A load adds to the rows already there, so a caller that wants only the file's rows must
    // start with an empty table.
    EXPECT_EQ(t.rowCount(), 2);
}

TEST(TableFileLoad, SizeCellIsReformattedOnlyWhenAsked) {
    kivotest::TempProgramFolder folder;
    QByteArray line;
    // Builds 25 cells with the size in cell 6. The comma after the last cell is chopped off before
    // the line end is added.
    for (int c = 0; c < 25; ++c) line += c == 6 ? "\"1234\"," : "\"\",";
    line.chop(1);
    line += "\r\n";
    folder.put("m.inf", line);
    Table t;
    AllDEF::SetTableColumns(3, t);
    // The last argument decides: -1 formats the size cell and 0 leaves it as it stands in the
    // file. Both loads go into one table, so row 1 shows the first and row 2 the second.
    LVBaseModule::LoadTableFile(t, folder.file("m.inf"), 1, -1);
    LVBaseModule::LoadTableFile(t, folder.file("m.inf"), 1, 0);
    EXPECT_EQ(t.cell(1, 6), QStringLiteral("        1,234"));
    EXPECT_EQ(t.cell(2, 6), QStringLiteral("1234"));
    // A size saved in its formatted form reads back the same.
    ASSERT_TRUE(LVBaseModule::SaveTableFile(t, folder.file("m.inf"), 1, -1));
    Table again;
    AllDEF::SetTableColumns(3, again);
    LVBaseModule::LoadTableFile(again, folder.file("m.inf"), 1, -1);
    // The file now holds the formatted text, and formatting it again must not add more spaces or
    // commas.
    EXPECT_EQ(again.cell(1, 6), QStringLiteral("        1,234"));
}

// ---- saving: rows in, file bytes out

struct SaveCase {
    const char* name;
    int columns;
    QList<QStringList> rows;
    // With 0 a save leaves out the rows whose state cell is the deleted text, and with 1 it writes
    // them as well.
    int keepDeleted;
    QByteArray file;
};

class TableFileSave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(TableFileSave, WritesExactBytes) {
    const SaveCase& c = GetParam();
    kivotest::TempProgramFolder folder;
    Table t;
    addColumns(t, c.columns);
    for (const QStringList& r : c.rows) addRow(t, r);
    // The last argument is -1 in these saves, and the flag must be free again when the save
    // returns.
    ASSERT_TRUE(LVBaseModule::SaveTableFile(t, folder.file("t.ini"), c.keepDeleted, -1)) << c.name;
    EXPECT_EQ(folder.get("t.ini"), c.file) << c.name;
    EXPECT_EQ(TableBusyFlag, 0);
}

// A 15-column row whose cell 14 holds the state.
QStringList withState(const QString& item, const QString& state) {
    QStringList r(15);
    r[0] = item;
    r[14] = state;
    return r;
}
QByteArray stateLine(const QByteArray& item, const QByteArray& state) {
    // Cell 0 is the item, the loop adds the empty cells 1 to 13, and the state follows as cell 14,
    // which matches withState.
    QByteArray line = "\"" + item + "\"";
    for (int c = 1; c < 14; ++c) line += ",\"\"";
    return line + ",\"" + state + "\"\r\n";
}
const QString kDel = QString::fromUtf16(TableTexts::kDeletedState);
const QByteArray kDelBytes = Cp932::encode(kDel);

// A CR LF inside a cell would end the line at the next load, so it is written as LF, together with
// any CR before it: c CR CR LF d becomes c LF d. The purge asks for the exact deleted text, and
// one more letter or a leading space saves the row. A table of two columns has no cell 14, so
// nothing is purged from it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableFileSave,
    ::testing::Values(
        SaveCase{"every cell quoted, CR LF after each row", 3, {{"a", "", "c"}, {"d"}}, 1,
                 "\"a\",\"\",\"c\"\r\n\"d\",\"\",\"\"\r\n"},
        SaveCase{"CP932 encoded", 2, {{kNihon, "x"}}, 1, "\"" + kNihonBytes + "\",\"x\"\r\n"},
        SaveCase{"quote written as apostrophe", 1, {{"say \"hi\""}}, 1, "\"say 'hi'\"\r\n"},
        SaveCase{"CR LF in a cell becomes LF", 2, {{"a\r\nb", "c\r\r\nd"}}, 1, "\"a\nb\",\"c\nd\"\r\n"},
        SaveCase{"lone CR and LF kept", 1, {{"a\rb\nc"}}, 1, "\"a\rb\nc\"\r\n"},
        SaveCase{"empty table, empty file", 2, {}, 0, ""},
        SaveCase{"purge drops exact deleted rows only", 15,
                 {withState("1", kDel), withState("2", kDel + "x"), withState("3", " " + kDel),
                  withState("4", "")},
                 0, stateLine("2", kDelBytes + "x") + stateLine("3", " " + kDelBytes) + stateLine("4", "")},
        SaveCase{"keepDeleted keeps all", 15, {withState("1", kDel)}, 1, stateLine("1", kDelBytes)},
        SaveCase{"short tables never lose a row", 2, {{"a", kDel}}, 0, "\"a\",\"" + kDelBytes + "\"\r\n"}));

TEST(TableFileRoundTrip, QuotesComeBackApostrophesTurnIntoQuotes) {
    kivotest::TempProgramFolder folder;
    Table t;
    addColumns(t, 2);
    addRow(t, {"\"quoted\"", "it's"});
    addRow(t, {"a\r\nb", ""});
    ASSERT_TRUE(LVBaseModule::SaveTableFile(t, folder.file("t.ini"), 1, -1));
    Table back;
    addColumns(back, 2);
    LVBaseModule::LoadTableFile(back, folder.file("t.ini"), 100, 0);
    // Quotes and apostrophes are both apostrophes in the file, and a load turns them all into
    // quotes. Therefore a quote survives the trip and an apostrophe does not.
    EXPECT_EQ(rowsOf(back), (QList<QStringList>{{"\"quoted\"", "it\"s"}, {"a\nb", ""}}));
}

// A UIDL (0x21-0x7E) comes back exactly, apostrophes too, in the index of a
// mail box and in the spam table; the apostrophe rule stays for other cells
// and for what older files hold.
struct UidlCase {
    const char* name;
    QString uidl;
    QByteArray written;  // the UIDL cell between its quotes
};

class TableFileUidl : public ::testing::TestWithParam<UidlCase> {};

// Goes through the UIDL column of both tables, 24 for mail and 7 for spam. The row is saved once
// and appended once, so both ways of writing must use the same form.
TEST_P(TableFileUidl, ComesBackExactly) {
    const UidlCase& c = GetParam();
    for (const auto& [kind, column] : {std::pair{TableKinds::kMail, 24}, std::pair{TableKinds::kMeiwaku, 7}}) {
        SCOPED_TRACE(kind);
        kivotest::TempProgramFolder folder;
        Table t;
        AllDEF::SetTableColumns(kind, t);
        // Cell 0 holds an apostrophe to show that the old rule still applies beside the UIDL.
        const int row = t.addRow(QStringLiteral("it's"));
        t.setCell(row, column, c.uidl);
        ASSERT_TRUE(LVBaseModule::SaveTableFile(t, folder.file("t.inf"), 1, -1));
        ASSERT_TRUE(LVModule::AppendTableRow(t, row, folder.file("t.inf")));
        const QByteArray file = folder.get("t.inf");
        EXPECT_TRUE(file.contains(",\"" + c.written + "\"")) << file.toStdString();
        EXPECT_TRUE(file.startsWith("\"it's\",")) << file.toStdString();
        Table back;
        AllDEF::SetTableColumns(kind, back);
        LVBaseModule::LoadTableFile(back, folder.file("t.inf"), 100, 0);
        ASSERT_EQ(back.rowCount(), 2);
        for (int r = 1; r <= 2; ++r) {
            EXPECT_EQ(back.cell(r, column), c.uidl);
            EXPECT_EQ(back.cell(r, 0), QStringLiteral("it\"s"));
        }
    }
}

// A leading space marks the escaped form, and no UIDL can begin with one, since its characters
// start at 0x21. In this form % is written as %25 and an apostrophe as %27, while a quote is still
// an apostrophe. So %27'% is written as a space and %2527%27%25. A value with a quote but no
// apostrophe keeps the old form.
INSTANTIATE_TEST_SUITE_P(
    Uidls, TableFileUidl,
    ::testing::Values(UidlCase{"plain", "0000a1b2", "0000a1b2"},
                      UidlCase{"apostrophe", "it's-1", " it%27s-1"},
                      UidlCase{"percent_and_apostrophe", "%27'%", " %2527%27%25"},
                      UidlCase{"quote_alone_keeps_the_old_form", "a\"b", "a'b"},
                      UidlCase{"quote_and_apostrophe", "a\"b'c", " a'b%27c"},
                      UidlCase{"every_printable_character",
                               [] {
                                   QString all;
                                   for (char16_t ch = 0x21; ch <= 0x7E; ++ch) all += QChar(ch);
                                   return all;
                               }(),
                               [] {
                                   QByteArray all(" ");
                                   // Builds the expected cell one character at a time: three
                                   // characters are replaced and the others stand for themselves.
                                   for (char ch = 0x21; ch <= 0x7E; ++ch)
                                       all += ch == '%' ? QByteArray("%25")
                                              : ch == '\'' ? QByteArray("%27")
                                              : ch == '"'  ? QByteArray("'")
                                                           : QByteArray(1, ch);
                                   return all;
                               }()}),
    [](const auto& info) { return std::string(info.param.name); });

// Addresses and nicknames come back exactly after a restart, apostrophes too;
// the cells beside them keep the old rule.
TEST(TableFileExactCells, AddressesAndNicknamesComeBackExactly) {
    struct Case {
        const char* what;
        TableKind kind;
        int column;
        bool exact;
    } cases[] = {
        {"a user's address", TableKinds::kUser, 1, true},
        {"a user's nickname", TableKinds::kUser, 0, true},
        {"a family member's address", TableKinds::kUser, 3, true},
        {"a group's members", TableKinds::kUser, 14, true},
        {"an address-book address", TableKinds::kAddress, 1, true},
        {"an address-book nickname", TableKinds::kAddress, 0, true},
        {"an account's user name", TableKinds::kAcount, 0, true},
        {"an account's nickname", TableKinds::kAcount, 10, true},
        {"a mail's sender", TableKinds::kMail, 2, true},
        {"a mail's recipients", TableKinds::kMail, 3, true},
        {"a held mail's sender", TableKinds::kMeiwaku, 2, true},
        {"a mail's title keeps the old rule", TableKinds::kMail, 0, false},
        {"a postal address keeps the old rule", TableKinds::kAddress, 6, false},
    };
    // Holds quotes, an apostrophe in two places and a %27 that is real text. Decoding it once too
    // often, or without the mark, would turn that %27 into an apostrophe.
    const QString value = QStringLiteral("\"O'Hara\" <pat.o'hara@example.com>, 100%27");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kivotest::TempProgramFolder folder;
        Table t;
        AllDEF::SetTableColumns(c.kind, t);
        const int row = t.addRow(QString());
        t.setCell(row, c.column, value);
        ASSERT_TRUE(LVBaseModule::SaveTableFile(t, folder.file("t.ini"), 1, -1));
        ASSERT_TRUE(LVModule::AppendTableRow(t, row, folder.file("t.ini")));
        Table back;
        AllDEF::SetTableColumns(c.kind, back);
        LVBaseModule::LoadTableFile(back, folder.file("t.ini"), 100, 0);
        ASSERT_EQ(back.rowCount(), 2);
        // Row 1 comes from the save and row 2 from the append, and both must read back alike. In
        // the columns with the old rule the apostrophes come back as quotes, but %27 is left
        // alone.
        for (int r = 1; r <= 2; ++r)
            EXPECT_EQ(back.cell(r, c.column),
                      c.exact ? value : QStringLiteral("\"O\"Hara\" <pat.o\"hara@example.com>, 100%27"));
    }
}

TEST(TableFileUidl, OlderFilesReadAsBefore) {
    kivotest::TempProgramFolder folder;
    folder.put("t.inf", "\"a\",\"\",\"\",\"\",\"\",\"\",\"\",\"a'b\"\r\n"
                        "\"b\",\"\",\"\",\"\",\"\",\"\",\"\",\"x%27\"\r\n");
    Table t;
    AllDEF::SetTableColumns(TableKinds::kMeiwaku, t);
    LVBaseModule::LoadTableFile(t, folder.file("t.inf"), 100, 0);
    ASSERT_EQ(t.rowCount(), 2);
    // Neither cell begins with a space, so neither is decoded: a'b follows the old rule, and the
    // %27 in the other stays text.
    EXPECT_EQ(t.cell(1, 7), "a\"b");
    EXPECT_EQ(t.cell(2, 7), "x%27");
}

TEST(TableFileSave, FailedSaveLeavesTheOldFileAndReleasesTheFlag) {
    kivotest::TempProgramFolder folder;
    folder.put("ro/t.ini", "\"old\"\r\n");
    Table t;
    addColumns(t, 1);
    addRow(t, {"new"});
    // Starts as true, so a false below can only come from the save.
    bool saved = true;
    {
        // The new row needs 7 bytes and the limit is 2, so the write fails. The limit ends with
        // this block, before the file is read again.
        kivotest::FileSizeLimit diskFull(2);
        saved = LVBaseModule::SaveTableFile(t, folder.file("ro/t.ini"), 1, -1);
    }
    EXPECT_FALSE(saved);
    // The old content must still be whole, so the new bytes may not go into the old file before
    // the save is sure to succeed.
    EXPECT_EQ(folder.get("ro/t.ini"), QByteArray("\"old\"\r\n"));
    EXPECT_EQ(TableBusyFlag, 0);
}

TEST(TableFileAppend, AppendsOneLineAndCreatesTheFile) {
    kivotest::TempProgramFolder folder;
    Table t;
    addColumns(t, 2);
    addRow(t, {"a", "b\"c"});
    addRow(t, {"d", ""});
    ASSERT_TRUE(LVModule::AppendTableRow(t, 1, folder.file("t.ini")));
    ASSERT_TRUE(LVModule::AppendTableRow(t, 2, folder.file("t.ini")));
    // The table has two rows. A row number beyond them gives false, and the file stays as it was.
    EXPECT_FALSE(LVModule::AppendTableRow(t, 3, folder.file("t.ini")));
    EXPECT_EQ(folder.get("t.ini"), QByteArray("\"a\",\"b'c\"\r\n\"d\",\"\"\r\n"));
}

TEST(TableFileAppend, AFailedAppendLeavesNoPartOfItsLine) {
    kivotest::TempProgramFolder folder;
    folder.put("t.ini", "\"a\"\r\n");
    Table t;
    addColumns(t, 1);
    addRow(t, {"bbbbbbbb"});
    addRow(t, {"c"});
    {
        // The file holds 5 bytes and the new line needs 12, so a limit of 9 lets only part of the
        // line be written. That part has to be taken away again, otherwise the next row would be
        // joined to it.
        kivotest::FileSizeLimit diskFull(9);
        EXPECT_FALSE(LVModule::AppendTableRow(t, 1, folder.file("t.ini")));
    }
    ASSERT_TRUE(LVModule::AppendTableRow(t, 2, folder.file("t.ini")));
    EXPECT_EQ(folder.get("t.ini"), QByteArray("\"a\"\r\n\"c\"\r\n"));
}

// A last line without its CR LF (a cut append, a hand edit, LF line ends):
// the appended row starts a line of its own and loads whole.
TEST(TableFileAppend, ALastLineWithoutItsLineEndIsClosedFirst) {
    // The four endings are a cell left open, a whole row without a line end, a lone LF and a lone
    // CR. None of them ends a line for the loader, so the append has to supply a CR LF.
    const QByteArray cases[] = {"\"a\",\"b", "\"a\",\"b\"", "\"a\",\"b\"\n", "\"a\",\"b\"\r"};
    for (const QByteArray& before : cases) {
        SCOPED_TRACE(before.toStdString());
        kivotest::TempProgramFolder folder;
        folder.put("t.ini", before);
        Table t;
        addColumns(t, 2);
        addRow(t, {"new", "row"});
        ASSERT_TRUE(LVModule::AppendTableRow(t, 1, folder.file("t.ini")));
        Table loaded;
        addColumns(loaded, 2);
        LVBaseModule::LoadTableFile(loaded, folder.file("t.ini"), 100, 0);
        // last() may not be called on an empty list, so the count is asserted first. Only the last
        // row is compared, since the old line may have lost its open cell.
        ASSERT_GE(loaded.rowCount(), 1);
        EXPECT_EQ(rowsOf(loaded).last(), (QStringList{"new", "row"}));
    }
}

// A save that fails is told once (with its path) until the file is written
// again; every failure returns false.
TEST(TableFileSave, AFailedSaveIsToldOnceUntilTheFileIsWrittenAgain) {
    // Being static, the list can be used by the lambda without a capture. It is cleared because it
    // would keep its texts if the test ran twice in one process.
    static QStringList told;
    told.clear();
    InstallFileFailureTeller([](const QString& text) { told << text; });
    kivotest::TempProgramFolder folder;
    Table t;
    addColumns(t, 1);
    addRow(t, {"row"});
    const QString path = folder.file("box/t.ini");
    const auto save = [&] { return LVBaseModule::SaveTableFile(t, path, 1, -1); };
    // A folder in the way of the file, as a full disk or a folder not writable would be.
    folder.put("box/t.ini/in-the-way", "x");
    EXPECT_FALSE(save());
    EXPECT_FALSE(save());
    // Two failures on the same path give one message, while both calls returned false.
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0], QString::fromUtf16(TableTexts::kNotSaved) + path + QStringLiteral("（同じ名前のフォルダがあります）"));
    ASSERT_TRUE(QDir(path).removeRecursively());
    EXPECT_TRUE(save());
    // The successful save ended the silence for this path. Its file has to go before a folder can
    // take the same name and make the next save fail.
    ASSERT_TRUE(QFile::remove(path));
    folder.put("box/t.ini/in-the-way", "x");
    EXPECT_FALSE(save());
    EXPECT_EQ(told.size(), 2);
    // The teller is global and would go on adding to the list in later tests.
    InstallFileFailureTeller(nullptr);
}

// ---- the account table's password cell

class AccountPassword : public ::testing::Test {
protected:
    void SetUp() override { AllDEF::SetTableColumns(0, table); }
    // Saves the table and cuts the file at its commas, so it is good only for rows whose cells
    // hold none. The password is field 4 of the first row and is returned with its quotes, or
    // empty when the row is too short.
    QByteArray savedPasswordCell() {
        EXPECT_TRUE(LVBaseModule::SaveTableFile(table, folder.file("acount.ini"), 1, -1));
        const QList<QByteArray> fields = folder.get("acount.ini").split(',');
        return fields.size() > 4 ? fields[4] : QByteArray();
    }
    kivotest::TempProgramFolder folder;
    Table table;
};

TEST_F(AccountPassword, IsWrittenProtectedAndReadBackPlain) {
    addRow(table, {"user", "smtp", "pop", "example.jp", "pa\"ss'word"});
    const QByteArray cell = savedPasswordCell();
    // The mark stands directly behind the opening quote, which is how a load can tell a protected
    // value from a plain one.
    EXPECT_TRUE(cell.startsWith(QByteArray("\"") + DataProtection::kMark));
    // Base64 of random bytes may hold any two letters; four in a row by chance is about one in 16 million.
    EXPECT_FALSE(cell.contains("word"));
    // The outer quotes are removed before the search. The protected text may hold neither a quote
    // nor an apostrophe, because the rules for these would change it on the way through the file.
    EXPECT_FALSE(cell.mid(1, cell.size() - 2).contains('"'));
    EXPECT_FALSE(cell.contains('\''));
    Table back;
    AllDEF::SetTableColumns(0, back);
    LVBaseModule::LoadTableFile(back, folder.file("acount.ini"), 100, 0);
    EXPECT_EQ(back.cell(1, 4), QStringLiteral("pa\"ss'word"));
    EXPECT_EQ(back.cell(1, 3), QStringLiteral("example.jp"));
}

TEST_F(AccountPassword, PlainValueLoadsAsItIsAndIsProtectedAtTheNextSave) {
    folder.put("acount.ini", "\"user\",\"\",\"\",\"\",\"secret\"\r\n\"nopass\",\"\",\"\",\"\",\"\"\r\n");
    LVBaseModule::LoadTableFile(table, folder.file("acount.ini"), 100, 0);
    // The load takes a value without the mark as the password itself. Protecting it is left to the
    // save below.
    EXPECT_EQ(table.cell(1, 4), QStringLiteral("secret"));
    ASSERT_TRUE(LVBaseModule::SaveTableFile(table, folder.file("acount.ini"), 1, -1));
    const QByteArray file = folder.get("acount.ini");
    EXPECT_FALSE(file.contains("secret"));
    EXPECT_TRUE(file.contains(QByteArray("\"nopass\",\"\",\"\",\"\",\"\",")));  // empty stays empty
}

TEST_F(AccountPassword, AMarkedValueThatDoesNotOpenGoesBackAsItCame) {
    const QByteArray file = QByteArray("\"user\",\"\",\"\",\"\",\"") + DataProtection::kMark +
                            "dam'aged\",\"25\",\"110\"\r\n";
    folder.put("acount.ini", file);
    LVBaseModule::LoadTableFile(table, folder.file("acount.ini"), 100, 0);
    // A value that carries the mark but cannot be opened is treated as ordinary text, so its
    // apostrophe is read as a quote.
    EXPECT_EQ(table.cell(1, 4), QString::fromLatin1(DataProtection::kMark) + QStringLiteral("dam\"aged"));
    ASSERT_TRUE(LVBaseModule::SaveTableFile(table, folder.file("acount.ini"), 1, -1));
    // The save must not protect the value a second time, and writing the quote as an apostrophe
    // gives the old bytes back. The last two bytes, the CR LF, are left out of the comparison
    // because the saved row goes on with more cells.
    EXPECT_TRUE(folder.get("acount.ini").startsWith(file.left(file.size() - 2)));
    Table back;
    AllDEF::SetTableColumns(0, back);
    LVBaseModule::LoadTableFile(back, folder.file("acount.ini"), 100, 0);
    EXPECT_EQ(back.cell(1, 4), table.cell(1, 4));
    // The cells after the damaged value must not have moved.
    EXPECT_EQ(back.cell(1, 5), QStringLiteral("25"));
    EXPECT_EQ(back.cell(1, 6), QStringLiteral("110"));
}

TEST_F(AccountPassword, OtherTablesKeepCellFourAsItIs) {
    Table users;
    AllDEF::SetTableColumns(9, users);  // the account list of a window is not stored protected
    addRow(users, {"u", "", "", "", "plain"});
    ASSERT_TRUE(LVBaseModule::SaveTableFile(users, folder.file("v.ini"), 1, -1));
    EXPECT_TRUE(folder.get("v.ini").contains("\"plain\""));
}

TEST_F(AccountPassword, WithoutAUsableKeyTheSaveFailsAndTheOldFileStays) {
    addRow(table, {"user", "", "", "", "secret"});
    const QByteArray keyPath = QFile::encodeName(DataProtection::keyFilePath());
    savedPasswordCell();  // makes the key
    folder.put("acount.ini", "old");
    // Once others may read the key file the key is refused. The save and the append must then
    // fail, since the only other way would be to write the password in clear.
    ASSERT_EQ(::chmod(keyPath.constData(), 0644), 0);
    EXPECT_FALSE(LVBaseModule::SaveTableFile(table, folder.file("acount.ini"), 1, -1));
    EXPECT_FALSE(LVModule::AppendTableRow(table, 1, folder.file("acount.ini")));
    ::chmod(keyPath.constData(), 0600);
    // The file was set to this text after the key was made, so it shows that neither failed call
    // has touched it.
    EXPECT_EQ(folder.get("acount.ini"), QByteArray("old"));
}

TEST_F(AccountPassword, TheAccountFileIsTheUsersAloneFromItsFirstRow) {
    addRow(table, {"taro", "", "", "", "secret"});
    addRow(table, {"jiro", "", "", "", "secret2"});
    const QString path = folder.file("acount.ini");
    struct stat st {};
    ASSERT_TRUE(LVModule::AppendTableRow(table, 1, path));
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the first account";
    // The rights are opened by hand, so the next append must narrow them again and not only set
    // them when it creates the file.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    ASSERT_TRUE(LVModule::AppendTableRow(table, 2, path));
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a further account";
    Table back;
    AllDEF::SetTableColumns(0, back);
    LVBaseModule::LoadTableFile(back, path, 100, 0);
    ASSERT_EQ(back.rowCount(), 2);
    EXPECT_EQ(back.cell(1, 4), QStringLiteral("secret"));
    EXPECT_EQ(back.cell(2, 4), QStringLiteral("secret2"));
}

// ---- saving the changed shared tables

class DirtyTables : public ::testing::Test {
protected:
    void SetUp() override {
        // The 17 chooses the column layout and the 10 below is the number of the shared table. The
        // two are separate numberings.
        AllDEF::SetTableColumns(17, address);
        addRow(address, {"name", "a@b"});
        RegisterTable(10, &address);
        QDir().mkpath(MailBoxPath(10));
    }
    void TearDown() override {
        // The registry holds a pointer to a member, so the entry is removed before the table is
        // destroyed.
        RegisterTable(10, nullptr);
        for (auto& f : TableChangedFlags) f = 0;
        TableBusyFlag = 0;
    }
    kivotest::TempProgramFolder folder;
    Table address;
};

TEST_F(DirtyTables, SavesChangedTablesAndClearsTheirFlags) {
    TableChangedFlags[10] = -1;
    EXPECT_TRUE(LVModule::SaveDirtyTables(0));
    EXPECT_EQ(TableChangedFlags[10], 0);
    // The table has seven columns, and the five never set are written as empty cells.
    EXPECT_EQ(folder.get("address.ini"), QByteArray("\"name\",\"a@b\",\"\",\"\",\"\",\"\",\"\"\r\n"));
}

TEST_F(DirtyTables, ARunInsideARunReturnsAtOnceUnlessForced) {
    TableChangedFlags[10] = -1;
    TableBusyFlag = -1;  // the save waits for the flag and lets events run meanwhile
    bool innerFoundFlagSet = false;
    QByteArray fileSeenByForcedRun;
    // The timer fires while the outer save is waiting, so the inner call is a run inside a run. It
    // must return at once, with the changed flag still -1 and no file written. Then the busy flag
    // is released, without which the outer run would wait for ever.
    QTimer::singleShot(0, [&] {
        LVModule::SaveDirtyTables(0);
        innerFoundFlagSet = TableChangedFlags[10] == -1 && !QFile::exists(TableFileName(10));
        TableBusyFlag = 0;
    });
    EXPECT_TRUE(LVModule::SaveDirtyTables(0));
    EXPECT_TRUE(innerFoundFlagSet);
    EXPECT_EQ(TableChangedFlags[10], 0);

    // A forced run inside a run goes ahead.
    TableChangedFlags[10] = -1;
    TableBusyFlag = -1;
    // The flag is released first, since the forced run has to save too. After that run it is taken
    // again, so that the outer one is still waiting, and a second timer sets it free.
    QTimer::singleShot(0, [&] {
        TableBusyFlag = 0;
        LVModule::SaveDirtyTables(-1);
        fileSeenByForcedRun = folder.get("address.ini");
        TableBusyFlag = -1;
        QTimer::singleShot(0, [] { TableBusyFlag = 0; });
    });
    // The first part has left a file behind. It is removed so that the content read after the
    // forced run can only come from that run.
    QFile::remove(TableFileName(10));
    LVModule::SaveDirtyTables(0);
    EXPECT_FALSE(fileSeenByForcedRun.isEmpty());
}

TEST_F(DirtyTables, AFailedSaveKeepsItsFlag) {
    TableChangedFlags[10] = -1;
    QDir().mkpath(TableFileName(10));  // a folder where the file should be
    EXPECT_FALSE(LVModule::SaveDirtyTables(0));
    // The flag stays set, so a later run will try this table again.
    EXPECT_EQ(TableChangedFlags[10], -1);
}

// ---- row copies

TEST(RowCopy, CopiesCellsAndImagesAndInsertsWhereAsked) {
    Table src, dest;
    addColumns(src, 3);
    addColumns(dest, 3);
    addRow(src, {"a", "b", "c"});
    src.setRowImages(1, 4, 5);
    addRow(dest, {"x"});
    // A last argument of -1 appends, and a row number inserts before that row. The result is the
    // number of the new row, so 2 here and 1 in the next call.
    EXPECT_EQ(LVModule::CopyRow(dest, src, 1, -1, -1), 2);
    EXPECT_EQ(LVModule::CopyRow(dest, src, 1, -1, 1), 1);
    EXPECT_EQ(rowsOf(dest), (QList<QStringList>{{"a", "b", "c"}, {"x", "", ""}, {"a", "b", "c"}}));
    EXPECT_EQ(dest.smallImage(1), 5);
    EXPECT_EQ(TableBusyFlag, 0);

    TableBusyFlag = -1;  // lockFlag 0: neither taken nor released, even on failure
    // Row 2 does not exist in the source, and place 9 in the next call lies beyond the end. Both
    // give 0, which is never the number of a row.
    EXPECT_EQ(LVModule::CopyRow(dest, src, 2, 0, -1), 0);
    EXPECT_EQ(LVModule::CopyRow(dest, src, 1, 0, 9), 0);
    EXPECT_EQ(TableBusyFlag, -1);
    TableBusyFlag = 0;

    LVModule::RowReplace(dest, 2, src, 1);
    EXPECT_EQ(dest.cell(2, 2), QStringLiteral("c"));
    // There is no row 9, so this must change nothing. The count of 4 below confirms it: three rows
    // and the one added by RowCopyAll.
    LVModule::RowReplace(dest, 9, src, 1);
    LVModule::RowCopyAll(dest, src);
    EXPECT_EQ(dest.rowCount(), 4);
    EXPECT_EQ(TableBusyFlag, 0);
}

TEST(RowCopy, WithinOneTableCopiesTheRowAsItWas) {
    Table t;
    addColumns(t, 2);
    addRow(t, {"a", "1"});
    addRow(t, {"b", "2"});
    t.setRowImages(2, 7, 8);
    // Inserting at the top moves the source from row 2 to row 3, so its cells and images must be
    // those from before the insertion. Read afterwards, row 2 would be the row with a.
    EXPECT_EQ(LVModule::CopyRow(t, t, 2, -1, 1), 1);
    EXPECT_EQ(rowsOf(t), (QList<QStringList>{{"b", "2"}, {"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(t.smallImage(1), 8);
    LVModule::RowCopyAll(t, t);
    // Three rows become six. Only the rows present at the start are copied, since a loop up to the
    // growing count would not end.
    EXPECT_EQ(t.rowCount(), 6);
    EXPECT_EQ(TableBusyFlag, 0);
}

}  // namespace
