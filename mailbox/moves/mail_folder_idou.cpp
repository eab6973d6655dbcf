#include "mailbox/moves/mail_moves.h"

#include "mailbox/moves/move_appends.h"
#include "mailbox/moves/row_drops.h"

#include "foundation/files/base_files.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/saved_mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "maillib/regist/mail_file_regist.h"
#include "maillib/regist/regist_lookups.h"
#include "maillib/rows/mail_folder_find.h"
#include "maillib/rows/row_icons.h"
#include "proxy/housekeeping/mail_list_save.h"
#include "store/boxes/packed_mail.h"
#include "store/import/mail_file_import.h"
#include "store/ports.h"
#include "store/tree/folder_tree.h"
#include "store/tree/save_folders.h"
#include "store/tree/saved_mail_names.h"
#include "store/tree/tree_lists.h"
#include "store/tree/tree_nodes.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString kArchiveExtension = QStringLiteral(".lzh");
const QString kWhatMove = QStringLiteral("移動");

bool PathTaken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Where a move starts or ends: a mail box, or a save folder (box -1).
struct IdouEnd {
    int box = -1;
    QString folder;  // the save folder's directory, with "/"
};

// The end of node: its box, else its save folder; false when neither.
bool EndOfNode(const FolderTree& tree, int node, int fixed, IdouEnd& end) {
    end.box = TreeModule::MailTableOfNode(tree, fixed);
    if (end.box >= 0 && end.box <= MailBoxes::kLastMail) return true;
    if (end.box != -1 || TreeModule::IsSaveTreeNode(tree, node) != -1) return false;
    end.folder = TreeModule::SaveFolderPath(tree, node, -1);
    return !end.folder.isEmpty();
}

// Where the mail's file lies in its box now: 削除 may hold a packed mail
// deleted there as its archive.
QString StoredMailFile(int box, const QString& id) { return RegistLookup::MailFileInBox(box, id); }

// The box whose folder holds the mail's file; 7 for none.
int BoxOfMailFile(const QString& id) {
    const int box = LVBaseModule::FindMailFolder(id, 0, 0);
    if (box <= MailBoxes::kLastMail) return box;
    return StoredMailFile(MailBoxes::kDeleted, id).endsWith(kArchiveExtension) ? MailBoxes::kDeleted : box;
}

// The first name in folder that no file holds: base + extension, else with
// "～" appended to base as often as needed, base cut so the name stays within
// the file system's limit. "" when none is found.
QString FreeFileName(const QString& folder, const QString& base, const QString& extension) {
    QString waves;
    for (int attempt = 0; attempt < 256; ++attempt) {
        QString stem = base;
        while (!stem.isEmpty() && (stem + waves + extension).toUtf8().size() > TreeModule::kSavedNameMaxBytes)
            stem.chop(1);
        const QString name = stem + waves + extension;
        if (!PathTaken(folder + name)) return name;
        waves += QChar(0xFF5E);
    }
    return {};
}

// Unpacks the archive of a packed mail into the target box: the archive must
// hold exactly the member id, and no file of that name may be there (the
// extraction would replace it). "" when done, else why.
QString UnpackMail(const QString& archive, const QString& id, const QString& targetFolder) {
    QStringList members;
    MailEasyOutModule::LzhFileListGet(0, archive, QString(), -1, members);
    if (members != QStringList{id}) return QStringLiteral("the archive does not hold exactly this mail");
    if (MailEasyOutModule::LzhExtract(0, archive, targetFolder, 0, kArchiveExtension) != -1)
        return QStringLiteral("the archive could not be unpacked");
    MailActs::DeleteExact(archive);
    return {};
}

// The file of a mail from one box into another; "" when done, else why.
QString MoveMailFile(int from, int to, const QString& id, PackedMail::PackRun& packing) {
    const QString source = StoredMailFile(from, id);
    const QString target = RegistLookup::StoredMailPath(to, id);
    const bool archive = source.endsWith(kArchiveExtension);
    const QString taken = QStringLiteral("a file of that name already lies in the target box");
    if (to == MailBoxes::kPacked && !archive) {
        if (PathTaken(target)) return taken;
        return packing.pack(source, id, MailBoxPath(to) + id) ? QString() : QStringLiteral("packing failed");
    }
    if (archive && to != MailBoxes::kPacked) {
        if (PathTaken(target)) return taken;
        return UnpackMail(source, id, MailBoxPath(to));
    }
    // The move itself never replaces a file.
    if (BaseModule::FileMoveRetry(source, target) == -1) return {};
    return PathTaken(target) ? taken : QStringLiteral("the file could not be moved");
}

class FolderIdou {
public:
    FolderIdou(MailActScene& scene, const QString& targetKey, int targetNode, IdouEnd source, IdouEnd target)
        : scene_(scene), list_(*scene.list), tree_(*scene.tree), targetKey_(targetKey), targetNode_(targetNode),
          source_(std::move(source)), target_(std::move(target)) {}

    void run() {
        const QString word = target_.box == MailBoxes::kPacked   ? QStringLiteral("圧縮")
                             : source_.box == MailBoxes::kPacked ? QStringLiteral("解凍")
                                                                 : kWhatMove;
        if (source_.box == MailBoxes::kPacked || target_.box == MailBoxes::kPacked)
            MailEasyOutModule::UnlhaCursorSet(0);
        StoreCall::ProgressStart(QString::number(list_.rowCount()), MailActs::ProgressCaption(scene_, word));
        lastSourceBox_ = source_.box;
        appends_.begin(target_.box);
        for (int i = 1; i <= list_.rowCount(); ++i) {
            StoreCall::ProgressStep(QString());
            if (!list_.isSelected(i) || !moveRow(i)) continue;
            ++moved_;
            drops_.drop(list_, i);
            // The window is served after the first mail and then now and then;
            // the pop-up's notices wait for their answers, serving it too.
            if (!drops_.noticesWaiting() && !drops_.serveDue(moved_)) continue;
            appends_.pump([&] { i -= drops_.serve(list_, [] { QCoreApplication::processEvents(); }); });
        }
        drops_.takeOut(list_);
        finish();
    }

private:
    // One selected row: true when it leaves the list (moved, or nothing of
    // it was found), false when its file operation failed.
    bool moveRow(int i) {
        if (source_.box == -1) return moveSaved(list_.cell(i, SavedMailRow::kFileName));
        const QString id = list_.cell(i, MailRow::kMessageId);
        const int box = BoxOfMailFile(id);
        if (box > MailBoxes::kLastMail) return true;
        lastSourceBox_ = box;
        touched_ << box;
        Table* table = TableList(box);
        const int row = table ? MailActs::RowOfBoxMail(*table, id) : 0;
        if (row <= 0 || drops_.dropped(*table, row)) return true;
        if (box == target_.box) {
            appends_.notOnlyAppends();
            table->setCell(row, MailRow::kTreeInfo, targetKey_);
            TableChangedFlags[box] = -1;
            return true;
        }
        const QString path = StoredMailFile(box, id);
        const bool done = target_.box == -1 ? boxToSaved(*table, row, box, path) : boxToBox(*table, row, box, id);
        if (!done) return false;
        if (path == scene_.shownPath) shownMoved_ = true;
        return true;
    }

    bool moveSaved(const QString& name) {
        const QString path = source_.folder + name;
        if (name.isEmpty() || !QFileInfo(path).isFile()) return true;
        if (target_.box == -1) {
            const QFileInfo info(name);
            const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
            const QString free = FreeFileName(target_.folder, name.left(name.size() - suffix.size()), suffix);
            if (free.isEmpty() || BaseModule::FileMoveRetry(path, target_.folder + free) != -1) {
                MailActs::FileFailure(kWhatMove, name, QStringLiteral("the file could not be moved"));
                return false;
            }
        } else {
            appends_.notOnlyAppends();
            Table* table = TableList(target_.box);
            MailRegistRecord record;
            std::int32_t answer = 5;
            // A copy is registered; the saved file goes only once it is.
            if (!table || MailModule::MailFileRegist(*table, target_.box, record, path, 0, -1, -1, QString(),
                                                     answer) != -1) {
                MailActs::FileFailure(kWhatMove, name, QStringLiteral("the mail could not be registered"));
                return false;
            }
            MailImport::ImportedRowState(*table, target_.box, record.Row);
            if (!MailActs::DeleteExact(path))
                MailActs::FileFailure(kWhatMove, name, QStringLiteral("the saved file could not be deleted"));
            TableChangedFlags[target_.box] = -1;
        }
        if (path == scene_.shownPath) shownMoved_ = true;
        return true;
    }

    bool boxToSaved(Table& table, int row, int box, const QString& path) {
        const QString extension = path.endsWith(kArchiveExtension) ? kArchiveExtension : QStringLiteral(".eml");
        const QString name = FreeFileName(target_.folder, TreeModule::SavedMailFileName(table, row), extension);
        if (!QFileInfo(path).isFile()) return true;
        if (name.isEmpty() || BaseModule::FileMoveRetry(path, target_.folder + name) != -1) {
            MailActs::FileFailure(kWhatMove, table.cell(row, MailRow::kMessageId),
                                  QStringLiteral("the file could not be saved into ") + target_.folder);
            return false;
        }
        drops_.drop(table, row);
        TableChangedFlags[box] = -1;
        return true;
    }

    bool boxToBox(Table& table, int row, int box, const QString& id) {
        Table* target = TableList(target_.box);
        if (!target) return true;
        const QString why = MoveMailFile(box, target_.box, id, packing_);
        if (!why.isEmpty()) {
            MailActs::FileFailure(kWhatMove, id, why);
            return false;
        }
        const bool alone = appends_.alone();
        const int copy = LVModule::CopyRow(*target, table, row, -1, -1);
        if (box == scene_.popUpBox)
            drops_.notice({QStringLiteral("ReFlesh"), id, MailActs::BoxNumberText(target_.box)});
        const bool sentOrReceived = target_.box == MailBoxes::kReceived || target_.box == MailBoxes::kSent;
        if (sentOrReceived && targetNode_ != tree_.fixedIndex(FixedNodes::kReceived) &&
            targetNode_ != tree_.fixedIndex(FixedNodes::kSent))
            target->setCell(copy, MailRow::kTreeInfo, targetKey_);
        if (target_.box == MailBoxes::kReceive) {
            target->setCell(copy, MailRow::kLastAccess, QString());
            target->setCell(copy, MailRow::kState, QString());
            LVBaseModule::SetRowIcon(*target, copy, 1, -1);
        } else if (target_.box == MailBoxes::kSend) {
            LVBaseModule::SetRowIcon(*target, copy, 1, 2);
        } else if (box == MailBoxes::kSend) {
            LVBaseModule::SetRowIcon(*target, copy, 1, target_.box);
        }
        target->setCell(copy, MailRow::kOriginalBox, MailActs::BoxNumberText(target_.box));
        if (box <= MailBoxes::kSent && target_.box > MailBoxes::kSent)
            target->setCell(copy, MailRow::kState, MailActs::BoxNumberText(box));
        else if (box > MailBoxes::kSent && target_.box <= MailBoxes::kSent)
            target->setCell(copy, MailRow::kState, sentOrReceived ? QStringLiteral("済") : QString());
        appends_.copied(alone, id);
        drops_.drop(table, row);
        TableChangedFlags[box] = -1;
        TableChangedFlags[target_.box] = -1;
        return true;
    }

    void finish() {
        // The copies go to the end of the target's index when they are all
        // that changed there; the boxes they left are saved first.
        const bool append = moved_ > 0 && appends_.appendable(target_.box);
        if (append) TableChangedFlags[target_.box] = 0;
        if (moved_ > 0) Housekeeping::MailListSave(lastSourceBox_ == MailBoxes::kReceive ? -1 : 0);
        if (append && !appends_.append(target_.box)) {
            TableChangedFlags[target_.box] = -1;
            Housekeeping::MailListSave(0);
        }
        // Packed plain files go only once the saved index names their archives.
        packing_.finishIfSaved();
        if (moved_ > 0) {
            if (target_.box != lastSourceBox_ && target_.box >= 0 && target_.box == scene_.popUpBox)
                MailActs::PopUpNotice({QStringLiteral("ReFlesh"), QString(), MailActs::BoxNumberText(target_.box)});
            // A save folder counts its files; the boxes count their rows.
            if (target_.box < 0) TreeModule::AddNodeCount(tree_, targetNode_, moved_, 0, -1);
            else touched_ << target_.box;
            TreeModule::BoxCountsAfterChange(tree_, touched_, scene_.openNode, &list_);
            if (target_.box == MailBoxes::kSend || lastSourceBox_ == MailBoxes::kSend) StoreCall::NewMailNotify(1);
            if (scene_.hooks.viewButtonSet) scene_.hooks.viewButtonSet();
        }
        StoreCall::ProgressEnd();
        if (shownMoved_ && scene_.hooks.mailPaneReset) scene_.hooks.mailPaneReset();
    }

    MailActScene& scene_;
    Table& list_;
    FolderTree& tree_;
    const QString targetKey_;
    const int targetNode_;
    const IdouEnd source_;
    const IdouEnd target_;
    PackedMail::PackRun packing_;
    MoveAppends appends_;
    // Rows that moved stay in their tables until the next pump or the end.
    RowDrops drops_;
    int lastSourceBox_ = -1;
    QList<int> touched_;
    int moved_ = 0;
    bool shownMoved_ = false;
};

}  // namespace

namespace MailMoves {

int MailFolderIdou(MailActScene& scene, const QString& targetKey) {
    if (!scene.tree || !scene.list || targetKey == scene.openNodeKey) return 0;
    const FolderTree& tree = *scene.tree;
    const int targetNode = TreeModule::NodeIndexOfKey(tree, targetKey);
    if (targetNode <= 0) return 0;
    IdouEnd source;
    IdouEnd target;
    if (!EndOfNode(tree, targetNode, TreeModule::FixedAncestorIndex(tree, targetNode), target) ||
        !EndOfNode(tree, scene.openNode, scene.openFixed, source))
        return 0;
    TreeModule::SaveTreeLists();
    FolderIdou(scene, targetKey, targetNode, source, target).run();
    return -1;
}

}  // namespace MailMoves
