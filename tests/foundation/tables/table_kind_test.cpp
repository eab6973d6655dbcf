#include "foundation/tables/image_list.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_texts.h"

#include <gtest/gtest.h>

namespace {

QStringList headers(const Table& t) {
    QStringList out;
    for (int h = 1; h <= t.columnCount(); ++h) out << t.columnText(h);
    return out;
}

struct KindCase {
    TableKind kind;
    int columns;
    const char16_t* first;
    const char16_t* last;
};

class TableKindColumns : public ::testing::TestWithParam<KindCase> {};

TEST_P(TableKindColumns, GivesTheLayoutsHeadersInOrder) {
    const KindCase& c = GetParam();
    Table t;
    AllDEF::SetTableColumns(c.kind, t);
    EXPECT_EQ(t.kind(), c.kind);
    ASSERT_EQ(t.columnCount(), c.columns);
    if (c.columns == 0) return;
    EXPECT_EQ(t.columnText(1), QString::fromUtf16(c.first));
    EXPECT_EQ(t.columnText(c.columns), QString::fromUtf16(c.last));
}

using namespace TableTexts;
INSTANTIATE_TEST_SUITE_P(
    AllKinds, TableKindColumns,
    ::testing::Values(
        KindCase{0, 18, kAcountRowHeaders[0], kAcountRowHeaders[17]},
        KindCase{9, 18, kAcountRowHeaders[0], kAcountRowHeaders[17]},
        KindCase{1, 20, kUserRowHeaders[0], kUserRowHeaders[19]},
        KindCase{10, 20, kUserRowHeaders[0], kUserRowHeaders[19]},
        KindCase{2, 7, kMailerRowHeaders[0], kMailerRowHeaders[6]},
        KindCase{11, 7, kMailerRowHeaders[0], kMailerRowHeaders[6]},
        KindCase{3, 25, kMailRowHeaders[0], kMailRowHeaders[24]},
        KindCase{4, 6, kImportFolderRowHeaders[0], kImportFolderRowHeaders[5]},
        KindCase{5, 33, kMailRowHeaders[0], kImportMailRowExtraHeaders[7]},
        KindCase{12, 4, kTreeNodeRowHeaders[0], u"TmpPosittion"},
        KindCase{13, 12, kMailPartRowHeaders[0], kMailPartRowHeaders[11]},
        KindCase{14, 2, kFaceRowHeaders[0], kFaceRowHeaders[1]},
        KindCase{15, 4, kWavRowHeaders[0], kWavRowHeaders[3]},
        KindCase{16, 8, kMeiwakuRowHeaders[0], u"UIDL"},
        KindCase{17, 7, kAddressRowHeaders[0], kAddressRowHeaders[6]},
        KindCase{18, 4, kPexoRowHeaders[0], kPexoRowHeaders[3]},
        KindCase{19, 7, kSavedMailRowHeaders[0], kSavedMailRowHeaders[6]},
        KindCase{20, 1, kPetKindRowHeaders[0], kPetKindRowHeaders[0]},
        KindCase{21, 0, nullptr, nullptr},
        KindCase{-1, 0, nullptr, nullptr}));

TEST(TableKind, ColumnNumbersTheCodeReliesOn) {
    Table t;
    AllDEF::SetTableColumns(3, t);
    EXPECT_EQ(t.columnText(6), QStringLiteral("Relay-TO"));
    EXPECT_EQ(t.columnText(MailRow::kMessageId + 1), QString::fromUtf16(kMailRowHeaders[9]));
    AllDEF::SetTableColumns(15, t);
    // The id column's header ends in the half-width voiced mark.
    EXPECT_TRUE(t.columnText(3).startsWith(QStringLiteral("WAVID")));
    EXPECT_EQ(t.columnText(3).back(), QChar(0xFF9E));
}

TEST(TableKind, MailKindsShareOneLayoutAndImportAddsEight) {
    Table a, b, c, d;
    AllDEF::SetTableColumns(3, a);
    AllDEF::SetTableColumns(6, b);
    AllDEF::SetTableColumns(7, c);
    AllDEF::SetTableColumns(8, d);
    EXPECT_EQ(headers(a), headers(b));
    EXPECT_EQ(headers(a), headers(c));
    EXPECT_EQ(headers(d).mid(0, 25), headers(a));
    EXPECT_EQ(headers(d).size(), 33);
}

TEST(TableKind, SecondCallLeavesOnlyItsColumnsAndNoRows) {
    ImageList large, small;
    PublishMailImageLists(&large, &small);
    Table t;
    AllDEF::SetTableColumns(0, t);
    t.addRow(QStringLiteral("a"));
    AllDEF::SetTableColumns(17, t);
    EXPECT_EQ(t.rowCount(), 0);
    EXPECT_EQ(t.columnCount(), 7);
    EXPECT_EQ(t.largeImageList(), &large);

    // Negative: emptied, image lists untouched.
    ImageList otherLarge, otherSmall;
    PublishMailImageLists(&otherLarge, &otherSmall);
    t.addRow(QStringLiteral("b"));
    AllDEF::SetTableColumns(-1, t);
    EXPECT_EQ(t.rowCount(), 0);
    EXPECT_EQ(t.columnCount(), 0);
    EXPECT_EQ(t.largeImageList(), &large);
    // Above 20: no columns, but the mail image lists.
    AllDEF::SetTableColumns(21, t);
    EXPECT_EQ(t.columnCount(), 0);
    EXPECT_EQ(t.largeImageList(), &otherLarge);
    EXPECT_EQ(t.smallImageList(), &otherSmall);
    PublishMailImageLists(nullptr, nullptr);
}

}  // namespace
