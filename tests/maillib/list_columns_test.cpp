/*
 * Checks the helpers that turn addresses into tab-separated, padded rows, split such rows again,
 * and move the selection and scroll position of a list. The padding and splitting tests are tables
 * of cases, and the address test uses both helpers to say what a filled list must hold. Table rows
 * count from 1 here, while the index given to ListIndexShow and the entries of ListBox count from
 * 0.
 */
#include "foundation/tables/list_box.h"
#include "foundation/tables/table.h"
#include "maillib/headers/list_columns.h"

#include <gtest/gtest.h>

namespace {

using namespace MailBaseModule;

QString s(const char16_t* text) { return QString::fromUtf16(text); }

// Padding fills a column to its width less 7, counted in Shift-JIS bytes: for width 36 that is 29,
// so "abc" gets 26 blanks and the two kanji, four bytes, get 25. The 32-character name is already
// longer and is neither cut nor padded.
TEST(TabColumnTextGet, PadsByCodePageBytes) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int width1;
        int width2;
        QString row;
    } cases[] = {
        {u"abc", u"x", 36, 38, QStringLiteral("abc") + QString(26, u' ') + u'\t' + u'x' + QString(30, u' ') + u'\t'},
        {u"山田", u"", 36, 38, s(u"山田") + QString(25, u' ') + u'\t' + QString(31, u' ') + u'\t'},
        {u"a-very-long-name-of-thirty-chars", u"b", 36, 8, QStringLiteral("a-very-long-name-of-thirty-chars\tb\t")},
    };
    for (const Case& c : cases) EXPECT_EQ(TabColumnTextGet(s(c.a), s(c.b), QString(), c.width1, c.width2), c.row);
}

// Padding made by TabColumnTextGet must vanish again, and columns that are absent come back empty.
TEST(TabColumnTextSplit, ThreeTrimmedColumns) {
    struct Case {
        QString row;
        const char16_t* a;
        const char16_t* b;
        const char16_t* c;
    } cases[] = {
        {QStringLiteral(" only "), u"only", u"", u""},
        {TabColumnTextGet(QStringLiteral("abc"), QStringLiteral("x@y"), QStringLiteral("z"), 36, 38), u"abc", u"x@y",
         u"z"},
        {QStringLiteral("a\tb  "), u"a", u"b", u""},
        {QStringLiteral("a\t\tc"), u"a", u"c", u""},  // the second TAB is looked for two characters on
    };
    for (const Case& c : cases) {
        QString a, b, cc;
        TabColumnTextSplit(c.row, a, b, cc);
        EXPECT_EQ(a, s(c.a)) << qPrintable(c.row);
        EXPECT_EQ(b, s(c.b)) << qPrintable(c.row);
        EXPECT_EQ(cc, s(c.c)) << qPrintable(c.row);
    }
}

TEST(ListIndexShow, KeepsFiveRowsAboveTheSelection) {
    struct Case {
        int index;
        int top;
        int newTop;
    } cases[] = {{20, 0, 15}, {5, 0, 0}, {6, 0, 1}, {8, 3, 0}, {12, 10, 10}, {30, 10, 25}, {2, 10, 10}};
    // A selection more than five rows below the top pulls the top to index - 5, so 20 gives 15 and
    // 6 gives 1. Index 5 with top 0 stays as it is.
    for (const Case& c : cases) EXPECT_EQ(ListTopIndexGet(c.index, c.top), c.newTop) << c.index << " " << c.top;

    Table list;
    for (int i = 0; i < 30; ++i) list.addRow(QString::number(i));
    list.setSelected(3, true);
    // Index 20 is row 21, and its top index 15 is row 16. The earlier selection of row 3 must be
    // cleared.
    ListIndexShow(list, 20);
    EXPECT_TRUE(list.isSelected(21));
    EXPECT_FALSE(list.isSelected(3));
    EXPECT_EQ(list.scrolledTo(), 16);
    ListIndexShow(list, 99);  // beyond the list: nothing changes
    EXPECT_TRUE(list.isSelected(21));
}

// The return value is the number of addresses. Old rows are replaced, and an empty text leaves the
// list empty.
TEST(AddressListBoxSet, OneRowPerAddress) {
    Table list;
    list.addColumn(QString());
    list.addRow(QStringLiteral("old"));
    EXPECT_EQ(AddressListBoxSet(list, s(u"\"山田\" <y@x.jp>, b@y.jp")), 2);
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.cell(1, 0), TabColumnTextGet(s(u"山田"), QStringLiteral("y@x.jp"), QString(), 36, 38));
    QString a, b, c;
    TabColumnTextSplit(list.cell(2, 0), a, b, c);
    EXPECT_EQ(b, QStringLiteral("b@y.jp"));
    EXPECT_EQ(AddressListBoxSet(list, QString()), 0);
    EXPECT_EQ(list.rowCount(), 0);
}

// The comparison ignores case: "NEWS@lists" begins the first entry, so it is not added and
// "other@x" lands at index 1.
TEST(ListUniqueAdd, AddsOnlyTextsNoEntryBeginsWith) {
    ListBox list;
    ListUniqueAdd(list, QStringLiteral("news@lists.example.jp"));
    ListUniqueAdd(list, QStringLiteral("NEWS@lists"));
    ListUniqueAdd(list, QStringLiteral("other@x"));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.text(1), QStringLiteral("other@x"));
}

}  // namespace
