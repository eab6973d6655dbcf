/*
 * Checks which column headers AllDEF::SetTableColumns gives a Table for a kind number, and what a
 * second call on the same table leaves behind. The parameterised suite pairs kind numbers with
 * header lists, sets up an empty table and reads its headers back in order. The other tests tie
 * named column numbers to their headers, compare the mail layouts with each other, and follow
 * rows, columns and image lists through repeated calls. PublishMailImageLists keeps its pointers
 * outside the table, so the test that publishes local lists has to clear them before it ends.
 */
#include "foundation/tables/image_list.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Header numbers run from 1 to columnCount(), so a table without columns gives an empty list.
QStringList headers(const Table& t) {
    QStringList out;
    for (int h = 1; h <= t.columnCount(); ++h) out << t.columnText(h);
    return out;
}

// Every header of every layout, written out here rather than taken from the
// code's own lists, so a header changed or moved there fails.
const QStringList kAcount = {
    u"ﾕｰｻﾞｰ名"_s, u"SMTPｻｰﾊﾞｰ名"_s, u"POP3ｻｰﾊﾞｰ名"_s, u"ﾄﾞﾒｲﾝ名"_s, u"ﾊﾟｽﾜｰﾄﾞ"_s, u"SMTPPortNo"_s,
    u"POP3PortNo"_s, u"PostPet用"_s, u"ﾏｽﾀｰ情報"_s, u"ｱｶｳﾝﾄID"_s, u"ﾆｯｸﾈｰﾑ"_s, u"ﾒﾗｰﾆｯｸﾈｰﾑ"_s,
    u"設定情報"_s, u"ｱｶｳﾝﾄ使用ﾌﾗｸﾞ"_s, u"ｱｶｳﾝﾄ名"_s, u"PBS有効時間"_s, u"保存期間"_s, u"ﾗｽﾄ通信"_s};
const QStringList kUser = {
    u"ﾆｯｸﾈｰﾑ"_s, u"ﾕｰｻﾞｰ名"_s, u"ﾏｽﾀｰﾆｯｸﾈｰﾑ"_s, u"ﾏｽﾀｰﾎｽﾄ名"_s, u"PostPet名前"_s, u"PostPet種類"_s,
    u"ｻﾌﾞPostPet名前"_s, u"ｻﾌﾞPostPet種類"_s, u"ｱｶｳﾝﾄID"_s, u"ﾒｲﾗｰID"_s, u"ﾕｰｻﾞｰID"_s, u"受信ﾂﾘｰID"_s,
    u"送信ﾂﾘｰID"_s, u"ﾕｰｻﾞｰﾂﾘｰID"_s, u"ｸﾞﾙｰﾌﾟ情報"_s, u"ｵﾘｼﾞﾅﾙﾎｽﾄ名"_s, u"ﾒｰﾘﾝｸﾞﾘｽﾄ情報"_s,
    u"自動削除情報"_s, u"自動HTMLﾓｰﾄﾞ"_s, u"HTML化情報"_s};
const QStringList kMailer = {u"ﾆｯｸﾈｰﾑ"_s, u"起動Dir"_s, u"実行ﾌｧｲﾙ名"_s, u"ﾒｲﾗｰﾀｲﾌﾟ"_s,
                             u"MailerID"_s, u"ﾍﾟｯﾄ種別"_s, u"Pexo"_s};
const QStringList kMail = {
    u"ﾀｲﾄﾙ"_s, u"日付"_s, u"差出人"_s, u"宛先"_s, u"CC"_s, u"Relay-TO"_s, u"ｻｲｽﾞ"_s, u"PostPet名前"_s,
    u"PostPet種類"_s, u"ﾒｯｾｰｼﾞID"_s, u"ﾀｲﾌﾟ"_s, u"区切り"_s, u"ﾕｰｻﾞｰ情報"_s, u"ﾂﾘｰ情報"_s, u"状態"_s,
    u"最終ｱｸｾｽ時刻"_s, u"ﾏｽﾀｰｱｶｳﾝﾄID"_s, u"分割ID"_s, u"ﾅﾝﾊﾞｰ"_s, u"ﾄｰﾀﾙ"_s, u"添付ﾌｧｲﾙ数"_s,
    u"自動削除情報"_s, u"自動HTML情報"_s, u"ｵﾘｼﾞﾅﾙﾒｰﾙ番号"_s, u"UIDL"_s};
// Built from kMail, which must stay defined above it: namespace-scope objects in one file are
// initialised in order of definition. The 25 mail headers come first and 8 follow, 33 in all.
const QStringList kImportMail =
    kMail + QStringList{u"ｲﾝﾃﾞｯｸｽ名"_s, u"ｲﾝﾃﾞｯｸｽ№"_s, u"ﾒｯｾｰｼﾞ名"_s, u"ﾒｯｾｰｼﾞ№"_s,
                        u"ﾍｯﾀﾞｰｽﾀｰﾄ"_s, u"ﾍｯﾀﾞｰ長"_s, u"ﾒｯｾｰｼﾞｽﾀｰﾄ"_s, u"ﾒｾｰｼﾞ長"_s};
const QStringList kImportFolder = {u"ﾌｫﾙﾀﾞｰ"_s, u"日付"_s, u"ALIAS"_s, u"ｲﾝﾃﾞｯｸｽﾌｧｲﾙ"_s, u"ﾒｯｾｰｼﾞﾌｧｲﾙ"_s, u"Type"_s};
const QStringList kTreeNode = {u"表示名"_s, u"MyKey"_s, u"PrevKey"_s, u"TmpPosittion"_s};
const QStringList kMailPart = {u"タイトル"_s, u"添付ﾌｧｲﾙ名"_s, u"添付ﾌｧｲﾙID"_s, u"ｻｲｽﾞ"_s,
                               u"Data STart P"_s, u"Data End P"_s, u"Msg STart P"_s, u"Msg End P"_s,
                               u"変換ﾓｰﾄﾞ"_s, u"ﾌｧｲﾙ名"_s, u"ﾃﾞｰﾀ階層"_s, u"ﾃﾞｰﾀ種別"_s};
const QStringList kFace = {u"顔文字"_s, u"呼び名"_s};
// The id column's header ends in the half-width voiced mark, not a letter.
const QStringList kWav = {u"名称"_s, u"ﾌｧｲﾙ名"_s, u"WAVID\uFF9E"_s, u"ﾓｰﾄﾞ"_s};
const QStringList kMeiwaku = {u"状態"_s, u"ﾀｲﾄﾙ"_s, u"差出人"_s, u"ｻｲｽﾞ"_s, u"日付"_s, u"ﾄﾞﾒｲﾝ名"_s, u"ﾏｽﾀｰID"_s, u"UIDL"_s};
const QStringList kAddress = {u"ﾆｯｸﾈｰﾑ"_s, u"ﾕｰｻﾞｰ名"_s, u"受信ﾂﾘｰID"_s, u"送信ﾂﾘｰID"_s,
                              u"ﾕｰｻﾞｰﾂﾘｰID"_s, u"電話番号"_s, u"住所"_s};
const QStringList kPexo = {u"ペット名"_s, u"ペット種類"_s, u"ペットがいるホルダー"_s, u"ファイル"_s};
const QStringList kSavedMail = {u"ﾀｲﾄﾙ"_s, u"日付"_s, u"差出人"_s, u"宛先"_s, u"ﾌｧｲﾙｻｲｽﾞ"_s, u"ﾌｧｲﾙ名"_s, u"ﾌｧｲﾙ日付"_s};
const QStringList kPetKind = {u"ペット種類"_s};

// Points at one of the lists above, which live as long as the program, so several kinds can share
// a list without copying it.
struct KindCase {
    TableKind kind;
    const QStringList* headers;  // null: no columns
};

class TableKindColumns : public ::testing::TestWithParam<KindCase> {};

TEST_P(TableKindColumns, GivesTheLayoutsHeadersInOrder) {
    const KindCase& c = GetParam();
    Table t;
    AllDEF::SetTableColumns(c.kind, t);
    // The kind is recorded even when it brings no columns, as with 21 and -1.
    EXPECT_EQ(t.kind(), c.kind);
    EXPECT_EQ(headers(t), c.headers ? *c.headers : QStringList());
}

// Kinds that share a layout point at the same list, for example 0 and 9, or 3, 6 and 7. The last
// two cases lie just outside the range 0 to 20 on either side and expect no headers. A new kind
// needs a case here, and 21 would then no longer serve as the upper bound.
INSTANTIATE_TEST_SUITE_P(
    AllKinds, TableKindColumns,
    ::testing::Values(KindCase{0, &kAcount}, KindCase{9, &kAcount}, KindCase{1, &kUser}, KindCase{10, &kUser},
                      KindCase{2, &kMailer}, KindCase{11, &kMailer}, KindCase{3, &kMail}, KindCase{6, &kMail},
                      KindCase{7, &kMail}, KindCase{4, &kImportFolder}, KindCase{5, &kImportMail},
                      KindCase{8, &kImportMail}, KindCase{12, &kTreeNode}, KindCase{13, &kMailPart},
                      KindCase{14, &kFace}, KindCase{15, &kWav}, KindCase{16, &kMeiwaku}, KindCase{17, &kAddress},
                      KindCase{18, &kPexo}, KindCase{19, &kSavedMail}, KindCase{20, &kPetKind},
                      KindCase{21, nullptr}, KindCase{-1, nullptr}));

// The named numbers count cells from 0 while columnText counts headers from 1, hence the + 1. The
// message ID header is the tenth in kMail, so kMessageId has to be 9. Moving a column without its
// constant would make code read a neighbouring cell.
TEST(TableKind, ColumnNumbersTheCodeReliesOn) {
    Table t;
    AllDEF::SetTableColumns(3, t);
    // Cells are addressed by number: the header of each named number.
    EXPECT_EQ(t.columnText(MailRow::kMessageId + 1), u"ﾒｯｾｰｼﾞID"_s);
    EXPECT_EQ(t.columnText(MailRow::kState + 1), u"状態"_s);
    EXPECT_EQ(t.columnText(MailRow::kLastAccess + 1), u"最終ｱｸｾｽ時刻"_s);
    EXPECT_EQ(t.columnText(MailRow::kFrom + 1), u"差出人"_s);
    AllDEF::SetTableColumns(0, t);
    EXPECT_EQ(t.columnText(AcountRow::kAcountId + 1), u"ｱｶｳﾝﾄID"_s);
    EXPECT_EQ(t.columnText(AcountRow::kMaster + 1), u"ﾏｽﾀｰ情報"_s);
    EXPECT_EQ(t.columnText(AcountRow::kPassword + 1), u"ﾊﾟｽﾜｰﾄﾞ"_s);
    AllDEF::SetTableColumns(1, t);
    EXPECT_EQ(t.columnText(UserRow::kUserId + 1), u"ﾕｰｻﾞｰID"_s);
    EXPECT_EQ(t.columnText(UserRow::kAcountId + 1), u"ｱｶｳﾝﾄID"_s);
}

TEST(TableKind, MailKindsShareOneLayoutAndImportAddsEight) {
    Table a, b, c, d;
    AllDEF::SetTableColumns(3, a);
    AllDEF::SetTableColumns(6, b);
    AllDEF::SetTableColumns(7, c);
    AllDEF::SetTableColumns(8, d);
    EXPECT_EQ(headers(a), headers(b));
    EXPECT_EQ(headers(a), headers(c));
    // The import layout only appends: its first 25 columns match the mail layout, so mail column
    // numbers hold for both.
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
    // Kind 17 takes the large list published before the call.
    EXPECT_EQ(t.largeImageList(), &large);

    // Negative: emptied, image lists untouched.
    ImageList otherLarge, otherSmall;
    // Publishing a new pair does not reach a table already set up. The table still holds &large
    // after the call with -1 and changes to the new pair only at the call with 21.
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
    // The published lists are locals of this test. Without this reset, later tests in the same
    // process could pick up pointers to destroyed objects.
    PublishMailImageLists(nullptr, nullptr);
}

}  // namespace
