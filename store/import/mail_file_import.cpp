/*
 * Brings mail files from outside into the table of one box. The entry functions settle the box and
 * the list of paths and hand both to one Importer; its run registers a plain file directly and
 * unpacks an archive first, so that both kinds pass through registerMail and completeRow. The
 * files are synced once after the loop, ahead of the index save that names them. A run with
 * progress saves the index and renews the window itself; a run without it only marks the table
 * changed, and the caller must save.
 */
#include "store/import/mail_file_import.h"

#include "entities/users/mail_user_info.h"
#include "foundation/files/base_files.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/base_texts.h"
#include "foundation/truth.h"
#include "maillib/companions/main_options.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "maillib/regist/mail_file_regist.h"
#include "platform/file_sync.h"
#include "maillib/rows/row_addresses.h"
#include "store/marks/mail_marks.h"
#include "store/ports.h"
#include "store/status/status_msg.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_nodes.h"
#include "store/tree/tree_window.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

namespace MailImport {

namespace {

constexpr std::int32_t kAnswerCancel = 2;
constexpr std::int32_t kAnswerClosed = -1;
constexpr int kFirstBoxButton = 11;

const QString kPromptTitle = QStringLiteral("インポート確認");
const QString kProgressCaption = QStringLiteral("インポート中");
const QString kUnpacking = QStringLiteral("圧縮メール解凍中・・・");
const QString kLzh = QStringLiteral(".lzh");

// The boxes of the buttons "メモ帳へ(M)" ... "圧縮へ(P)", in order.
constexpr int kButtonBoxes[] = {MailBoxes::kMemo, MailBoxes::kReceived, MailBoxes::kSent, MailBoxes::kPacked};

// An empty folder stays empty, since a slash added to it would name the root: "/a" gives "/a/",
// "/a/" stays as it is, "" stays "".
QString withSlash(const QString& folder) {
    return folder.endsWith(u'/') || folder.isEmpty() ? folder : folder + u'/';
}

QString folderOf(const QString& path) { return withSlash(QFileInfo(path).absolutePath()); }

// The box chosen for the files, or -1.
int askBox(int box) {
    QString question = QStringLiteral("インポートしますか？");
    if (box == kAskDropped) question.prepend(QStringLiteral("ファイルがドラッグドロップされています\r\n"));
    const int answer = TreeModule::Window().askButtons(
        question, {QStringLiteral("メモ帳へ(M)"), QStringLiteral("受信済みへ(R)"), QStringLiteral("送信済みへ(S)"),
                   QStringLiteral("圧縮へ(P)"), QStringLiteral("ｷｬﾝｾﾙ(C)")});
    // Answers count from 11 in the order of the buttons: 13 gives index 2, the sent box. The
    // cancel button, 15, gives index 4, past the four boxes, and a closed window's -1 gives -12;
    // both end as -1.
    const int index = answer - kFirstBoxButton;
    return index >= 0 && index < int(std::size(kButtonBoxes)) ? kButtonBoxes[index] : -1;
}

// One run into one box. keepStoredNames and ownedBy must be called before run, because the
// registration and the row completion read what they set.
class Importer {
public:
    Importer(int box, int withProgress, int quiet, int assignUser)
        : box_(box), table_(TableList(box)), progress_(withProgress == kTrue), quiet_(quiet == kTrue),
          assignUser_(assignUser == kTrue), fixedNode_(TreeModule::Window().fixedNode(box)) {}

    void keepStoredNames() { keepStoredNames_ = true; }
    void ownedBy(const QString& accountId) { accountId_ = accountId; }

    int run(const QStringList& paths) {
        if (!table_ || paths.isEmpty()) return 0;
        if (progress_) {
            StoreCall::ProgressStart(QStringLiteral("0"), kProgressCaption);
            MainOptions::Current().attachDir = folderOf(paths.first());
        }
        for (const QString& path : paths) {
            // The name need only contain ".lzh", in any case, so "A.LZH" and "a.lzh.1" both go the
            // way of an archive.
            if (QFileInfo(path).fileName().contains(kLzh, Qt::CaseInsensitive))
                importArchive(path);
            else
                registerMail(path);
        }
        // The run's files reach the disk in one wait, before the index
        // naming them is saved (here or by the caller).
        FileSync::Settle();
        if (progress_) TreeModule::StatusMsgSet(3, QString());
        // Without progress the run ends here: the rows are in the table and its changed flag is
        // set, but no index is written.
        if (!progress_) return imported_;
        // A run that registered nothing has no save to make, yet the progress window must still be
        // closed below.
        if (imported_ > 0) finish();
        StoreCall::ProgressEnd();
        return imported_;
    }

private:
    // Members are outside input: each archive is unpacked into a folder of
    // its own in WORK, removed when its mails are registered.
    void importArchive(const QString& archive) {
        if (progress_) TreeModule::StatusMsgSet(1, kUnpacking);
        MailEasyOutModule::UnlhaCursorSet(1);
        QCoreApplication::processEvents();
        // The folder goes when this object leaves scope, on the early returns too, so the members
        // must be registered before the function ends.
        QTemporaryDir scratch(WorkFolder() + QStringLiteral("import-XXXXXX"));
        if (!scratch.isValid()) return;
        // Each member in a folder of its own: two of one name from different
        // folders of the archive are two mails.
        QStringList members;
        if (!MailEasyOutModule::LzhExtractEach(archive, withSlash(scratch.path()), members)) return;
        for (const QString& member : members) {
            if (registerMail(member)) continue;
            // A member that merely failed is passed over and the next one is tried. Cancelling or
            // closing the question ends the loop over this archive; run then goes on with its next
            // path.
            if (answer_ == kAnswerCancel || answer_ == kAnswerClosed) break;
        }
    }

    bool registerMail(const QString& path) {
        // Counts attempts, while imported_ counts successes: with three files of which the second
        // fails, the text reaches [3] and the run returns 2.
        ++counter_;
        StoreCall::ProgressStep(QString());
        if (progress_) TreeModule::StatusMsgSet(1, QStringLiteral("メールインポート中[%1]").arg(counter_));
        MailRegistRecord record;
        record.KeepStoredName = keepStoredNames_;
        // Goes together with the kept name: the caller of StrayMailRegist has already made sure
        // that no row names the file.
        record.NoRowNamesIt = keepStoredNames_;
        // Leaves the wait for the disk to the single Settle at the end of run.
        record.SyncLater = true;
        // Only a run with progress and without quiet passes a title; the others pass an empty one.
        const QString title = quiet_ || !progress_ ? QString() : kPromptTitle;
        if (MailModule::MailFileRegist(*table_, box_, record, path, kFalse, kTrue, kFalse, title, answer_) != kTrue)
            return false;
        ++imported_;
        StoreCall::ProgressStep(QString());
        MainOptions::Current().attachDir = folderOf(path);
        completeRow(record.Row, path, record.MailId);
        return true;
    }

    // Finishes the cells of the new row before copying it to the shown list, so that the list gets
    // the final state, account and user columns.
    void completeRow(int row, const QString& source, const QString& msid) {
        ImportedRowState(*table_, box_, row);
        // JoinedMailImport leaves assignUser off, so the user columns set below do not replace
        // this account id.
        if (!accountId_.isEmpty()) table_->setCell(row, MailRow::kMasterAcountId, accountId_);
        if (assignUser_) {
            MailUserInfo info;
            // 0 makes SetMailUserColumns look the user up for this row.
            int userRow = 0;
            const bool sendSide = box_ == MailBoxes::kSend || box_ == MailBoxes::kSent;
            TreeModule::SetMailUserColumns(info, *table_, row, userRow, sendSide ? 1 : 0);
        } else if (box_ == MailBoxes::kPacked && folderOf(source) == MailBoxPath(MailBoxes::kPacked) &&
                   QFileInfo(source).fileName() != msid + kLzh) {
            // An archive dropped into the packed box's own folder: stored again under its MSID.
            BaseModule::FileDeleteSilent(source);
        }
        TreeWindow& window = TreeModule::Window();
        // The shown list is a table of its own; it gets the row only while the window shows this
        // box.
        if (fixedNode_ > 0 && window.loaded() && window.shownNode() == fixedNode_)
            if (Table* shown = window.shownList()) LVModule::CopyRow(*shown, *table_, row, 0, -1);
        // Marks the box for MailListSave, which writes the boxes marked changed.
        TableChangedFlags[box_] = kTrue;
    }

    void finish() {
        // Saved before the window is looked at, so that the index is written even when no mailbox
        // window is loaded.
        StoreCall::MailListSave(kFalse);
        TreeWindow& window = TreeModule::Window();
        if (!window.loaded() || fixedNode_ <= 0) return;
        if (FolderTree* tree = window.tree())
            TreeModule::BoxCountsAfterChange(*tree, {box_}, window.shownNode(),
                                             window.shownNode() == fixedNode_ ? window.shownList() : nullptr);
        // Sorted once for the whole run instead of after each mail.
        if (window.shownNode() == fixedNode_)
            if (Table* shown = window.shownList()) shown->sortRows();
    }

    int box_;
    Table* table_;
    bool progress_;
    bool quiet_;
    bool assignUser_;
    int fixedNode_;
    std::int32_t answer_ = 6;
    int counter_ = 0;
    int imported_ = 0;
    bool keepStoredNames_ = false;
    QString accountId_;
};

}  // namespace

void ImportedRowState(Table& table, int box, int row) {
    if (box != MailBoxes::kPacked && box != MailBoxes::kDeleted && box != MailBoxes::kMemo) return;
    const bool ours = LVModule::AcountRowFind(table.cell(row, MailRow::kFrom), 0) > 0;
    table.setCell(row, MailRow::kState, ours ? QStringLiteral(" 3") : QStringLiteral(" 1"));
}

// With NULs the first part is the folder and the rest are names: "/a", "1.eml", "2.eml" give
// "/a/1.eml" and "/a/2.eml". Without a NUL the list is one path, returned untrimmed; blank text
// gives no path.
QStringList ImportListPaths(const QString& list) {
    if (!list.contains(QChar(0))) return list.trimmed().isEmpty() ? QStringList() : QStringList{list};
    QString folder;
    QString rest = BaseModule::NullCharSplit(list, folder);
    folder = withSlash(folder);
    QStringList paths;
    while (!rest.isEmpty()) {
        QString name;
        rest = BaseModule::NullCharSplit(rest, name);
        if (!name.isEmpty()) paths << folder + name;
    }
    return paths;
}

int MailFileImport(int box, const QString& files, int withProgress, int quiet, int assignUser) {
    if (box == kAskFiles) {
        const QString answer = TreeModule::Window().chooseImportFiles(MainOptions::Current().attachDir);
        // Nothing was chosen, so the question for the box is not asked either.
        if (answer.isEmpty() || answer == QStringLiteral(" .")) return 0;
        return MailFilesImport(box, ImportListPaths(answer), withProgress, quiet, assignUser);
    }
    return MailFilesImport(box, ImportListPaths(files), withProgress, quiet, assignUser);
}

int MailFilesImport(int box, const QStringList& paths, int withProgress, int quiet, int assignUser) {
    if (box == kAskFiles || box == kAskDropped) box = askBox(box);
    // A cancelled question leaves box at -1, which is also the value of kAskFiles; it is not asked
    // again but falls out of the range here, and nothing is imported.
    if (box < MailBoxes::kReceive || box > MailBoxes::kLastMail) return 0;
    return Importer(box, withProgress, quiet, assignUser).run(paths);
}

int JoinedMailImport(int box, const QString& path, const QString& accountId) {
    if (box < MailBoxes::kReceive || box > MailBoxes::kLastMail) return 0;
    Importer importer(box, kTrue, kFalse, kFalse);
    importer.ownedBy(accountId);
    return importer.run({path});
}

int StrayMailRegist(int box, const QString& path) {
    if (box < MailBoxes::kReceive || box > MailBoxes::kLastMail) return 0;
    Importer importer(box, 0, 0, 0);
    // Must come before run: it makes the registration keep the name under which the file lies.
    importer.keepStoredNames();
    return importer.run({path});
}

}  // namespace MailImport
