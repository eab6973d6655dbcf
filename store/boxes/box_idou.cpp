/*
 * Moves one mail between boxes or erases it, keeping file, index row, window and counts together.
 * MailBoxIdou() first checks boxes, row, id and file, then moves or packs the file, copies the row
 * to the target and takes it out of the source. An erasure saves the index before it deletes the
 * file; while g_batch is set, the row and the file's name are held there instead until finish()
 * settles them. TableChangedFlags links the two: -1 marks a table with unsaved changes, 0 a saved
 * one.
 */
#include "store/boxes/box_idou.h"
#include "store/boxes/packed_mail.h"

#include "foundation/files/base_files.h"
#include "foundation/files/plain_file_name.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/msg_string_text.h"
#include "maillib/regist/regist_lookups.h"
#include "store/ports.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_nodes.h"
#include "store/tree/tree_window.h"

#include <QCoreApplication>

#include <cerrno>

#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kErase = -1;

// A box number as the rows keep it: with the blank of the sign place (" 4").
QString BoxNumberText(int box) { return QLatin1Char(' ') + QString::number(box); }
const QString kLzh = QStringLiteral(".lzh");
const QString kProgressCaption = QStringLiteral("メール振分け処理中");

// kErase is -1 and fails this test, so a caller that allows erasing has to ask for it separately.
bool IsMailBox(int box) { return (box >= 0 && box <= MailBoxes::kLastMail) || box == MailBoxes::kSpam; }

// Rows count from 1, which leaves 0 to say that no row has the id.
int RowOfId(const Table& table, const QString& id) {
    for (int r = 1; r <= table.rowCount(); ++r)
        if (table.cell(r, MailRow::kMessageId) == id) return r;
    return 0;
}


// Reads the mail from row of source, so it has to run while that row still exists; after
// EraseNow() the held copy stands in as source, with row 1. An erased mail is only taken out of
// the shown list. A moved one is added when the target box is shown, unless its id is already
// there.
void WindowFollows(const Table& source, int row, int fromBox, int toBox, const QString& id, const QString& file) {
    TreeWindow& window = TreeModule::Window();
    if (!window.loaded()) return;
    Table* shown = window.shownList();
    const int shownNode = window.shownNode();
    if (shown && shownNode > 0) {
        if (shownNode == window.fixedNode(fromBox)) {
            if (const int r = RowOfId(*shown, id); r > 0) shown->removeRow(r);
        } else if (toBox != kErase && shownNode == window.fixedNode(toBox) && RowOfId(*shown, id) == 0) {
            const int copy = LVModule::CopyRow(*shown, source, row, -1, 1);
            if (copy > 0) shown->setCell(copy, MailRow::kOriginalBox, BoxNumberText(toBox));
        }
    }
    // The view is cleared after a move as well as an erasure, since the path it shows no longer
    // holds the mail.
    if (!file.isEmpty() && window.shownMailPath() == file) window.clearView();
}

// The counts once the row has left its box: from the tables and the shown list.
void CountsFollow(int fromBox, int toBox) {
    TreeWindow& window = TreeModule::Window();
    FolderTree* tree = window.loaded() ? window.tree() : nullptr;
    if (!tree) return;
    QList<int> boxes{fromBox};
    if (toBox != kErase) boxes << toBox;
    TreeModule::BoxCountsAfterChange(*tree, boxes, window.shownNode(), window.shownList());
}

// The rows an erase batch took out of their tables, and their files.
struct HeldErasures {
    struct Box {
        std::unique_ptr<Table> rows;
        QStringList files;
    };
    std::map<int, Box> boxes;
};
HeldErasures* g_batch = nullptr;

// Needs an open batch, and has to run before the row leaves source. The box's first erasure
// creates its table with the mail columns; later ones add to it.
void Hold(int box, const Table& source, int row, const QString& file) {
    HeldErasures::Box& held = g_batch->boxes[box];
    if (!held.rows) {
        held.rows = std::make_unique<Table>();
        AllDEF::SetTableColumns(TableKinds::kMail, *held.rows);
    }
    LVModule::CopyRow(*held.rows, source, row, -1, -1);
    held.files << file;
}

// Erases at once: the row leaves the table (kept in held), the index is
// saved without it, then the file goes. A failed save puts the row back.
bool EraseNow(Table& source, int box, int row, const QString& file, Table& held) {
    AllDEF::SetTableColumns(TableKinds::kMail, held);
    LVModule::CopyRow(held, source, row, -1, -1);
    source.removeRow(row);
    // The index goes first: if the program ends between the two steps, a file without a row is
    // left, not a row whose mail is gone.
    if (!LVBaseModule::SaveTableFile(source, TableFileName(box), 0, -1)) {
        // Row 1 of held goes back to the place it had, so the rows after it keep their numbers.
        LVModule::CopyRow(source, held, 1, -1, row);
        return false;
    }
    TableChangedFlags[box] = 0;
    BaseModule::FileDeleteSilent(file);
    return true;
}

}  // namespace

namespace BoxMoves {

BoxMove MailBoxIdou(bool& progressStarted, int fromBox, int toBox, int row, int showProgress, int stampRead,
                    int* cause) {
    int unused = 0;
    // A reference in either case, so the code below can set the cause without asking whether the
    // caller wants it.
    int& error = cause ? *cause : unused;
    error = 0;
    if (!IsMailBox(fromBox) || (toBox != kErase && !IsMailBox(toBox))) return BoxMove::Refused;
    Table* source = TableList(fromBox);
    Table* target = toBox == kErase ? nullptr : TableList(toBox);
    if (!source || row < 1 || row > source->rowCount()) return BoxMove::NoRow;
    if (toBox != kErase && (!target || toBox == fromBox)) return BoxMove::Refused;
    const QString id = source->cell(row, MailRow::kMessageId);
    // The id becomes part of a file path below, so it is checked before any path is made of it.
    if (!PlainFileName::IsMailId(id)) return BoxMove::NoRow;
    const QString file = RegistLookup::MailFileInBox(fromBox, id);
    if (!BaseModule::FileExists(file)) return BoxMove::FileMissing;
    if (target && RowOfId(*target, id) > 0) {
        error = EEXIST;
        return BoxMove::AlreadyThere;
    }

    if (showProgress == 1) {
        if (!progressStarted) {
            StoreCall::ProgressStart(QStringLiteral("0"), kProgressCaption);
            progressStarted = true;
        }
        StoreCall::ProgressStep(source->cell(row, MailRow::kTitle));
        QCoreApplication::processEvents();
    }

    const QString fromNumber = BoxNumberText(fromBox);
    if (toBox == kErase) {
        if (!g_batch) {
            Table held;
            if (!EraseNow(*source, fromBox, row, file, held)) return BoxMove::IndexFailed;
            WindowFollows(held, 1, fromBox, toBox, id, file);
            CountsFollow(fromBox, toBox);
            return BoxMove::Moved;
        }
        // The window and the held copy both read the row, so it is removed only after them. The -1
        // set next is what finish() looks at: it turns 0 only if the box is saved later.
        WindowFollows(*source, row, fromBox, toBox, id, file);
        Hold(fromBox, *source, row, file);
        source->removeRow(row);
        TableChangedFlags[fromBox] = -1;
        CountsFollow(fromBox, toBox);
        return BoxMove::Moved;
    }

    const bool archive = file.endsWith(kLzh);
    // An archive keeps its ending: id "A1" lying as A1.lzh goes to A1.lzh in the target folder, a
    // plain mail to A1.
    const QString targetFile = MailBoxPath(toBox) + id + (archive ? kLzh : QString());
    if (toBox == MailBoxes::kPacked && !archive) {
        if (BaseModule::FileExists(targetFile + kLzh)) return BoxMove::AlreadyThere;
        // targetFile has no ending here, as PackChecked() adds ".lzh" itself; it also deletes the
        // plain file once the archive is checked.
        if (!PackedMail::PackChecked(file, id, targetFile)) return BoxMove::FileFailed;
        // The state cell keeps the box the mail came from. A mail leaving 削除 for 圧縮 already
        // carries it, as does one going the other way: deleted from box 1 and then packed, it
        // still says " 1", not the number of 削除.
        if (fromBox != MailBoxes::kDeleted) source->setCell(row, MailRow::kState, fromNumber);
    } else {
        // An archive goes back only to 圧縮 or 削除; unpacking is the store's own command.
        if (archive && toBox != MailBoxes::kPacked && toBox != MailBoxes::kDeleted) return BoxMove::Refused;
        if (BaseModule::FileExists(targetFile)) {
            error = EEXIST;
            return BoxMove::AlreadyThere;
        }
        // -1 is the success answer here; with any other the row has not been touched yet.
        if (BaseModule::FileMoveRetry(file, targetFile, &error) != -1) return BoxMove::FileFailed;
        if (toBox == MailBoxes::kDeleted && fromBox != MailBoxes::kPacked)
            source->setCell(row, MailRow::kState, fromNumber);
    }

    // Stamped before the copy, so that the row in the target carries the time too.
    if (stampRead == -1) source->setCell(row, MailRow::kLastAccess, MsgString::NowTextGet());
    const int copy = LVModule::CopyRow(*target, *source, row, -1, -1);
    target->setCell(copy, MailRow::kOriginalBox, BoxNumberText(toBox));
    // The index file gets the row at once; if it cannot, the next save writes it.
    if (!LVModule::AppendTableRow(*target, copy, TableFileName(toBox))) TableChangedFlags[toBox] = -1;

    // Still needs the source row, which the next line removes.
    WindowFollows(*source, row, fromBox, toBox, id, file);
    source->removeRow(row);
    TableChangedFlags[fromBox] = -1;
    CountsFollow(fromBox, toBox);
    return BoxMove::Moved;
}


EraseBatch::EraseBatch() {
    // Batches alive together share one set of held rows; the first finish() settles it for them
    // all.
    if (!g_batch) g_batch = new HeldErasures;
}

EraseBatch::~EraseBatch() { finish(); }

void EraseBatch::finish() {
    if (!g_batch) return;
    HeldErasures* batch = g_batch;
    // Detached before the work, so a second finish(), such as the destructor's, finds nothing to
    // do.
    g_batch = nullptr;
    for (auto& [box, held] : batch->boxes) {
        Table* table = TableList(box);
        // Each held erasure set the flag to -1, so 0 means that an index without these rows has
        // been written since, and their files may go.
        if (TableChangedFlags[box] == 0) {
            for (const QString& file : held.files) BaseModule::FileDeleteSilent(file);
        } else if (table) {
            // Not saved: the rows come back, their files were never touched.
            for (int r = 1; r <= held.rows->rowCount(); ++r) LVModule::CopyRow(*table, *held.rows, r, -1, -1);
            CountsFollow(box, kErase);
        }
    }
    delete batch;
}

}  // namespace BoxMoves
