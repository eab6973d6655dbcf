/*
 * Exercises moving, deleting, packing and marking mails on a temporary station of box tables, mail
 * files, a folder tree and a shown list. A test adds mails to boxes, opens a node with some rows
 * selected, queues the answers to coming questions and calls a MailMoves function. It then checks
 * that list, box table, file and, where it matters, saved index and tree counts agree. Failures
 * are provoked with directories standing in the way or a file size limit, and beeps, log lines and
 * message boxes are gathered by the station. The last test needs no station and queries a bare
 * table.
 */
#include "mailbox/moves/mail_moves.h"

#include "foundation/channel/channel_words.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/saved_mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "maillib/regist/mail_file_regist.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/save_folders.h"
#include "store/tree/saved_mail_names.h"
#include "store/tree/tree_nodes.h"
#include "store/tree/user_folders.h"
#include "tests/mailbox/moves/move_station.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/outside_tool.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <functional>

namespace {

using kivotest::FileBytes;
using kivotest::MoveStation;
using kivotest::WriteBytes;

// The 状態 follows from both ends of the move. Into 圧縮 or 削除 it keeps the number of the box the mail
// came from, so 3 to 5 gives " 3". Out of them into 受信済 or 送信済 it becomes 済, and into 受信 it is
// empty. Between 受信 and 受信済 it stays empty.
TEST_F(MoveStation, EverySourceAndTargetLeavesTheFileAndTheRowWhereTheyBelong) {
    struct Case {
        int from, fromPosition, to, toPosition;
        const char* state;  // 状態 of the moved row
    } cases[] = {
        {0, FixedNodes::kReceive, 1, FixedNodes::kReceived, ""},
        {1, FixedNodes::kReceived, 0, FixedNodes::kReceive, ""},
        {0, FixedNodes::kReceive, 4, FixedNodes::kPacked, " 0"},
        {4, FixedNodes::kPacked, 0, FixedNodes::kReceive, ""},
        {3, FixedNodes::kSent, 5, FixedNodes::kDeleted, " 3"},
        {5, FixedNodes::kDeleted, 3, FixedNodes::kSent, "済"},
        {2, FixedNodes::kSend, 4, FixedNodes::kPacked, " 2"},
        {4, FixedNodes::kPacked, 1, FixedNodes::kReceived, "済"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(c.from).arg(c.to).toStdString());
        // A mail of the source box: registered into 受信 and brought there.
        const bool packedFirst = c.from == MailBoxes::kPacked;
        // 圧縮 holds archives, and addMail puts down a plain file. A mail that is to start there is
        // therefore added to 受信 and packed by a real move first.
        const QString id = addMail(packedFirst ? MailBoxes::kReceive : c.from, ++n);
        ASSERT_FALSE(id.isEmpty());
        // Taken before any move, so that the content can be compared after it went through a
        // rename or through packing and unpacking.
        const QByteArray bytes = FileBytes(MailBoxPath(packedFirst ? MailBoxes::kReceive : c.from) + id);
        ASSERT_FALSE(bytes.isEmpty());
        if (packedFirst) {
            open(FixedNodes::kReceive, MailBoxes::kReceive, {id});
            ASSERT_EQ(MailMoves::MailFolderIdou(scene, key(FixedNodes::kPacked)), -1);
        }
        open(c.fromPosition, c.from, {id});
        // A result of -1 says the target was accepted, not that the file arrived: a failed file
        // operation gives -1 as well. The checks below therefore look at list, tables and files
        // one by one.
        ASSERT_EQ(MailMoves::MailFolderIdou(scene, key(c.toPosition)), -1);
        EXPECT_EQ(listRowOf(id), 0);
        EXPECT_EQ(rowOf(c.from, id), 0);
        const int row = rowOf(c.to, id);
        ASSERT_GT(row, 0);
        EXPECT_EQ(boxes.box(c.to).cell(row, MailRow::kState), QString::fromUtf8(c.state));
        // The row is rewritten to name its new box, with the leading space these cells carry: a
        // move to box 4 leaves " 4".
        EXPECT_EQ(boxes.box(c.to).cell(row, MailRow::kOriginalBox), QStringLiteral(" %1").arg(c.to));
        EXPECT_FALSE(QFileInfo::exists(MailBoxPath(c.from) + id));
        // Both names are tried because a mail coming from 圧縮 lay there as an archive, not as a
        // plain file.
        EXPECT_FALSE(QFileInfo::exists(MailBoxPath(c.from) + id + QStringLiteral(".lzh")));
        if (c.to == MailBoxes::kPacked) {
            EXPECT_FALSE(QFileInfo::exists(MailBoxPath(4) + id));
            const auto listing = kivotest::RunTool(QStringLiteral("lha"), {QStringLiteral("l"), MailBoxPath(4) + id + QStringLiteral(".lzh")});
            ASSERT_TRUE(listing);
            EXPECT_TRUE(listing->contains(id.toUtf8()));
            const auto content = kivotest::RunTool(QStringLiteral("lha"), {QStringLiteral("pq"), MailBoxPath(4) + id + QStringLiteral(".lzh"), id});
            ASSERT_TRUE(content);
            // Only the end is compared, which tolerates anything the tool prints ahead of the mail
            // itself.
            EXPECT_TRUE(content->endsWith(bytes));
        } else {
            EXPECT_TRUE(QFileInfo(MailBoxPath(c.to) + id).isFile());
            EXPECT_EQ(FileBytes(MailBoxPath(c.to) + id), bytes);
        }
        if (c.to == MailBoxes::kReceive) {
            // A mail brought back into 受信 counts as unread again, so its last access must be
            // empty.
            EXPECT_TRUE(boxes.box(c.to).cell(row, MailRow::kLastAccess).isEmpty());
        }
    }
    EXPECT_EQ(beeps, 0);
}

// Here the result is 0: neither target can take the mail, so the move is turned down before any
// row or file is touched.
TEST_F(MoveStation, RefusedMovesChangeNothing) {
    const QString id = addMail(0, 1);
    open(FixedNodes::kReceive, 0, {id});
    EXPECT_EQ(MailMoves::MailFolderIdou(scene, key(FixedNodes::kReceive)), 0) << "the open node itself";
    EXPECT_EQ(MailMoves::MailFolderIdou(scene, key(FixedNodes::kSettings)), 0) << "no box, no save folder";
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_GT(rowOf(0, id), 0);
}

TEST_F(MoveStation, AFailedFileOperationKeepsRowAndFileBeepsAndLogs) {
    // Something in the way in the target box, and a full disk while packing.
    struct Case {
        int to, toPosition;
        bool fullDisk;
    } cases[] = {{1, FixedNodes::kReceived, false}, {4, FixedNodes::kPacked, true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const QString id = addMail(0, ++n);
        const QByteArray bytes = FileBytes(MailBoxPath(0) + id);
        if (!c.fullDisk) {
            // A directory under the mail's own name occupies the target path, so the file cannot
            // be put there.
            ASSERT_TRUE(QDir().mkpath(MailBoxPath(c.to) + id));
        }
        open(FixedNodes::kReceive, 0, {id});
        const int beepsBefore = beeps;
        {
            // The limit is in force for the packing case only, and the inner block ends it before
            // the checks and before the next round writes its mail.
            std::optional<kivotest::FileSizeLimit> limit;
            if (c.fullDisk) limit.emplace(16);
            // Still -1 although nothing was moved; only the kept row, the beep and the log tell of
            // the failure.
            EXPECT_EQ(MailMoves::MailFolderIdou(scene, key(c.toPosition)), -1);
        }
        ASSERT_GT(listRowOf(id), 0) << "the row stays in the list";
        // The row keeps its selection too, so the user can try the same move again.
        EXPECT_TRUE(list.isSelected(listRowOf(id)));
        EXPECT_GT(rowOf(0, id), 0);
        EXPECT_EQ(rowOf(c.to, id), 0);
        EXPECT_EQ(FileBytes(MailBoxPath(0) + id), bytes);
        // An archive broken off by the limit must not be left behind beside the intact mail.
        EXPECT_FALSE(QFileInfo::exists(MailBoxPath(4) + id + QStringLiteral(".lzh")));
        // One beep for one failed mail, counted from before the move because the counter runs on
        // over both cases.
        EXPECT_EQ(beeps, beepsBefore + 1);
        ASSERT_FALSE(logged.isEmpty());
        EXPECT_TRUE(logged.last().contains(id));
    }
}

TEST_F(MoveStation, SaveFoldersTakeAFreeNameAndGiveUpOnlyRegisteredFiles) {
    const int saveNode = TreeModule::CreateSaveFolder(tree, tree.fixedIndex(FixedNodes::kSaveHolder), QStringLiteral("旅行"));
    ASSERT_GT(saveNode, 0);
    const QString folder = TreeModule::SaveFolderPath(tree, saveNode, -1);
    const QString first = addMail(1, 1);
    // The saved name is made from the mail's row, so it has to be worked out before the move takes
    // that row out of the box.
    const QString name = TreeModule::SavedMailFileName(boxes.box(1), rowOf(1, first)) + QStringLiteral(".eml");
    // A file of the saved name is there already: the mail gets a free name.
    ASSERT_TRUE(WriteBytes(folder + name, "someone else's file"));
    const QByteArray bytes = FileBytes(MailBoxPath(1) + first);
    open(FixedNodes::kReceived, 1, {first});
    ASSERT_EQ(MailMoves::MailFolderIdou(scene, tree.key(saveNode)), -1);
    EXPECT_EQ(FileBytes(folder + name), QByteArray("someone else's file"));
    // The free name puts ～ before the extension: chopped(4) drops ".eml", so "x.eml" becomes
    // "x～.eml".
    const QString freeName = name.chopped(4) + QStringLiteral("～.eml");
    EXPECT_EQ(FileBytes(folder + freeName), bytes);
    EXPECT_EQ(rowOf(1, first), 0);
    EXPECT_FALSE(QFileInfo::exists(MailBoxPath(1) + first));

    // Back into 受信: registered, then the saved file goes; a file the
    // registration refuses stays.
    ASSERT_TRUE(WriteBytes(folder + QStringLiteral("broken.lzh"), "not an archive"));
    // Opens the save folder by hand: node, key and fixed ancestor are set together, then the list
    // gets the columns of saved mails and is filled from the files on disk. The broken archive is
    // written earlier so that it appears as a row.
    scene.openNode = saveNode;
    scene.openNodeKey = tree.key(saveNode);
    scene.openFixed = TreeModule::FixedAncestorIndex(tree, saveNode);
    AllDEF::SetTableColumns(TableKinds::kSavedMail, list);
    TreeModule::SyncSaveFolder(tree, saveNode, list, 1);
    // Selects the mail saved under the free name and the broken archive, and leaves out the file
    // that was there first.
    for (int r = 1; r <= list.rowCount(); ++r)
        list.setSelected(r, list.cell(r, SavedMailRow::kFileName) != name);
    ASSERT_EQ(MailMoves::MailFolderIdou(scene, key(FixedNodes::kReceive)), -1);
    EXPECT_FALSE(QFileInfo::exists(folder + freeName));
    // The mail is found again under the id it had before it was saved, so the way out and back
    // loses neither id nor content.
    EXPECT_GT(rowOf(0, first), 0);
    EXPECT_EQ(FileBytes(MailBoxPath(0) + first), bytes);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("broken.lzh")));
    EXPECT_TRUE(QFileInfo::exists(folder + name));
}

// A saved mail brought into メモ帳 or 圧縮 gets the 状態 an import gives it
// there (a mail of no account of ours: received).
TEST_F(MoveStation, ASavedMailMovedIntoMemoOrPackedGetsTheImportsState) {
    const int saveNode = TreeModule::CreateSaveFolder(tree, tree.fixedIndex(FixedNodes::kSaveHolder), QStringLiteral("旅行"));
    ASSERT_GT(saveNode, 0);
    const QString folder = TreeModule::SaveFolderPath(tree, saveNode, -1);
    ASSERT_TRUE(QDir().mkpath(WorkFolder()));  // where 圧縮's registration packs from
    struct Case {
        int box, position;
    } cases[] = {{MailBoxes::kMemo, FixedNodes::kMemo}, {MailBoxes::kPacked, FixedNodes::kPacked}};
    // Numbers both the file name and the mail in it, so the second round does not bring in the
    // first round's mail again.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const QString name = QStringLiteral("saved%1.eml").arg(++n);
        ASSERT_TRUE(WriteBytes(folder + name, kivotest::MoveTestMail(n)));
        scene.openNode = saveNode;
        scene.openNodeKey = tree.key(saveNode);
        scene.openFixed = TreeModule::FixedAncestorIndex(tree, saveNode);
        AllDEF::SetTableColumns(TableKinds::kSavedMail, list);
        TreeModule::SyncSaveFolder(tree, saveNode, list, 1);
        // Just the file of this round is selected.
        for (int r = 1; r <= list.rowCount(); ++r) list.setSelected(r, list.cell(r, SavedMailRow::kFileName) == name);
        ASSERT_EQ(MailMoves::MailFolderIdou(scene, key(c.position)), -1);
        // Each target starts empty and gets one mail, so the new row is row 1. The log is printed
        // on failure because it may name the file that was refused.
        ASSERT_EQ(boxes.box(c.box).rowCount(), 1) << logged.join(u'|').toStdString();
        EXPECT_EQ(boxes.box(c.box).cell(1, MailRow::kState), QStringLiteral(" 1"));
        EXPECT_FALSE(QFileInfo::exists(folder + name));
    }
}

// One run through the ways of deleting: without a question from 受信, with a question for each mail
// in 削除, and with the shorter form for a single row. Each step works on what the one before left.
TEST_F(MoveStation, DeleteAsksByModeMovesIntoDeletedOrErasesAndTellsTheNotifier) {
    // The notifier has to be running before the deletion, since the lines checked below are the
    // ones it took.
    ASSERT_TRUE(Companions::TaskActiveChkAndStart(SlotPopUp));
    const QString a = addMail(0, 1);
    const QString b = addMail(0, 2);
    open(FixedNodes::kReceive, 0, {a, b});
    EXPECT_EQ(MailMoves::MailDelete(scene, list, 0, -1), -1);
    EXPECT_TRUE(asked.isEmpty()) << "受信 asks nothing";
    EXPECT_EQ(boxes.box(5).rowCount(), 2);
    // The deleted mail remembers that it came from box 0, which a later restore can go by.
    EXPECT_EQ(boxes.box(5).cell(1, MailRow::kState), QStringLiteral(" 0"));
    EXPECT_TRUE(QFileInfo(MailBoxPath(5) + a).isFile());
    EXPECT_TRUE(main.waitTook(SlotPopUp, 2));
    EXPECT_TRUE(main.took(SlotPopUp).contains(QStringLiteral("All\tRM\t") + a));

    // In 削除: a question each; skip keeps, "all" erases the rest.
    open(FixedNodes::kDeleted, 5, {a, b});
    // The first question is answered with skip and the second with "all", so of two mails one
    // stays and one is erased.
    answers = {3, 5};
    EXPECT_EQ(MailMoves::MailDelete(scene, list, 5, -1), -1);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("1 削除 ")));
    EXPECT_TRUE(asked[0].endsWith(QStringLiteral("を削除しますか？\n")));
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(boxes.box(5).rowCount(), 1);
    // Adding the two results counts the files left. It must be 1, whichever of the two mails was
    // asked about first.
    EXPECT_EQ(QFileInfo::exists(MailBoxPath(5) + a) + QFileInfo::exists(MailBoxPath(5) + b), 1);

    // One row selected: the two-button form; cancel leaves it.
    asked.clear();
    // The skipped row is still selected and no new answer is queued. The result is 0 because
    // nothing was deleted.
    EXPECT_EQ(MailMoves::MailDelete(scene, list, 5, -1), 0);
    ASSERT_EQ(asked.size(), 1);
    // The digit at the front is the form of the question: 1 was used above for several rows, 0 is
    // the form for one.
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("0 削除 ")));
    EXPECT_EQ(list.rowCount(), 1);
}

// The same obstacle as in a failed move, but MailDelete returns 0 when no mail could go, where
// MailFolderIdou returns -1. Row, file and 削除 must all be as before.
TEST_F(MoveStation, ADeletionIntoDeletedThatCannotMoveTheFileKeepsTheMail) {
    const QString id = addMail(0, 1);
    const QByteArray bytes = FileBytes(MailBoxPath(0) + id);
    ASSERT_TRUE(QDir().mkpath(MailBoxPath(5) + id));  // something in the way
    open(FixedNodes::kReceive, 0, {id});
    EXPECT_EQ(MailMoves::MailDelete(scene, list, 0, -1), 0);
    EXPECT_GT(listRowOf(id), 0);
    EXPECT_GT(rowOf(0, id), 0);
    EXPECT_EQ(boxes.box(5).rowCount(), 0);
    EXPECT_EQ(FileBytes(MailBoxPath(0) + id), bytes);
    EXPECT_EQ(beeps, 1);
    // value() with the last index gives an empty string if nothing was logged, so the check fails
    // instead of reading outside the list.
    EXPECT_TRUE(logged.value(logged.size() - 1).contains(id));
}

TEST_F(MoveStation, DeletionTouchesOnlyTheFileItWasAskedFor) {
    // A saved file named with a pattern sign goes alone; a row whose mail lies
    // in no box erases nothing in the program folder.
    const int saveNode = TreeModule::CreateSaveFolder(tree, tree.fixedIndex(FixedNodes::kSaveHolder), QStringLiteral("s"));
    const QString folder = TreeModule::SaveFolderPath(tree, saveNode, -1);
    // Read as a pattern, the first name would match all three files; taken literally it names one.
    for (const char* name : {"*.eml", "a.eml", "b.eml"}) ASSERT_TRUE(WriteBytes(folder + QLatin1String(name), "x"));
    scene.openNode = saveNode;
    AllDEF::SetTableColumns(TableKinds::kSavedMail, list);
    TreeModule::SyncSaveFolder(tree, saveNode, list, 1);
    for (int r = 1; r <= list.rowCount(); ++r) list.setSelected(r, list.cell(r, SavedMailRow::kFileName) == QStringLiteral("*.eml"));
    answers = {6};
    EXPECT_EQ(MailMoves::MailDelete(scene, list, -2, -1), -1);
    EXPECT_TRUE(asked.value(0).contains(QStringLiteral("【*.eml】")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{QStringLiteral("a.eml"), QStringLiteral("b.eml")}));

    const QString stray = QStringLiteral("0123456789abcdef0123456789abcdef");
    ASSERT_TRUE(WriteBytes(MailBoxPath(7) + stray, "program folder file"));
    AllDEF::SetTableColumns(TableKinds::kMail, list);
    list.clearRows();
    const int r = list.addRow(QStringLiteral("stray"));
    // Only the id is filled in. The cell for the box stays empty, so nothing in the row says where
    // its mail lies.
    list.setCell(r, MailRow::kMessageId, stray);
    list.setSelected(r, true);
    answers = {6};
    EXPECT_EQ(MailMoves::MailDelete(scene, list, -1, 0), -1);
    // The row leaves the list although there was no mail file to erase, and the file of the same
    // name in the program folder stays.
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(MailBoxPath(7) + stray));
}

// 削除 keeps a packed mail deleted there as its archive: erasing it takes
// the archive too, or the rebuild would bring the mail back as a stray.
TEST_F(MoveStation, ErasingFromDeletedTakesAPackedMailsArchive) {
    const QString id = addMail(5, 1);
    // Renaming is enough here: the test is about which names are erased, so the content need not
    // be a real archive.
    ASSERT_TRUE(QFile::rename(MailBoxPath(5) + id, MailBoxPath(5) + id + QStringLiteral(".lzh")));
    open(FixedNodes::kDeleted, 5, {id});
    answers = {6};
    EXPECT_EQ(MailMoves::MailDelete(scene, list, 5, -1), -1);
    EXPECT_EQ(rowOf(5, id), 0);
    // The pattern covers the plain name and the archive name alike, so neither may be left.
    EXPECT_TRUE(QDir(MailBoxPath(5)).entryList({id + QStringLiteral("*")}, QDir::Files).isEmpty());
}

// The viewer's DEL puts a packed mail into 削除 as its archive: moved out
// again, the archive is unpacked (or goes back to 圧縮 as it is), and the row
// follows the file.
TEST_F(MoveStation, APackedMailDeletedAsItsArchiveMovesOutWithItsRow) {
    struct Case {
        int to, toPosition;
    } cases[] = {{MailBoxes::kReceived, FixedNodes::kReceived}, {MailBoxes::kPacked, FixedNodes::kPacked}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const QString id = addMail(MailBoxes::kDeleted, ++n);
        const QString plain = MailBoxPath(MailBoxes::kDeleted) + id;
        const QByteArray bytes = FileBytes(plain);
        // Packs in place: the archive appears beside the plain file, which is then gone, as the
        // next line makes sure. The row in 削除 stays unchanged and still names the mail by its id.
        ASSERT_EQ(MailEasyOutModule::LzhPack(0, plain, plain, -1, QStringLiteral(".lzh")), -1);
        ASSERT_FALSE(QFileInfo::exists(plain));
        open(FixedNodes::kDeleted, MailBoxes::kDeleted, {id});
        EXPECT_EQ(MailMoves::MailFolderIdou(scene, key(c.toPosition)), -1);
        EXPECT_EQ(rowOf(MailBoxes::kDeleted, id), 0);
        EXPECT_GT(rowOf(c.to, id), 0);
        // Checks for leftovers under either name, because unpacking passes through both.
        EXPECT_TRUE(QDir(MailBoxPath(MailBoxes::kDeleted)).entryList({id + QStringLiteral("*")}, QDir::Files).isEmpty());
        if (c.to == MailBoxes::kPacked) {
            QStringList members;
            MailEasyOutModule::LzhFileListGet(0, MailBoxPath(c.to) + id + QStringLiteral(".lzh"), QString(), -1, members);
            // The archive must hold exactly one member, named by the id; being packed a second
            // time would show here as another name.
            EXPECT_EQ(members, QStringList{id});
        } else {
            EXPECT_EQ(FileBytes(MailBoxPath(c.to) + id), bytes);
        }
    }
    // Neither route may have gone through a failed attempt, which would have beeped.
    EXPECT_EQ(beeps, 0);
}

// Runs the same pack twice, first under a 16 byte limit that makes it fail and then without one.
// The second run has to find everything the first left in order.
TEST_F(MoveStation, AFailedPackTellsTheUserAndKeepsTheMail) {
    const QString id = addMail(1, 1);
    open(FixedNodes::kReceived, 1, {id});
    answers = {6};
    {
        kivotest::FileSizeLimit limit(16);
        MailMoves::MailPack(scene);
    }
    ASSERT_EQ(boxed.size(), 1);
    EXPECT_TRUE(boxed[0].startsWith(QStringLiteral("3 10 ")));
    EXPECT_TRUE(boxed[0].endsWith(QStringLiteral("の圧縮に失敗しました")));
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_GT(rowOf(1, id), 0);
    // All three must hold after the failure: the row in the list, the row in the box, and the
    // plain file. The archive in 圧縮 must not exist.
    EXPECT_TRUE(QFileInfo(MailBoxPath(1) + id).isFile());
    EXPECT_FALSE(QFileInfo::exists(MailBoxPath(4) + id + QStringLiteral(".lzh")));

    // The list is not opened again, so this run succeeds only if the failed one left the row
    // selected.
    answers = {6};
    MailMoves::MailPack(scene);
    EXPECT_EQ(list.rowCount(), 0);
    const int packed = rowOf(4, id);
    ASSERT_GT(packed, 0);
    // The packed row keeps box 1, where the mail came from, as its 状態.
    EXPECT_EQ(boxes.box(4).cell(packed, MailRow::kState), QStringLiteral(" 1"));
    // Placed after the checks that need no outside tool, so those still run on a machine without
    // it.
    KIVO_SKIP_WITHOUT_TOOL("lhasa");
    const auto listing = kivotest::RunTool(QStringLiteral("lhasa"), {QStringLiteral("l"), MailBoxPath(4) + id + QStringLiteral(".lzh")});
    ASSERT_TRUE(listing);
    EXPECT_TRUE(listing->contains(id.toUtf8()));
}

// The plain file of a packed mail goes only once 圧縮's index names its
// archive: when that index cannot be saved (as when a kill comes first), the
// plain file stays beside the archive, never an archive without a row.
TEST_F(MoveStation, PackingKeepsThePlainFileUntilThePackedIndexIsSaved) {
    const QString index = TableFileName(MailBoxes::kPacked);
    // The index path becomes a directory with a file in it, which can be neither written as a file
    // nor replaced by one. Saving the index of 圧縮 therefore fails in both runs.
    ASSERT_TRUE(QDir().mkpath(index));
    ASSERT_TRUE(WriteBytes(index + QStringLiteral("/in-the-way"), "x"));
    // The two ways into 圧縮, the pack command and a move to its node, have to keep the same order.
    // Only the pack command is given an answer.
    const std::function<void()> runs[] = {
        [this] {
            answers = {6};
            MailMoves::MailPack(scene);
        },
        [this] { MailMoves::MailFolderIdou(scene, key(FixedNodes::kPacked)); },
    };
    int n = 0;
    for (const auto& run : runs) {
        SCOPED_TRACE(n);
        const QString id = addMail(1, ++n);
        open(FixedNodes::kReceived, 1, {id});
        run();
        // Archive and plain file are both there: a mail doubled for a while can be sorted out
        // later, while an archive without a row could not be found through the index.
        EXPECT_TRUE(QFileInfo(MailBoxPath(MailBoxes::kPacked) + id + QStringLiteral(".lzh")).isFile());
        EXPECT_TRUE(QFileInfo(MailBoxPath(MailBoxes::kReceived) + id).isFile()) << "the plain file went first";
    }
}

TEST_F(MoveStation, ThePopUpHearsWhichMailLeftItsBoxAndWhenMailArrived) {
    ASSERT_TRUE(Companions::TaskActiveChkAndStart(SlotPopUp));
    const QString id = addMail(0, 1);
    // Names box 0 as the one the pop-up is concerned with, so leaving it and arriving in it are
    // both to be reported.
    scene.popUpBox = 0;
    open(FixedNodes::kReceive, 0, {id});
    ASSERT_EQ(MailMoves::MailFolderIdou(scene, key(FixedNodes::kReceived)), -1);
    // Waiting for the first line before the second move keeps the two in a known order for the
    // exact comparison.
    ASSERT_TRUE(main.waitTook(SlotPopUp, 1));
    open(FixedNodes::kReceived, 1, {id});
    ASSERT_EQ(MailMoves::MailFolderIdou(scene, key(FixedNodes::kReceive)), -1);
    ASSERT_TRUE(main.waitTook(SlotPopUp, 2));
    // A mail that left is reported with its id and its new box, here " 1". An arrival has an empty
    // id field and names only the box, " 0".
    EXPECT_EQ(main.took(SlotPopUp), (QStringList{QStringLiteral("All\tReFlesh\t") + id + QStringLiteral("\t 1"),
                                                QStringLiteral("All\tReFlesh\t\t 0")}));
}

TEST_F(MoveStation, TheWindowIsServedWhileMailsMovePackAndGo) {
    QStringList ids;
    for (int n = 1; n <= 3; ++n) ids << addMail(1, n);
    const std::function<void()> runs[] = {
        [&] { MailMoves::MailFolderIdou(scene, key(FixedNodes::kSent)); },
        [&] {
            // "All" at the first question covers the three mails, so one answer is enough.
            answers = {5};
            MailMoves::MailPack(scene);
        },
        [&] { MailMoves::MailDelete(scene, list, 3, -1); },
    };
    // The first run takes the mails from box 1 to 3, which is why the second opens box 3 with the
    // same ids. They are packed by then, so the third run gets a fresh mail.
    const int from[] = {1, 3, 3};
    const int position[] = {FixedNodes::kReceived, FixedNodes::kSent, FixedNodes::kSent};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        if (r == 2) ids = {addMail(3, 9)};
        open(position[r], from[r], ids);
        bool running = true;
        bool served = false;
        // A zero timer fires as soon as events are processed. It notes the value of running, so
        // served becomes true only if that happened inside the call and not after it.
        QTimer::singleShot(0, [&] { served = running; });
        runs[r]();
        running = false;
        EXPECT_EQ(list.rowCount(), 0);
        EXPECT_TRUE(served) << "events were served between the rows";
    }
}

// A move of several mails takes them out of the source in one pass and saves
// the target's new rows at the end of its index when they are all that
// changed there; with an unsaved change of its own the target is saved whole.
// Either way each index reads back as its table.
TEST_F(MoveStation, AMoveAppendsItsCopiesToAnUnchangedTargetAndSavesTheRestWhole) {
    // Joins each id with its 状態, so a lost state change shows up as well as a lost row. Sorting
    // leaves the row order out of the comparison.
    const auto idsOf = [](const Table& table) {
        QStringList ids;
        for (int r = 1; r <= table.rowCount(); ++r) ids << table.cell(r, MailRow::kMessageId) + table.cell(r, MailRow::kState);
        ids.sort();
        return ids;
    };
    // Reads the saved index into a fresh table, to compare what is on disk with what is in memory.
    const auto fileIds = [&](int box) {
        Table read;
        AllDEF::SetTableColumns(TableKinds::kMail, read);
        LVBaseModule::LoadTableFile(read, TableFileName(box), 100, 0);
        return idsOf(read);
    };
    int n = 0;
    for (const bool targetChanged : {false, true}) {
        SCOPED_TRACE(targetChanged ? "the target had an unsaved change" : "the target was saved");
        QStringList mails;
        for (int i = 0; i < 5; ++i) mails << addMail(0, ++n);
        const QString kept = addMail(1, ++n);
        for (int box : {0, 1}) {
            // Both indexes are saved and their flags cleared by hand, so that the round starts
            // from files that match the tables. Otherwise the rows just added would count as
            // unsaved changes.
            ASSERT_TRUE(LVBaseModule::SaveTableFile(boxes.box(box), TableFileName(box), 1, -1));
            TableChangedFlags[box] = 0;
        }
        const QByteArray targetBefore = FileBytes(TableFileName(1));
        if (targetChanged) {
            // Changes a row that takes no part in the move. Appending alone would leave its old 状態
            // in the file.
            boxes.box(1).setCell(rowOf(1, kept), MailRow::kState, QStringLiteral("済"));
            TableChangedFlags[1] = -1;
        }
        // Every second mail is moved, so the rows to be taken out do not lie together and mails 1
        // and 3 must stay.
        const QStringList moving = {mails[0], mails[2], mails[4]};
        open(FixedNodes::kReceive, 0, moving);
        ASSERT_EQ(MailMoves::MailFolderIdou(scene, key(FixedNodes::kReceived)), -1);
        EXPECT_EQ(list.rowCount(), 2);
        for (const QString& id : moving) {
            EXPECT_EQ(rowOf(0, id), 0);
            EXPECT_GT(rowOf(1, id), 0);
            EXPECT_TRUE(QFileInfo(MailBoxPath(1) + id).isFile());
        }
        EXPECT_GT(rowOf(0, mails[1]), 0);
        EXPECT_GT(rowOf(0, mails[3]), 0);
        const QByteArray targetAfter = FileBytes(TableFileName(1));
        // When rows were only appended, the old file is an exact beginning of the new one. After
        // the change to the kept row a whole save writes different bytes there, so the old content
        // no longer leads the file.
        EXPECT_EQ(targetAfter.startsWith(targetBefore), !targetChanged);
        for (int box : {0, 1}) {
            // The move itself has to save both boxes; a flag still set would mean a change not yet
            // on disk.
            EXPECT_EQ(TableChangedFlags[box], 0) << box;
            EXPECT_EQ(fileIds(box), idsOf(boxes.box(box))) << box;
        }
        // Empties both boxes, so that the second round again finds five mails and one kept row.
        // The counter n runs on, which gives it new mails.
        boxes.box(0).clearRows();
        boxes.box(1).clearRows();
    }
}

// A user folder under 受信済 is a view of that box, so filing a mail there moves no file. The mail
// leaves the shown list, since the open node is the box itself, while its row stays and carries
// the folder's key.
TEST_F(MoveStation, IntoAUserFolderOnlyTheTreeInfoChanges) {
    const int folder = TreeModule::CreateUserFolder(tree, tree.fixedIndex(FixedNodes::kReceived), QStringLiteral("家族"));
    ASSERT_GT(folder, 0);
    const QString id = addMail(1, 1);
    const QByteArray bytes = FileBytes(MailBoxPath(1) + id);
    open(FixedNodes::kReceived, 1, {id});
    ASSERT_EQ(MailMoves::MailFolderIdou(scene, tree.key(folder)), -1);
    EXPECT_EQ(list.rowCount(), 0);
    ASSERT_GT(rowOf(1, id), 0);
    EXPECT_EQ(boxes.box(1).cell(rowOf(1, id), MailRow::kTreeInfo), tree.key(folder));
    EXPECT_EQ(FileBytes(MailBoxPath(1) + id), bytes);
}

// Whatever the tree showed before (99 and 7: counts gone astray), each route
// leaves every box it changed counted from the box's table, the user's
// folders from the rows filed in them, and the open node from its list; the
// boxes it did not touch keep what they showed.
TEST_F(MoveStation, EveryRouteCountsTheBoxesItChangedFromTheirTables) {
    const int folder = TreeModule::CreateUserFolder(tree, tree.fixedIndex(FixedNodes::kReceived), QStringLiteral("家族"));
    ASSERT_GT(folder, 0);
    QStringList received;
    for (int n = 1; n <= 3; ++n) received << addMail(0, n);
    const QString kept = addMail(1, 4);
    // Reads the number in the last pair of brackets of a node's text: "x[99]" is cut to "99]" and
    // then to 99. Searching from the end tolerates a bracket in the name.
    const auto count = [this](int node) {
        const QString text = tree.text(node);
        return text.mid(text.lastIndexOf(u'[') + 1).chopped(1).toInt();
    };
    // Writes wrong counts over the tree before each route. A 99 or 7 found afterwards shows that
    // the node was left alone, and any other number that it was counted anew.
    const auto drift = [&] {
        for (int position : {FixedNodes::kReceive, FixedNodes::kReceived, FixedNodes::kPacked, FixedNodes::kDeleted})
            tree.setText(tree.fixedIndex(position), tree.tag(tree.fixedIndex(position)) + QStringLiteral("[99]"));
        tree.setText(folder, tree.tag(folder) + QStringLiteral("[7]"));
    };
    const auto expectCounts = [&](int receive, int receivedBox, int filed, int packed, int deleted) {
        EXPECT_EQ(count(tree.fixedIndex(FixedNodes::kReceive)), receive);
        EXPECT_EQ(count(tree.fixedIndex(FixedNodes::kReceived)), receivedBox);
        EXPECT_EQ(count(folder), filed);
        EXPECT_EQ(count(tree.fixedIndex(FixedNodes::kPacked)), packed);
        EXPECT_EQ(count(tree.fixedIndex(FixedNodes::kDeleted)), deleted);
        EXPECT_EQ(count(scene.openNode), list.rowCount()) << "the open node counts its list";
    };

    drift();
    open(FixedNodes::kReceive, 0, {received[0]});
    ASSERT_EQ(MailMoves::MailDelete(scene, list, 0, -1), -1);
    // 受信 had three mails and gives one to 削除, so they show 2 and 1; the others keep the wrong
    // counts.
    expectCounts(2, 99, 7, 99, 1);

    drift();
    open(FixedNodes::kDeleted, 5, {received[0]});
    ASSERT_EQ(MailMoves::MailFolderIdou(scene, key(FixedNodes::kReceive)), -1) << "restored";
    // Restoring changes the same two boxes the other way, back to 3 and 0.
    expectCounts(3, 99, 7, 99, 0);

    drift();
    open(FixedNodes::kReceived, 1, {kept});
    ASSERT_EQ(MailMoves::MailFolderIdou(scene, tree.key(folder)), -1) << "filed";
    // 受信済 is the open node: it counts the list the filed row left.
    expectCounts(99, 0, 1, 99, 99);

    drift();
    open(FixedNodes::kReceive, 0, {received[1]});
    answers = {6};
    MailMoves::MailPack(scene);
    // Packing the second mail changes 受信 and 圧縮. The mail filed before is not touched, so its
    // folder still shows 7.
    expectCounts(2, 99, 7, 1, 99);

    drift();
    open(FixedNodes::kReceive, 0, {received[2]});
    ASSERT_EQ(MailMoves::MailFolderIdou(scene, tree.key(folder)), -1) << "into the folder from 受信";
    // The first mail was restored and is the one left in 受信. 受信済 now holds the kept mail and this
    // one, both filed in the folder, so box and folder show 2 each.
    expectCounts(1, 2, 2, 99, 99);
}

TEST_F(MoveStation, MarkedMailsAreDeletedByMode) {
    // Mode 0 asks and moves into 削除; mode 1 asks and erases. Unmarked rows stay.
    const QString kept = addMail(0, 1);
    const QString marked = addMail(0, 2);
    // The order of the modes matters: mode 1 erases from 削除 the mail that mode 0 moved there.
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        const int from = mode == 0 ? 0 : 5;
        open(mode == 0 ? FixedNodes::kReceive : FixedNodes::kDeleted, from, {});
        // The list is opened with no row selected, so it is this mark alone that picks the mail.
        // It is written into every row, to clear any mark that was there.
        for (int r = 1; r <= list.rowCount(); ++r)
            list.setCell(r, MailRow::kAutoDelete, list.cell(r, MailRow::kMessageId) == marked ? QStringLiteral("1") : QString());
        answers = {6};
        asked.clear();
        MailMoves::AutoDelMailDelete(scene, mode);
        EXPECT_EQ(asked.size(), 1);
        // One line for both modes: after mode 0 the mail must be in 削除, after mode 1 it must not.
        // The file is checked the same way below.
        EXPECT_EQ(rowOf(5, marked) > 0, mode == 0);
        EXPECT_EQ(QFileInfo::exists(MailBoxPath(5) + marked), mode == 0);
    }
    EXPECT_GT(rowOf(0, kept), 0);
}

// A delete or pack of many rows marks them as it goes and takes them out in
// one pass: wherever the chosen rows lie, exactly the others stay, in their
// order, in the list and in their box's table, and the chosen mails reach 削除
// or 圧縮 (or leave 削除). A list mixing 受信 and 削除 sends rows into 削除 while
// others leave it.
TEST_F(MoveStation, RowsChosenAnywhereLeaveTheListAndTheirTableInOrder) {
    enum class Act { IntoDeleted, EraseDeleted, Pack, Mixed };
    struct Case {
        const char* name;
        Act act;
        std::vector<int> chosen;  // rows of the list of eight
    } cases[] = {
        {"first into 削除", Act::IntoDeleted, {1}},
        {"last into 削除", Act::IntoDeleted, {8}},
        {"adjacent and apart into 削除", Act::IntoDeleted, {2, 3, 5}},
        {"all into 削除", Act::IntoDeleted, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"first and last erased from 削除", Act::EraseDeleted, {1, 8}},
        {"adjacent erased from 削除", Act::EraseDeleted, {3, 4}},
        {"all erased from 削除", Act::EraseDeleted, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"first, adjacent and apart packed", Act::Pack, {1, 2, 4}},
        {"last packed", Act::Pack, {8}},
        {"all packed", Act::Pack, {1, 2, 3, 4, 5, 6, 7, 8}},
        // Rows leave 削除 while copies arrive at its end.
        {"受信 and 削除 in turn", Act::Mixed, {2, 3, 4, 5, 6, 7}},
    };
    const auto idsOf = [](const Table& table) {
        QStringList ids;
        for (int r = 1; r <= table.rowCount(); ++r) ids << table.cell(r, MailRow::kMessageId);
        return ids;
    };
    const auto without = [](QStringList ids, const QStringList& gone) {
        for (const QString& id : gone) ids.removeAll(id);
        return ids;
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int from = c.act == Act::Pack ? MailBoxes::kReceived
                         : c.act == Act::EraseDeleted ? MailBoxes::kDeleted
                                                      : MailBoxes::kReceive;
        // For the mixed case the odd rows of the list come from 削除 and the even ones from 受信. Of
        // the chosen rows 2 to 7, then, 2, 4 and 6 go into 削除 while 3, 5 and 7 are erased from it;
        // rows 1 and 8 stay.
        QList<int> boxesOfRows;
        for (int k = 0; k < 8; ++k)
            boxesOfRows << (c.act == Act::Mixed && k % 2 == 0 ? int(MailBoxes::kDeleted) : from);
        QStringList added;
        for (int box : boxesOfRows) added << addMail(box, ++n);
        // A box table stands in order of its ids.
        for (int box : {from, int(MailBoxes::kDeleted)})
            LVBaseModule::SortTable(-1, boxes.box(box), MailRow::kMessageId, 0);
        // The boxes still hold what earlier cases left, so the list is not filled from a box. The
        // loop below copies in this case's eight mails, which makes the row numbers in the table
        // above valid.
        open(c.act == Act::Pack ? FixedNodes::kReceived : c.act == Act::EraseDeleted ? FixedNodes::kDeleted
                                                                                      : FixedNodes::kReceive,
             -1, {});
        for (int k = 0; k < 8; ++k) {
            Table& box = boxes.box(boxesOfRows[k]);
            // CopyRow gives the number of the new row in the list. The row is deselected at once,
            // so that only the chosen rows are selected later.
            list.setSelected(LVModule::CopyRow(list, box, rowOf(boxesOfRows[k], added[k]), 0, -1), false);
        }
        QStringList chosen;
        for (int row : c.chosen) {
            list.setSelected(row, true);
            chosen << list.cell(row, MailRow::kMessageId);
        }
        // Taken after the setup and before the command, since the expected results are these lists
        // less the chosen ids.
        const QStringList listBefore = idsOf(list);
        const QStringList fromBefore = idsOf(boxes.box(from));
        const QStringList deletedBefore = idsOf(boxes.box(MailBoxes::kDeleted));
        // "All" at the first question, so one answer serves however many rows are chosen.
        answers = {5};
        if (c.act == Act::Pack) MailMoves::MailPack(scene);
        else MailMoves::MailDelete(scene, list, from, -1);

        EXPECT_EQ(idsOf(list), without(listBefore, chosen));
        EXPECT_EQ(idsOf(boxes.box(from)), without(fromBefore, chosen));
        QStringList deletedNow = idsOf(boxes.box(MailBoxes::kDeleted));
        QStringList deletedWanted = deletedBefore;
        // For the mixed case both steps apply: the chosen mails that lay in 削除 are removed from
        // the expected ids, then those that came from 受信 are added.
        if (c.act == Act::EraseDeleted || c.act == Act::Mixed) deletedWanted = without(deletedWanted, chosen);
        if (c.act == Act::IntoDeleted || c.act == Act::Mixed)
            for (const QString& id : chosen)
                if (fromBefore.contains(id)) deletedWanted << id;
        // Both sides are sorted, because this check is about which mails are in 削除 and not about
        // the place where the arriving ones are put.
        deletedNow.sort();
        deletedWanted.sort();
        EXPECT_EQ(deletedNow, deletedWanted);
        for (const QString& id : chosen) {
            if (c.act == Act::Pack) {
                EXPECT_GT(rowOf(MailBoxes::kPacked, id), 0);
                EXPECT_TRUE(QFileInfo::exists(MailBoxPath(MailBoxes::kPacked) + id + QStringLiteral(".lzh")));
            } else {
                // A file belongs in 削除 only if its mail was moved there from 受信. For an erased
                // mail the same check demands that the file is gone.
                const bool intoDeleted = from == MailBoxes::kReceive && fromBefore.contains(id);
                EXPECT_EQ(QFileInfo::exists(MailBoxPath(MailBoxes::kDeleted) + id), intoDeleted) << qPrintable(id);
            }
        }
    }
    EXPECT_EQ(beeps, 0);
}

TEST(MailMoveQueries, SentMailAndSingleSelection) {
    Table list;
    AllDEF::SetTableColumns(TableKinds::kMail, list);
    const int deleted = list.addRow(QStringLiteral("a"));
    list.setCell(deleted, MailRow::kState, QStringLiteral(" 3"));
    // In 削除 the 状態 decides: " 3" says the mail came from box 3, so it counts as a sent one. The
    // same row seen in box 1 does not, and row 0, which is no row, gives 0.
    EXPECT_EQ(MailMoves::IsSendBoxMail(list, 5, deleted), 1);
    EXPECT_EQ(MailMoves::IsSendBoxMail(list, 1, deleted), 0);
    EXPECT_EQ(MailMoves::IsSendBoxMail(list, 4, 0), 0);
    // A list of one row counts as a single selection even with nothing selected. With two rows,
    // one selected still gives -1 and both selected give 0.
    EXPECT_EQ(MailMoves::IsSingleSelect(list), -1);
    list.addRow(QStringLiteral("b"));
    list.setSelected(1, true);
    EXPECT_EQ(MailMoves::IsSingleSelect(list), -1);
    list.setSelected(2, true);
    EXPECT_EQ(MailMoves::IsSingleSelect(list), 0);
}

}  // namespace
