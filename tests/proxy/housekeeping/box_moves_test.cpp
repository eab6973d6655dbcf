// The move between boxes with the mailbox window following, the save of the
// changed box tables, and the owner users of new rows.
#include "foundation/tables/row_copy.h"
#include "proxy/housekeeping/mail_list_save.h"
#include "proxy/housekeeping/mail_user_set.h"
#include "store/boxes/box_idou.h"
#include "tests/proxy/housekeeping/housekeeping_fixture.h"
#include "tests/proxy/recording_main_form.h"
#include "tests/store/store_window.h"
#include "tests/support/file_size_limit.h"

namespace {

using kivotest::HousekeepingTest;

// Each refusal says why by its outcome and moves nothing.
TEST_F(HousekeepingTest, MoveRefusals) {
    using BoxMoves::BoxMove;
    // The cases below name rows by number, so the order counts: a is row 1, missing 2, twice 3,
    // the pattern 4, the path 5 and onDisk 6.
    addMail(0, QStringLiteral("a"), daysAgo(1));
    addMail(0, QStringLiteral("missing"), daysAgo(1), {}, {}, {}, false);
    addMail(0, QStringLiteral("twice"), daysAgo(1));
    // The row in the target has no file, so here the row alone makes the move answer AlreadyThere.
    // onDisk below is the reverse: a file in the target without a row.
    addMail(1, QStringLiteral("twice"), daysAgo(1), {}, {}, {}, false);
    addMail(0, QStringLiteral("*"), daysAgo(1), {}, {}, {}, false);
    // Joined to a folder, this id would lead into another box's folder, to the name of a. Like the
    // pattern above it counts as no row at all, and the move stops there.
    addMail(0, QStringLiteral("../受信済/a"), daysAgo(1), {}, {}, {}, false);
    addMail(0, QStringLiteral("onDisk"), daysAgo(1));
    boxes.folder().put(boxFolder(1) + QStringLiteral("onDisk"), mailBytes(QStringLiteral("other")));
    // 削除 keeps packed mail packed: such a file goes back only to 圧縮.
    addMail(5, QStringLiteral("arch"), daysAgo(1), {}, {}, {}, false);
    boxes.folder().put(boxFolder(5) + QStringLiteral("arch.lzh"), "-lh5-");
    // A target of -1 means erase. Box 0 to itself, target 9 and source 8 are refused as boxes,
    // while rows 0 and 99 lie outside the six rows of 受信 and give NoRow.
    struct Case {
        int from, to, row;
        BoxMove expected;
    } cases[] = {{0, 1, 2, BoxMove::FileMissing}, {0, 1, 3, BoxMove::AlreadyThere}, {0, -1, 4, BoxMove::NoRow},
                 {0, 1, 5, BoxMove::NoRow},       {0, 0, 1, BoxMove::Refused},      {0, 9, 1, BoxMove::Refused},
                 {0, 1, 0, BoxMove::NoRow},       {0, 1, 99, BoxMove::NoRow},       {8, 1, 1, BoxMove::Refused},
                 {0, 1, 6, BoxMove::AlreadyThere}, {5, 1, 1, BoxMove::Refused}};
    for (const Case& c : cases) {
        bool progress = false;
        EXPECT_EQ(BoxMoves::MailBoxIdou(progress, c.from, c.to, c.row, 0, 0), c.expected)
            << c.from << ">" << c.to << " row " << c.row;
    }
    // All six rows are still there after the whole table of cases, so no refusal took its row out
    // on the way.
    EXPECT_EQ(boxes.box(0).rowCount(), 6);
    EXPECT_TRUE(hasFile(0, QStringLiteral("a"))) << "a pattern never reaches the file helpers";
    EXPECT_EQ(boxes.folder().get(boxFolder(1) + QStringLiteral("onDisk")), mailBytes(QStringLiteral("other")))
        << "a file of the name in the target is never replaced";
    EXPECT_TRUE(hasFile(5, QStringLiteral("arch.lzh")));
}

TEST_F(HousekeepingTest, WindowListAndCountsFollowTheMove) {
    kivotest::LoadedTreeWindow window;
    const int root = window.folders.addNode(0, QStringLiteral("RT"), QStringLiteral("root"), QStringLiteral("root"));
    const int mail = window.folders.addNode(root, QStringLiteral("ML"), QStringLiteral("メール"), QStringLiteral("メール"));
    const int receive = window.folders.addNode(mail, QStringLiteral("RV"), QStringLiteral("受信[2]"), QStringLiteral("受信"));
    const int received = window.folders.addNode(mail, QStringLiteral("RD"), QStringLiteral("受信済[0]"), QStringLiteral("受信済"));
    // A count gone astray: the folder shows what its rows say after the move.
    const int folder = window.folders.addNode(received, QStringLiteral("UF-1000"), QStringLiteral("家族[5]"), QStringLiteral("家族"));
    window.folders.setTopMailNode(mail);
    // Ties the boxes to their folders in the tree: box 0 is shown by the 受信 node and box 1 by 受信済.
    // The counts in brackets are changed through these nodes.
    window.fixed = {{0, receive}, {1, received}};
    window.shownAt = receive;

    const int row = addMail(0, QStringLiteral("m1"), daysAgo(1));
    // Cell 13 files the mail under the folder with this key, so m1 belongs to 家族 below 受信済 even
    // while it still lies in 受信.
    boxes.box(0).setCell(row, 13, QStringLiteral("UF-1000"));
    addMail(0, QStringLiteral("m2"), daysAgo(1));
    // Fills the shown list the way the window would have it for 受信, so that the move has a row to
    // take out of it.
    for (int r = 1; r <= 2; ++r) LVModule::CopyRow(window.shown, boxes.box(0), r, -1, -1);
    window.calls.clear();

    bool progress = false;
    ASSERT_EQ(BoxMoves::MailBoxIdou(progress, 0, 1, 1, 0, 0), BoxMoves::BoxMove::Moved);
    EXPECT_EQ(window.shown.rowCount(), 1);
    EXPECT_EQ(window.shown.cell(1, MailRow::kMessageId), QStringLiteral("m2"));
    // The wrong 5 is not lowered or raised by one but replaced by a fresh count of the rows, which
    // finds m1 alone.
    EXPECT_EQ(window.folders.text(folder), QStringLiteral("家族[1]")) << "the mail filed there lies in 受信済 now";
    EXPECT_EQ(window.folders.text(receive), QStringLiteral("受信[1]"));
    EXPECT_EQ(window.folders.text(received), QStringLiteral("受信済[1]"));

    window.shownAt = received;
    // The list of 受信済 as the window fills it: the mail moved before.
    window.shown.clearRows();
    LVModule::CopyRow(window.shown, boxes.box(1), 1, -1, -1);
    // m1 has left, so m2 has moved up to row 1 of 受信 and the same call now moves m2.
    ASSERT_EQ(BoxMoves::MailBoxIdou(progress, 0, 1, 1, 0, 0), BoxMoves::BoxMove::Moved);
    EXPECT_EQ(window.shown.cell(1, MailRow::kMessageId), QStringLiteral("m2")) << "joins the shown target list on top";
    EXPECT_EQ(window.shown.cell(1, 23), QStringLiteral(" 1"));
    EXPECT_EQ(window.folders.text(receive), QStringLiteral("受信[0]"));
    // Both mails count for 受信済, although m1 is filed in the folder below it.
    EXPECT_EQ(window.folders.text(received), QStringLiteral("受信済[2]"));
}

TEST_F(HousekeepingTest, SingleEraseSavesBeforeTheFileGoes) {
    addMail(5, QStringLiteral("x"), daysAgo(1));
    // The second mail keeps the index from running empty: with x taken out, the row of y still has
    // to be written, and that is too much for the limit below.
    addMail(5, QStringLiteral("y"), daysAgo(1));
    bool progress = false;
    {
        kivotest::FileSizeLimit full(64);  // the index without x does not fit
        EXPECT_EQ(BoxMoves::MailBoxIdou(progress, 5, -1, 1, 0, 0), BoxMoves::BoxMove::IndexFailed);
    }
    EXPECT_EQ(ids(5), (QStringList{QStringLiteral("x"), QStringLiteral("y")})) << "the row is back in its place";
    EXPECT_TRUE(hasFile(5, QStringLiteral("x")));

    // The same call succeeds once the limit is gone, so the failed attempt left row and file fit
    // for another try.
    ASSERT_EQ(BoxMoves::MailBoxIdou(progress, 5, -1, 1, 0, 0), BoxMoves::BoxMove::Moved);
    EXPECT_EQ(indexIds(5), QStringList{QStringLiteral("y")});
    EXPECT_FALSE(hasFile(5, QStringLiteral("x")));
    // The erase wrote the index itself, so the box no longer counts as changed and a later
    // MailListSave has nothing to write for it.
    EXPECT_EQ(TableChangedFlags[5], 0);
}

TEST_F(HousekeepingTest, MailListSavePurgesDeletedRowsOnly) {
    // Only a state that is exactly 削除 is purged. 削除済 merely begins with it and stays, as do 済 and
    // the empty state.
    const QStringList states{QStringLiteral("削除"), QStringLiteral("済"), QStringLiteral("削除済"), QString()};
    for (int i = 0; i < states.size(); ++i) {
        const int row = addMail(0, QStringLiteral("r%1").arg(i), daysAgo(1));
        boxes.box(0).setCell(row, MailRow::kState, states[i]);
    }
    addMail(2, QStringLiteral("s"), daysAgo(1));
    // -1 marks a box as changed and 0 as unchanged. Both are set by hand after the rows are added,
    // so that the save has one box to write and one to leave alone.
    TableChangedFlags[0] = -1;
    TableChangedFlags[2] = 0;
    kivotest::RecordingMainForm form;
    kivotest::LoadedTreeWindow window;
    window.shownAt = window.folders.addNode(0, QStringLiteral("RV-0000"), QStringLiteral("受信"), QStringLiteral("受信"));
    Housekeeping::MailListSave(-1);
    EXPECT_EQ(indexIds(0), (QStringList{QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("r3")}));
    EXPECT_FALSE(QFile::exists(TableFileName(2))) << "an unchanged box is not written";
    EXPECT_EQ(TableChangedFlags[0], 0);
    EXPECT_EQ(window.calls.filter(QStringLiteral("caption ")), QStringList{QStringLiteral("caption 詳細表示［受信\\ ： 0］")})
        << "the shown node is counted once, for the saved box";
    // The announced count is 4 while the saved index holds 3 rows: the mail marked 削除 is left out
    // of the file but still counted here.
    EXPECT_EQ(form.recvCaption, QStringLiteral("受信[4]")) << "both sides are announced";
    EXPECT_EQ(form.sendCaption, QStringLiteral("送信[1]"));
}

TEST_F(HousekeepingTest, MailUserSetGivesRowsTheirUser) {
    Table users;
    AllDEF::SetTableColumns(TableKinds::kUser, users);
    // The registry is given the address of a local table, so the entry has to be taken out again
    // at the end of the test, before the table is gone.
    RegisterTable(MailBoxes::kUsers, &users);
    const int taro = users.addRow(QStringLiteral("Taro"));
    users.setCell(taro, UserRow::kUserName, QStringLiteral("taro@example.jp"));
    users.setCell(taro, UserRow::kUserId, QStringLiteral("0005"));
    users.setCell(taro, UserRow::kAcountId, QStringLiteral("0001"));
    // Taro writes to Hanako: the pairing is found by both addresses.
    users.setCell(taro, UserRow::kOriginalHost, QStringLiteral("hanako@home.jp"));

    Table& box = boxes.box(0);
    const int known = addMail(0, QStringLiteral("known"), daysAgo(1));
    const int other = addMail(0, QStringLiteral("other"), daysAgo(1));
    const int owned = addMail(0, QStringLiteral("owned"), daysAgo(1));
    for (int r : {known, other, owned}) {
        box.setCell(r, MailRow::kFrom, QStringLiteral("taro@example.jp"));
        box.setCell(r, MailRow::kTo, QStringLiteral("hanako@home.jp"));
    }
    box.setCell(other, MailRow::kFrom, QStringLiteral("stranger@else.jp"));
    box.setCell(owned, MailRow::kUserInfo, QStringLiteral("0009"));
    // Only the first character of a state is replaced: "Xabc" becomes "済abc" in mode 1.
    box.setCell(known, MailRow::kState, QStringLiteral("Xabc"));
    box.setCell(other, MailRow::kState, QStringLiteral("削除"));
    TableChangedFlags[0] = 0;

    EXPECT_EQ(Housekeeping::MailUserSet(box, 1, 0, 0, 0), 0) << "only the receive and send sides";
    // Mode 1 opens the user dialog for every row without a user; no window
    // shows it here, so it counts as cancelled and no row gets a user.
    EXPECT_EQ(Housekeeping::MailUserSet(box, 0, 1, 0, 0), 0);
    // The answer 0 and the empty user belong together, yet mode 1 has already marked the state as
    // done. The state 削除 of other is left as it is, which the check further down confirms.
    EXPECT_EQ(box.cell(known, MailRow::kUserInfo), QString());
    EXPECT_EQ(box.cell(known, MailRow::kState), QStringLiteral("済abc"));
    EXPECT_EQ(Housekeeping::MailUserSet(box, 0, 0, 0, 0), -1);
    EXPECT_EQ(box.cell(known, MailRow::kUserInfo), QStringLiteral("0005"));
    EXPECT_EQ(box.cell(other, MailRow::kState), QStringLiteral("削除"));
    EXPECT_EQ(box.cell(other, MailRow::kUserInfo), QString());
    EXPECT_EQ(box.cell(owned, MailRow::kUserInfo), QStringLiteral("0009")) << "a row with a user is left alone";
    // The flag was cleared before the calls, so -1 shows that giving a row its user marks the box
    // for the next save.
    EXPECT_EQ(TableChangedFlags[0], -1);

    box.setCell(known, MailRow::kUserInfo, QString());
    box.setCell(known, MailRow::kState, QString());
    // The third number picks a single row, here known; with 0, as in the calls before, the whole
    // table is gone through.
    EXPECT_EQ(Housekeeping::MailUserSet(box, 0, 0, known, 0), -1);
    EXPECT_EQ(box.cell(known, MailRow::kState), QString()) << "mode 0 leaves the state";
    RegisterTable(MailBoxes::kUsers, nullptr);
}

}  // namespace
