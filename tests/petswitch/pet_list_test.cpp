/*
 * Checks the pet list as a file and as a table. Text in CP932 is parsed into rows of quoted cells
 * and written back, and must come out with the same bytes. Rows are then added directly to see
 * which picture a kind gets and how searches treat wildcards, letter case and the starting row.
 * Each table needs its columns set up by PetListColumns before it is filled, and its rows count
 * from 1 while its columns count from 0.
 */
#include "foundation/tables/rows/pexo_row.h"
#include "foundation/tables/table.h"
#include "petswitch/pet_list.h"
#include "platform/cp932.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace PexoModule;

namespace {

// Turns the UTF-8 literals of this source into the CP932 bytes that the list file holds.
QByteArray sjis(const char* utf8) { return Cp932::encode(QString::fromUtf8(utf8)); }

}  // namespace

TEST(PetListFile, FilesReadBackByteForByte) {
    const QByteArray cases[] = {
        QByteArray(),
        sjis("\"ミミ\",\"CAT\",\"/pp/ペットの部屋/ミミ/\",\"\"\r\n"),
        sjis("\"ミミ\",\"CAT\",\"/pp/ペットの部屋/ミミ/\",\"\"\r\n\"ﾎﾟﾁ\",\"\",\"/pp/ペットの部屋/ﾎﾟﾁ/\",\"\"\r\n"),
        sjis("\"表示\\ソ\",\"KAME\",\"/pp/x/\",\"\"\r\n"),  // 0x5C second bytes stay
    };
    for (const QByteArray& bytes : cases) {
        Table t;
        PetListColumns(t);
        PetListParse(t, bytes);
        // Row 0 stands for the whole list here, so every parsed row is written out again.
        EXPECT_EQ(PetListBytes(t, 0), bytes) << bytes.toHex().constData();
    }
}

TEST(PetListFile, LinesAreReadAsTheirQuotesCutThem) {
    // In the first case the quotes pair up as "a", then the empty pair after b, then "K", "/f/"
    // and "x". That gives five values, of which the row keeps four: a, empty, K and /f/.
    struct Case {
        const char* text;
        QStringList cells;  // every cell of every row, row after row
        int rows;
    } cases[] = {
        {"\"a\"b\"\",\"K\",\"/f/\",\"x\"\r\n", {"a", "", "K", "/f/"}, 1},  // a quote in a value splits it
        {"no quotes\r\n\"n\",\"CAT\"\r\n", {"n", "CAT", "", ""}, 1},        // missing cells stay empty
        {"\"n\",\"CAT\",\"/f/\",\"\",\"extra\"\r\n", {"n", "CAT", "/f/", ""}, 1},
        {"\"open\r\n", {}, 0},  // a cell left open adds no row
        {"\"n\",\"CAT\"", {"n", "CAT", "", ""}, 1},  // a last line without its end
    };
    for (const Case& c : cases) {
        Table t;
        PetListColumns(t);
        PetListParse(t, QByteArray(c.text));
        ASSERT_EQ(t.rowCount(), c.rows) << c.text;
        // The cells are laid end to end, so one comparison covers both their values and their
        // order.
        QStringList cells;
        for (int r = 1; r <= t.rowCount(); ++r)
            for (int col = 0; col < PexoRow::kColumns; ++col) cells << t.cell(r, col);
        EXPECT_EQ(cells, c.cells) << c.text;
    }
}

TEST(PetListFile, OneRowOrAllAreSavedWhole) {
    QTemporaryDir dir;
    Table t;
        PetListColumns(t);
    PetRowSet(t, "CAT", "ミミ", "/pp/ミミ", 0);
    PetRowSet(t, "BEAR", "クマ", "/pp/クマ/", 0);
    const QString path = dir.filePath("Pexo.ini");
    // A row number saves that row alone, so the file holds just the second pet; the save with 0
    // further down replaces it with both.
    ASSERT_TRUE(PetListSave(t, path, 2));
    Table back;
        PetListColumns(back);
    PetListLoad(back, path);
    ASSERT_EQ(back.rowCount(), 1);
    EXPECT_EQ(back.cell(1, PexoRow::kPetName), "クマ");
    ASSERT_TRUE(PetListSave(t, path, 0));
    Table all;
        PetListColumns(all);
    PetListLoad(all, path);
    ASSERT_EQ(all.rowCount(), 2);
    EXPECT_EQ(all.cell(1, PexoRow::kPetFolder), "/pp/ミミ/") << "a folder gets its closing slash";
    Table none;
        PetListColumns(none);
    PetListLoad(none, dir.filePath("missing.ini"));
    EXPECT_EQ(none.rowCount(), 0);
}

TEST(PetListRows, PicturesFollowTheKind) {
    // An unknown kind such as TIGER gets picture 1, the same as POST, while an empty kind has its
    // own picture 6. Kinds are compared with their letter case here, so "cat" counts as unknown.
    struct Case {
        const char* kind;
        int image;
    } cases[] = {{"POST", 1}, {"CAT", 5}, {"DOGY", 10}, {"", 6}, {"TIGER", 1}, {"cat", 1}};
    for (const Case& c : cases) {
        Table t;
        PetListColumns(t);
        const int row = PetRowSet(t, c.kind, "n", "/f/", 0);
        EXPECT_EQ(t.largeImage(row), c.image) << c.kind;
        EXPECT_EQ(t.smallImage(row), c.image) << c.kind;
    }
}

TEST(PetListRows, PetsAreFoundByNameAndKindInAnyLetterCase) {
    Table t;
        PetListColumns(t);
    PetRowSet(t, "CAT", "Mimi", "/f/", 0);
    PetRowSet(t, "BEAR", "", "/g/", 0);
    PetRowSet(t, "CAT", "mimi2", "/h/", 0);
    // The search begins after the start row: from 1, "mi*" passes over Mimi in row 1 and finds
    // mimi2 in row 3, while "mimi" finds nothing and gives 0. An empty name matches only an empty
    // cell, so it finds the BEAR in row 2 but no CAT.
    struct Case {
        const char* name;
        const char* kind;
        int start;
        int row;
    } cases[] = {{"mimi", "cat", 0, 1},  {"MIMI", "CAT", 0, 1}, {"mimi", "bear", 0, 0}, {"", "BEAR", 0, 2},
                 {"", "CAT", 0, 0},      {"mi*", "CAT", 1, 3},  {"Mim?", "*", 0, 1},   {"mimi", "cat", 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ListPetFind(t, PexoRow::kPetName, c.name, PexoRow::kPetKind, c.kind, c.start), c.row)
            << c.name << " " << c.kind;
    EXPECT_EQ(ListRowMatch(t, PexoRow::kPetName, "mimi", 0), 0) << "a row match keeps letter case";
    EXPECT_EQ(ListRowMatch(t, PexoRow::kPetName, "mimi*", 0), 3);
    // Row 4 lies past the three rows and column 4 past the last column, 3; both read as an empty
    // string instead of failing.
    EXPECT_EQ(ListCellGet(t, 4, 0), QString());
    EXPECT_EQ(ListCellGet(t, 1, 4), QString());
    ListCellSet(t, 0, 0, "x");
    ListCellSet(t, 1, 0, "Momo");
    EXPECT_EQ(ListCellGet(t, 1, 0), "Momo");
}
