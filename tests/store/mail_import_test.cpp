// Mail import: the box question, the box-dependent state of a new row, the
// shown list, the node count and the one save per import, archives
// unpacked out of the way, and files dropped from several folders.
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table_registry.h"
#include "maillib/companions/main_options.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "store/import/mail_file_import.h"
#include "tests/store/import_station.h"

#include <gtest/gtest.h>

namespace {

using kivotest::ImportStation;

// Exercises both entries of the import: MailFileImport for one path or the dialog's choice, and
// MailFilesImport for a list of paths. Answers are laid out before the call: the window's fields
// answer the file dialog and the box question, while boxes.prompts.answers feeds the confirmation
// asked for mails. Afterwards the tests read the returned count, the box tables, the recorded
// questions and the number of index saves.
const QString kImportFamilySender = QStringLiteral("mother@family.example.jp");
const QString kImportForeignSender = QStringLiteral("shop@elsewhere.example.com");

// fromAccount picks a sender that matches the registered account or a foreign one. The state is
// compared exactly, including its leading blank, so " 1" and "1" differ.
struct ImportStateCase {
    const char* name;
    int box;
    bool fromAccount;
    const char* state;  // 状態 of the new row
};

class ImportState : public ::testing::TestWithParam<ImportStateCase> {};

TEST_P(ImportState, NewRowTakesTheStateOfItsBox) {
    const ImportStateCase& c = GetParam();
    ImportStation s;
    s.boxes.addAccount(QStringLiteral("mother"), QStringLiteral("family.example.jp"), QStringLiteral("0001"));
    const QString path =
        s.mailFile(QStringLiteral("a.eml"), c.fromAccount ? kImportFamilySender : kImportForeignSender,
                   QStringLiteral("state"));
    ASSERT_EQ(MailImport::MailFileImport(c.box, path, 0, -1, 0), 1);
    ASSERT_EQ(s.boxes.box(c.box).rowCount(), 1);
    EXPECT_EQ(s.boxes.box(c.box).cell(1, MailRow::kState), QString::fromUtf8(c.state));
    // With no save made by this call, the flag at -1 is what records that the box has unwritten
    // rows.
    EXPECT_EQ(TableChangedFlags[c.box], -1);
    // Without progress the caller saves.
    EXPECT_EQ(s.saves, 0);
}

INSTANTIATE_TEST_SUITE_P(Boxes, ImportState,
                         ::testing::Values(ImportStateCase{"PackedForeign", MailBoxes::kPacked, false, " 1"},
                                           ImportStateCase{"PackedOurs", MailBoxes::kPacked, true, " 3"},
                                           ImportStateCase{"MemoForeign", MailBoxes::kMemo, false, " 1"},
                                           ImportStateCase{"MemoOurs", MailBoxes::kMemo, true, " 3"},
                                           ImportStateCase{"DeletedOurs", MailBoxes::kDeleted, true, " 3"},
                                           ImportStateCase{"ReceivedKeepsEmpty", MailBoxes::kReceived, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MailImport, ThreeFilesIntoTheShownMemoListAreCountedSortedAndSavedOnce) {
    ImportStation s;
    const int memo = s.window.folders.addNode(0, QStringLiteral("TO-0006"), QStringLiteral("メモ帳[2]"),
                                              QStringLiteral("メモ帳"));
    // The memo box's node is also the node on show, so the import has to update both the box table
    // and the visible list.
    s.window.fixed[MailBoxes::kMemo] = memo;
    s.window.shownAt = memo;
    // The files arrive as c, a, b; only sorting by title gives the a, b, c expected below.
    s.window.shown.setSortKey(MailRow::kTitle, 0);
    const QString folder = s.boxes.folder().file(QStringLiteral("in/"));
    for (const char* name : {"c", "a", "b"})
        s.mailFile(QString::fromLatin1(name) + QStringLiteral(".eml"), kImportForeignSender, QString::fromLatin1(name));
    // A multiple choice comes as the folder without its final slash, then the bare file names, all
    // separated by NUL: "…/in", "c.eml", "a.eml", "b.eml".
    s.window.dialogAnswer = folder.chopped(1) + QChar(0) + QStringLiteral("c.eml") + QChar(0) +
                            QStringLiteral("a.eml") + QChar(0) + QStringLiteral("b.eml");
    s.window.boxAnswer = 11;  // メモ帳へ(M)
    // One answer serves three mails, since 5 also covers those that follow.
    s.boxes.prompts.answers = {5};  // 全て実行(A): asked once

    EXPECT_EQ(MailImport::MailFileImport(MailImport::kAskFiles, QString(), -1, 0, 0), 3);

    EXPECT_EQ(s.boxes.prompts.asked.size(), 1);
    EXPECT_TRUE(s.boxes.prompts.asked.value(0).startsWith(QStringLiteral("インポート確認")));
    // Entry 0 of the calls is the file dialog, so the box question is entry 1.
    EXPECT_EQ(s.window.calls.value(1), QStringLiteral("ask インポートしますか？ メモ帳へ(M)|受信済みへ(R)|"
                                                      "送信済みへ(S)|圧縮へ(P)|ｷｬﾝｾﾙ(C)"));
    EXPECT_EQ(ImportStation::titles(s.window.shown), (QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                                                   QStringLiteral("c")}));
    EXPECT_EQ(s.boxes.box(MailBoxes::kMemo).rowCount(), 3);
    // Counted from the box, not added to the stale count the node showed.
    EXPECT_EQ(s.window.folders.text(memo), QStringLiteral("メモ帳[3]"));
    EXPECT_EQ(s.saves, 1);
    // The chosen folder is remembered with its final slash, though the dialog's answer had none.
    EXPECT_EQ(MainOptions::Current().attachDir, folder);
}

TEST(MailImport, CancelledDialogOrBoxQuestionOrAnUnknownBoxChangesNothing) {
    ImportStation s;
    const QString path = s.mailFile(QStringLiteral("a.eml"), kImportForeignSender, QStringLiteral("x"));
    // An empty answer from the dialog ends the import before the box question, hence no "ask"
    // entry.
    s.window.dialogAnswer = QString();
    EXPECT_EQ(MailImport::MailFileImport(MailImport::kAskFiles, QString(), -1, 0, 0), 0);
    EXPECT_EQ(s.window.calls.filter(QStringLiteral("ask ")).size(), 0);
    // A single choice is one full path with no NUL in it. This call gets as far as the box
    // question and stops there.
    s.window.dialogAnswer = path;
    s.window.boxAnswer = 2;  // ｷｬﾝｾﾙ(C)
    EXPECT_EQ(MailImport::MailFileImport(MailImport::kAskFiles, QString(), -1, 0, 0), 0);
    // Neither number is a box the import accepts, so a readable file still gives 0.
    for (const int box : {7, -3}) EXPECT_EQ(MailImport::MailFileImport(box, path, -1, 0, 0), 0);
    for (int box = 0; box <= MailBoxes::kLastMail; ++box) EXPECT_EQ(s.boxes.box(box).rowCount(), 0);
    EXPECT_EQ(s.saves, 0);
}

TEST(MailImport, DroppedFilesKeepTheirOwnFolders) {
    ImportStation s;
    // Namesakes in two folders: both are imported, each from its own folder.
    const QString first = s.mailFile(QStringLiteral("one/mail.eml"), kImportForeignSender, QStringLiteral("first"));
    // Same file name as the first but another subject: reading both from one folder would give a
    // title twice.
    const QString second = s.mailFile(QStringLiteral("two/mail.eml"), kImportForeignSender, QStringLiteral("second"));
    const QString other = s.mailFile(QStringLiteral("two/other.eml"), kImportForeignSender, QStringLiteral("third"));
    s.window.boxAnswer = 12;  // 受信済みへ(R)
    s.boxes.prompts.answers = {5};
    EXPECT_EQ(MailImport::MailFilesImport(MailImport::kAskDropped, {first, second, other}, -1, 0, 0), 3);
    // Dropped files need no dialog, so the question is already entry 0.
    EXPECT_TRUE(s.window.calls.value(0).startsWith(
        QStringLiteral("ask ファイルがドラッグドロップされています\r\nインポートしますか？")));
    EXPECT_EQ(ImportStation::titles(s.boxes.box(MailBoxes::kReceived)),
              (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
}

TEST(MailImport, CancelOnAnArchivesFirstMailSkipsItsRestButNotTheNextFile) {
    ImportStation s;
    const QString a = s.mailFile(QStringLiteral("pack/a.eml"), kImportForeignSender, QStringLiteral("a"));
    const QString b = s.mailFile(QStringLiteral("pack/b.eml"), kImportForeignSender, QStringLiteral("b"));
    const QString archive = s.boxes.folder().file(QStringLiteral("in/two"));
    // Both calls name the archive without its ending; the file that results is "in/two.lzh".
    ASSERT_EQ(MailEasyOutModule::LzhPack(0, a, archive, 0, QStringLiteral(".lzh")), -1);
    ASSERT_EQ(MailEasyOutModule::LzhPack(0, b, archive, 0, QStringLiteral(".lzh")), -1);
    const QString next = s.mailFile(QStringLiteral("next.eml"), kImportForeignSender, QStringLiteral("next"));
    // Two answers for three mails: 2 refuses a and with it b, which is never asked about, and 6
    // lets next in. A question for b would use up the 6 and change the count.
    s.boxes.prompts.answers = {2, 6};  // ｷｬﾝｾﾙ(C) for a, 実行(E) for next

    EXPECT_EQ(MailImport::MailFilesImport(MailBoxes::kReceived, {archive + QStringLiteral(".lzh"), next}, -1, 0, 0),
              1);
    EXPECT_EQ(s.boxes.prompts.asked.size(), 2);
    EXPECT_EQ(ImportStation::titles(s.boxes.box(MailBoxes::kReceived)), QStringList{QStringLiteral("next")});
    // The archive stays; its members were unpacked out of the way and are gone.
    EXPECT_TRUE(QFile::exists(archive + QStringLiteral(".lzh")));
    EXPECT_EQ(ImportStation::workEntries(), QStringList());
}

TEST(MailImport, QuietImportAsksNothingAndSavesOnce) {
    ImportStation s;
    const QString path = s.mailFile(QStringLiteral("a.eml"), kImportForeignSender, QStringLiteral("quiet"));
    // The box is named, so no box question is due, and the -1 arguments leave out the
    // confirmation. The save is still made here, unlike in ImportState, which passes 0 as the
    // third argument.
    EXPECT_EQ(MailImport::MailFileImport(MailBoxes::kReceived, path, -1, -1, -1), 1);
    EXPECT_TRUE(s.boxes.prompts.asked.isEmpty());
    EXPECT_EQ(s.saves, 1);
}

}  // namespace
