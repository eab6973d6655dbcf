/*
 * Deletes the selected rows of a list together with their files. Depending on the box, a mail's
 * file moves into 削除 with a copy of its row, or is erased; files of a save folder are always
 * erased. Deletion::run walks the selection, asks where needed and calls deleteRow, which only
 * marks rows in a RowDrops. The marked rows leave their tables when drops_ is served, and finish
 * then saves the lists, renews the counts and updates the window. AutoDelMailDelete first replaces
 * the selection by the rows marked for automatic deletion and then takes the same path.
 */
#include "mailbox/moves/mail_moves.h"

#include "mailbox/moves/row_drops.h"

#include "foundation/files/base_files.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/saved_mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "maillib/regist/mail_header_info.h"
#include "maillib/regist/regist_lookups.h"
#include "maillib/rows/mail_folder_find.h"
#include "proxy/housekeeping/mail_list_save.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/save_folders.h"
#include "store/tree/tree_nodes.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString kWhatDelete = QStringLiteral("削除");

// The question's summary of a mail row: title, sender, recipients, date.
QString RowSummary(const Table& list, int row) {
    return MailModule::MailSummaryGet(list.cell(row, MailRow::kTitle), list.cell(row, MailRow::kFrom),
                                      list.cell(row, MailRow::kTo), list.cell(row, MailRow::kDate), true);
}

// Holds the state of one run and keeps references to the scene and the list, so both must outlive
// it. The box number -2 stands for the files of a save folder, which have their own row layout and
// no mail box.
class Deletion {
public:
    // Questions are left out only when askFlag is -1 and the box lies between kReceive and kSent;
    // any other combination asks.
    Deletion(MailActScene& scene, Table& list, int box, int askFlag)
        : scene_(scene), list_(list), box_(box), mainList_(&list == scene.list),
          asking_(!(askFlag == -1 && box >= MailBoxes::kReceive && box <= MailBoxes::kSent)) {
        if (box == MailBoxes::kPacked) MailEasyOutModule::UnlhaCursorSet(0);
        if (box == -2 && scene.tree) saveFolder_ = TreeModule::SaveFolderPath(*scene.tree, scene.openNode, -1);
    }

    int run() {
        if (list_.rowCount() == 0) return 0;
        const int single = MailMoves::IsSingleSelect(list_);
        int tried = 0;
        // rowCount() is read again on each pass, because serving the drops shortens the list
        // during the loop.
        for (int i = 1; i <= list_.rowCount(); ++i) {
            if (!list_.isSelected(i)) continue;
            // Marked rows are taken out before the question appears, and i moves back by the
            // number returned to stay on the same mail. With rows 2 and 4 gone and i at 7, the
            // walk has to go on at 5.
            if (asking_ && !all_) {
                // The question serves the window: no row may stand marked.
                i -= drops_.serve(list_, {});
                const int answer = MailActs::AskVerb(scene_, questionText(i) + QStringLiteral("を削除しますか？\n"),
                                                     single == -1 ? 0 : 1, kWhatDelete);
                // Stopping ends the loop only: rows handled before it stay deleted and still go
                // through the last serve and finish. Answer 5 ends the questions for the rest of
                // the run, and an unknown answer counts as stop.
                if (answer == 2 || answer == -1) break;
                if (answer == 3) continue;
                if (answer == 5) all_ = true;
                else if (answer != 6) break;
            }
            if (!busy_ && scene_.hooks.busyPointer) scene_.hooks.busyPointer(true);
            busy_ = true;
            // deleteRow takes i by reference, because it may take marked rows out of the list
            // itself and must then move i back.
            if (deleteRow(i)) ++handled_;
            // Failed rows count as tried too, so the window gets its turn to process events even
            // in a run of failures.
            if (drops_.serveDue(++tried)) i -= drops_.serve(list_, [] { QCoreApplication::processEvents(); });
        }
        // The rows still marked must leave their tables before finish saves the lists and counts
        // the boxes.
        drops_.serve(list_, {});
        finish();
        return handled_ > 0 ? -1 : 0;
    }

private:
    QString questionText(int row) const {
        if (box_ == -2) return QStringLiteral("【") + list_.cell(row, SavedMailRow::kFileName) + QStringLiteral("】");
        return RowSummary(list_, row);
    }

    // One selected row; true when it leaves the list (at the next serve).
    bool deleteRow(int& i) {
        if (box_ == -2) {
            const QString name = list_.cell(i, SavedMailRow::kFileName);
            // With no folder or no file name the path stays empty; then no file is touched and
            // only the row goes.
            const QString path = saveFolder_.isEmpty() || name.isEmpty() ? QString() : saveFolder_ + name;
            if (!path.isEmpty() && !MailActs::DeleteExact(path)) {
                MailActs::FileFailure(kWhatDelete, name, QStringLiteral("the saved file could not be deleted"));
                return false;
            }
            drops_.drop(list_, i);
            rowGone(path, name);
            return true;
        }
        const QString id = list_.cell(i, MailRow::kMessageId);
        // The box is looked up for each mail rather than taken from box_, since a list may show
        // mails from several boxes.
        const int rowBox = LVBaseModule::FindMailFolder(id, 0, -1);
        // A mail found in no box has no file to touch: the box folder would
        // be the program folder.
        const bool inBox = rowBox >= 0 && rowBox <= MailBoxes::kLastMail;
        // Only a run with a box number of 0 or more moves mails into 削除, and only those lying in a
        // box below kPacked. With box_ at -1 the same mail is erased.
        const bool intoDeleted = inBox && box_ >= 0 && rowBox < MailBoxes::kPacked;
        Table* deleted = intoDeleted ? TableList(MailBoxes::kDeleted) : nullptr;
        // 削除 takes copies at its end, out of its order: the rows marked in
        // it go first, or the next find in it would sort them elsewhere.
        if (deleted && drops_.pending(*deleted)) i -= drops_.takeOut(list_);
        Table* table = inBox ? TableList(rowBox) : nullptr;
        // A box table handled as the list itself keeps its order: it is
        // looked through, never sorted under the rows marked in it.
        int tableRow = !table ? 0 : mainList_ ? MailActs::RowOfBoxMail(*table, id) : MailActs::RowOfMail(*table, id);
        // A row already marked in the box table counts as not there, so it is neither copied nor
        // announced a second time.
        if (tableRow > 0 && drops_.dropped(*table, tableRow)) tableRow = 0;
        QString path = inBox ? RegistLookup::MailFileInBox(rowBox, id) : QString();
        if (!mainList_ && scene_.list) {
            if (const int shown = MailActs::RowOfMail(*scene_.list, id); shown > 0) drops_.drop(*scene_.list, shown);
        }
        if (intoDeleted) {
            if (!intoDeletedBox(path, id, table, tableRow, rowBox, deleted)) return false;
        } else if (inBox) {
            // A file that is already missing counts as deleted, so its row can still be removed.
            if (!MailActs::DeleteExact(path)) {
                MailActs::FileFailure(kWhatDelete, id, QStringLiteral("the file could not be erased"));
                return false;
            }
        }
        drops_.drop(list_, i);
        if (inBox) touched_ << rowBox;
        if (tableRow > 0) {
            // Set before finish calls MailListSave, so that the box table is known to have changed
            // by then.
            TableChangedFlags[rowBox] = -1;
            drops_.notice({QStringLiteral("RM"), id});
            // Behind the main list the box table is a second table with its own row for the mail,
            // which must go as well. When the box table itself is being handled, the drop of row i
            // has already covered it.
            if (mainList_) drops_.drop(*table, tableRow);
        }
        rowGone(path, id);
        return true;
    }

    // The file into 削除 first (never over a file there), then the row.
    bool intoDeletedBox(const QString& path, const QString& id, Table* table, int tableRow, int rowBox,
                        Table* deleted) {
        const QString target = MailBoxPath(MailBoxes::kDeleted) + id;
        // A mail without a file skips the move, but its row is still copied below.
        if (QFileInfo(path).isFile()) {
            if (QFileInfo::exists(target)) {
                MailActs::FileFailure(kWhatDelete, id, QStringLiteral("a file of that name already lies in 削除"));
                return false;
            }
            // FileMoveRetry reports success as -1. On failure the row has not been copied or
            // marked yet, so the mail stays where it was.
            if (BaseModule::FileMoveRetry(path, target) != -1) {
                MailActs::FileFailure(kWhatDelete, id, QStringLiteral("the file could not be moved into 削除"));
                return false;
            }
        }
        touched_ << MailBoxes::kDeleted;
        if (tableRow > 0) {
            if (deleted) {
                // The copy has to be made now, while the source row is still in its table; the
                // caller marks that row afterwards.
                const int copy = LVModule::CopyRow(*deleted, *table, tableRow, -1, -1);
                deleted->setCell(copy, MailRow::kState, MailActs::BoxNumberText(rowBox));
                deleted->setCell(copy, MailRow::kOriginalBox, MailActs::BoxNumberText(MailBoxes::kDeleted));
                TableChangedFlags[MailBoxes::kDeleted] = -1;
            }
        }
        return true;
    }

    // Only notes that the shown mail has gone; finish resets the panes once at the end. WORK/ is
    // listed at the first row that goes and that list serves the whole run, which saves reading
    // the folder for each mail.
    void rowGone(const QString& path, const QString& name) {
        if (!path.isEmpty() && path == scene_.shownPath) shownGone_ = true;
        if (!workListed_) workFiles_ = MailActs::WorkFiles();
        workListed_ = true;
        MailActs::DeleteDisplayFiles(name, workFiles_);
    }

    void finish() {
        // Nothing was deleted, so there is nothing to save or count again.
        if (handled_ == 0) return;
        Housekeeping::MailListSave(-1);
        if (scene_.tree) TreeModule::BoxCountsAfterChange(*scene_.tree, touched_, scene_.openNode, scene_.list);
        if (scene_.hooks.busyPointer) scene_.hooks.busyPointer(false);
        if (scene_.hooks.viewButtonSet) scene_.hooks.viewButtonSet();
        if (shownGone_ && scene_.hooks.mailPaneReset) scene_.hooks.mailPaneReset();
    }

    MailActScene& scene_;
    Table& list_;
    const int box_;
    const bool mainList_;
    const bool asking_;
    // Stays empty unless the box is -2 and the scene has a tree.
    QString saveFolder_;
    QSet<QString> workFiles_;
    bool workListed_ = false;
    bool all_ = false;
    bool busy_ = false;
    bool shownGone_ = false;
    // Counts the rows that were really deleted, and decides both the result of run and whether
    // finish does its work.
    int handled_ = 0;
    // Rows that went stay in their tables and lists until the next serve.
    RowDrops drops_;
    // The boxes whose rows changed.
    QList<int> touched_;
};

}  // namespace

namespace MailMoves {

// Returns -1 when at least one row was deleted, otherwise 0, also when the user stopped at the
// first question.
int MailDelete(MailActScene& scene, Table& list, int box, int askFlag) {
    return Deletion(scene, list, box, askFlag).run();
}

void AutoDelMailDelete(MailActScene& scene, int mode) {
    if (!scene.list) return;
    Table& list = *scene.list;
    int box = -1;
    bool marked = false;
    for (int r = 1; r <= list.rowCount(); ++r) {
        const bool mark = LVBaseModule::CellNumber(list.cell(r, MailRow::kAutoDelete)) == 1;
        // Sets every row, so the selection the user had made is lost, even if no row turns out to
        // be marked.
        list.setSelected(r, mark);
        // Only the first marked row decides the box for the whole run; deleteRow still looks up
        // the box of each mail.
        if (mark && !marked) box = LVBaseModule::FindMailFolder(list.cell(r, MailRow::kMessageId), 0, -1);
        marked = marked || mark;
    }
    if (!marked || box > MailBoxes::kLastMail) return;
    // A box of -1 makes deleteRow erase the files instead of moving them into 削除.
    if (mode == 1) box = -1;
    MailDelete(scene, list, box, mode == 1 ? -1 : 0);
}

}  // namespace MailMoves
