#include "mailbox/commands/list_commands.h"

#include "foundation/channel/channel_words.h"
#include "foundation/controls/list_control.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/saved_mail_row.h"
#include "foundation/tables/rows/user_row.h"
#include "mailbox/moves/mail_moves.h"
#include "foundation/tables/table_kind.h"
#include "maillib/companions/companion_launcher.h"
#include "store/tree/save_folders.h"
#include "tests/mailbox/moves/move_station.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

// The list commands over the move station, every hook writing down its call.
class CommandStation : public kivotest::MoveStation {
protected:
    // The base class goes first because the hooks are written into the scene it prepares. The
    // lambdas hold this and read chosenKey and yesNo at the moment of the call, so a test may
    // change both after setup.
    void SetUp() override {
        MoveStation::SetUp();
        ListCommandHooks& h = scene.commands;
        h.chooseFolder = [this](int mode, const QString& start) {
            // The mode is filled in before the key is joined on, so a percent sign inside a key
            // cannot be taken for a place marker.
            calls << QStringLiteral("chooseFolder %1 ").arg(mode) + start;
            return chosenKey;
        };
        h.askYesNo = [this](const QString& text) {
            calls << QStringLiteral("askYesNo ") + text;
            return yesNo;
        };
        h.consistencyCheck = [this](int box) {
            calls << QStringLiteral("consistencyCheck %1").arg(box);
            return true;
        };
        h.mailHtmlShow = [this] { calls << QStringLiteral("mailHtmlShow"); };
        h.newMailReq = [this] { calls << QStringLiteral("newMailReq"); };
        h.mailPartial = [this] { calls << QStringLiteral("mailPartial"); };
        h.mailRowRebuild = [this] { calls << QStringLiteral("mailRowRebuild"); };
        h.userFuriwakeSet = [this] { calls << QStringLiteral("userFuriwakeSet"); };
        h.mailUserRegist = [this](int row, int sent, int box) {
            calls << QStringLiteral("mailUserRegist %1 %2 %3").arg(row).arg(sent).arg(box);
        };
        h.meiwakuSetFormOpen = [this] { calls << QStringLiteral("meiwakuSetFormOpen"); };
        h.columnChooser = [this](int mode) { calls << QStringLiteral("columnChooser %1").arg(mode); };
        h.fontDialog = [this](bool source) { calls << QStringLiteral("fontDialog %1").arg(source); };
        // Answers without a log line, so the exact comparisons of calls do not depend on how often
        // a command asks for the view mode.
        h.viewMode = [] { return 1; };
    }
    // The lines the stand-in of a slot was sent, from the n-th on.
    QStringList linesOf(int slot, int from) { return main.took(slot).mid(from); }

    QStringList calls;
    // The folder key the chooser hook hands back; it stays empty unless a test sets one.
    QString chosenKey;
    // Answer of the askYesNo hook: 7 is No, 6 is Yes. With No as the default a command goes on
    // past the consistency question instead of stopping for the check.
    int yesNo = 7;
};

// A null call in the table means the entry must reach no hook at all: 7 does its work without one,
// and 99 is far outside the other indexes. The numbers behind mailUserRegist are row 1, sent 0 and
// box 0, for the first mail of 受信.
TEST_F(CommandStation, EachMailListEntryReachesItsCommand) {
    const QString a = addMail(0, 1);
    const QString b = addMail(0, 2);
    struct Case {
        int index;
        const char* call;
    } cases[] = {
        {1, "mailHtmlShow"}, {5, "newMailReq"}, {13, "mailUserRegist 1 0 0"}, {14, "meiwakuSetFormOpen"},
        {19, "mailPartial"}, {20, "mailRowRebuild"}, {21, "userFuriwakeSet"}, {26, "columnChooser 7"},
        {27, "fontDialog 1"}, {7, nullptr}, {99, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        open(FixedNodes::kReceive, 0, {a});
        // Cleared after the list is opened, so the comparison covers the command alone.
        calls.clear();
        // Every row carries its box, so no consistency question comes up.
        ListCommands::MailListCmd(scene, -1, c.index);
        EXPECT_EQ(calls, c.call ? QStringList{QString::fromUtf8(c.call)} : QStringList{});
    }
    (void)b;
}

TEST_F(CommandStation, CompanionEntriesReachTheViewerComposerAndSpeechReader) {
    const QString a = addMail(0, 1);
    const QString b = addMail(0, 2);
    struct Case {
        int index;
        int slot;
        int lines;
        const char* word;
    } cases[] = {
        {0, SlotMailH, 2, "Mail"},   // both selected mails
        {3, SlotMailS, 1, "Send"},   // reply to the current one
        {4, SlotMailS, 1, "Send"},   // forward
        {9, SlotSpeak, 1, "Speak"},  // the titles
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        open(FixedNodes::kReceive, 0, {a, b});
        const int before = int(main.took(c.slot).size());
        ListCommands::MailListCmd(scene, -1, c.index);
        // The lines may come in after the command has returned, so they are waited for. A failure
        // ends the test here, since the loop below would pass unnoticed over an empty list.
        ASSERT_TRUE(main.waitTook(c.slot, before + c.lines));
        for (const QString& line : linesOf(c.slot, before))
            EXPECT_TRUE(line.startsWith(QLatin1String(c.word) + QLatin1Char('\t'))) << line.toStdString();
    }
    // Opening marked both read.
    for (const QString& id : {a, b}) EXPECT_FALSE(boxes.box(0).cell(rowOf(0, id), MailRow::kLastAccess).isEmpty());
}

// With rows but none picked (a list just filled), a command that needs a
// mail says so and acts on no row: the open, reply, forward, move, delete
// and done of the mail menu, the memo's edit, the save folder's open.
TEST_F(CommandStation, ACommandNeedingAMailSaysSoWhenNonePicked) {
    // One mail in 受信 and one in メモ帳, so that the mail commands and the memo command each have a
    // row they could wrongly act on.
    const QString a = addMail(0, 1);
    const QString memo = addMail(6, 2);
    struct Case {
        const char* name;
        int index;
        bool memoList;
    } cases[] = {{"open", 0, false}, {"reply", 3, false},  {"forward", 4, false}, {"move", 16, false},
                 {"delete", 17, false}, {"done", 2, false}, {"memo edit", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.memoList ? FixedNodes::kMemo : FixedNodes::kReceive, c.memoList ? 6 : 0, {});
        // A current row nobody sees highlighted counts as none.
        ListControl(list).setCurrentRow(1, false);
        boxed.clear();
        calls.clear();
        const int viewer = int(main.took(SlotMailH).size()), composer = int(main.took(SlotMailS).size());
        if (c.memoList) ListCommands::MemoListCmd(scene, -1, c.index);
        else ListCommands::MailListCmd(scene, -1, c.index);
        // The whole list of boxes is compared, so exactly one message may have come up, with these
        // leading numbers and this text.
        EXPECT_EQ(boxed, QStringList{QStringLiteral("4 10 メールが選択されていません。\n一覧でメールを選んでから実行してください。")});
        EXPECT_TRUE(calls.isEmpty()) << calls.join(" | ").toStdString();
        // A line that should not come cannot be waited for. Events are pumped for 200 ms to give a
        // wrongly sent one time to arrive before the counts are compared.
        EventWait::pumpFor(200);
        EXPECT_EQ(main.took(SlotMailH).size(), viewer);
        EXPECT_EQ(main.took(SlotMailS).size(), composer);
        // Rows count from 1 and rowOf gives 0 for an id it does not find, so a result above 0
        // means the mail is still in its box.
        EXPECT_GT(rowOf(0, a), 0);
        EXPECT_GT(rowOf(6, memo), 0);
    }
}

// The steps build on one another and must keep their order: a goes from box 0 to 1 and then 3, b
// from 0 to 1 and then 5, and c stays in 0 throughout.
TEST_F(CommandStation, StoreEntriesMoveDeleteAndMarkDone) {
    const QString a = addMail(0, 1);
    const QString b = addMail(0, 2);
    const QString c = addMail(0, 3);
    // 受信済に変更 under 受信 moves every selected mail although each leaves the list.
    open(FixedNodes::kReceive, 0, {a, b});
    ListCommands::MailListCmd(scene, -1, 2);
    EXPECT_GT(rowOf(1, a), 0);
    EXPECT_GT(rowOf(1, b), 0);
    EXPECT_GT(rowOf(0, c), 0);

    // 移動: the chooser in mode 1 from the open node, then the move.
    open(FixedNodes::kReceived, 1, {a});
    chosenKey = key(FixedNodes::kSent);
    ListCommands::MailListCmd(scene, -1, 16);
    // Being the first entry also shows that the step before called no hook. value() gives an empty
    // string on an empty log, where plain indexing would be out of range.
    EXPECT_EQ(calls.value(0), QStringLiteral("chooseFolder 1 ") + key(FixedNodes::kReceived));
    EXPECT_GT(rowOf(3, a), 0);

    // 削除 of a row whose ｵﾘｼﾞﾅﾙﾒｰﾙ番号 is empty while its file lies in 受信済:
    // the consistency question, and No deletes as usual.
    open(FixedNodes::kReceived, 1, {b});
    // Only the cell in the shown list is emptied; the row in the box table is left as it was.
    list.setCell(listRowOf(b), MailRow::kOriginalBox, QString());
    calls.clear();
    ListCommands::MailListCmd(scene, -1, 17);
    // Must hold before calls[0] is read, and it also shows that No started no consistency check.
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(calls[0].startsWith(QStringLiteral("askYesNo 管理データに異常が発生している可能性があります。")));
    EXPECT_GT(rowOf(5, b), 0);
    EXPECT_TRUE(QFileInfo(MailBoxPath(5) + b).isFile());

    // Yes runs the check of both boxes and the command stops.
    open(FixedNodes::kReceive, 0, {c});
    // The row now claims box 1 while its list is that of box 0, which is why the check below runs
    // for both numbers. Box numbers stand in the cells with a leading space.
    list.setCell(listRowOf(c), MailRow::kOriginalBox, QStringLiteral(" 1"));
    yesNo = 6;
    calls.clear();
    ListCommands::MailListCmd(scene, -1, 17);
    EXPECT_EQ(calls.mid(1), (QStringList{QStringLiteral("consistencyCheck 0"), QStringLiteral("consistencyCheck 1")}));
    EXPECT_GT(rowOf(0, c), 0);
}

// Entry 2 moved mails out of 受信 in the test above; from 受信済 the same entry leaves the mail in
// place and fills its last access. The second half files a user row into a tree folder.
TEST_F(CommandStation, MarkDoneOutsideTheReceiveBoxMarksReadAndUsersAreFiled) {
    const QString id = addMail(1, 1);
    open(FixedNodes::kReceived, 1, {id});
    ListCommands::MailListCmd(scene, -1, 2);
    EXPECT_GT(rowOf(1, id), 0) << "the mail stays where it is";
    EXPECT_FALSE(boxes.box(1).cell(rowOf(1, id), MailRow::kLastAccess).isEmpty());

    Table users;
    AllDEF::SetTableColumns(TableKinds::kUser, users);
    // The registry is given the address of a local table, so the last line takes it back before
    // users goes out of scope.
    RegisterTable(MailBoxes::kUsers, &users);
    for (const char* user : {"U1", "U2"}) users.setCell(users.addRow(QLatin1String(user)), UserRow::kUserId, QLatin1String(user));
    list.clearRows();
    AllDEF::SetTableColumns(TableKinds::kUser, list);
    LVModule::RowCopyAll(list, users);
    // Row 2 is U2, so only that user may get the folder key; U1 is there to show that an
    // unselected row keeps its empty cell.
    list.setSelected(2, true);
    scene.openNode = tree.fixedIndex(FixedNodes::kUserSettings);
    scene.openNodeKey = tree.key(scene.openNode);
    EXPECT_EQ(MailMoves::UserFolderIdou(scene, scene.openNodeKey), 0) << "the open node itself";
    EXPECT_EQ(MailMoves::UserFolderIdou(scene, QStringLiteral("TU-25000")), -1);
    // The filed user leaves the shown list, but its row stays in the users table and only its tree
    // id changes.
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(users.cell(2, UserRow::kUserTreeId), QStringLiteral("TU-25000"));
    EXPECT_TRUE(users.cell(1, UserRow::kUserTreeId).isEmpty());
    RegisterTable(MailBoxes::kUsers, nullptr);
}

TEST_F(CommandStation, MemoAndSaveFolderEntries) {
    const QString memo = addMail(6, 1);
    open(FixedNodes::kMemo, 6, {memo});
    ListCommands::MemoListCmd(scene, -1, 0);
    scene.indexes.columns = 7;  // the memo menu was built last
    ListCommands::MemoListCmd(scene, -1, 7);
    ListCommands::MemoListCmd(scene, -1, 8);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("newMailReq"), QStringLiteral("columnChooser 7"),
                                  QStringLiteral("fontDialog 0")}));
    // 削除 runs as the mail list's: memos are erased after a question.
    answers = {6};
    // Unlike a mail of 受信, the memo does not pass into 削除: both its row and its file are gone
    // after one confirmed question.
    ListCommands::MemoListCmd(scene, -1, 2);
    EXPECT_EQ(rowOf(6, memo), 0);
    EXPECT_FALSE(QFileInfo::exists(MailBoxPath(6) + memo));

    const int saveNode =
        TreeModule::CreateSaveFolder(tree, tree.fixedIndex(FixedNodes::kSaveHolder), QStringLiteral("保存先"));
    const QString folder = TreeModule::SaveFolderPath(tree, saveNode, -1);
    // Written before the sync below, because the list is filled from the files that lie in the
    // folder.
    ASSERT_TRUE(kivotest::WriteBytes(folder + QStringLiteral("a.eml"), kivotest::MoveTestMail(9)));
    scene.openNode = saveNode;
    scene.openNodeKey = tree.key(saveNode);
    AllDEF::SetTableColumns(TableKinds::kSavedMail, list);
    TreeModule::SyncSaveFolder(tree, saveNode, list, 1);
    list.setSelected(1, true);
    calls.clear();
    // The column entry is 6 in this menu, so the memo menu's 7 has to be replaced before the
    // command runs. Entry 5 is then the font dialog.
    scene.indexes.columns = 6;
    ListCommands::SaveListCmd(scene, -1, 6);
    ListCommands::SaveListCmd(scene, -1, 5);
    // With an empty key from the chooser nothing is moved, so a.eml is still there for the open
    // and delete steps below.
    chosenKey.clear();
    ListCommands::SaveListCmd(scene, -1, 2);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("columnChooser 19"), QStringLiteral("fontDialog 0"),
                                  QStringLiteral("chooseFolder 12 ") + tree.key(saveNode)}));
    const int before = int(main.took(SlotMailH).size());
    ListCommands::SaveListCmd(scene, -1, 0);
    EXPECT_TRUE(main.waitTook(SlotMailH, before + 1));
    answers = {6};
    ListCommands::SaveListCmd(scene, -1, 3);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("a.eml")));
}

}  // namespace
