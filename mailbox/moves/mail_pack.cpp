#include "mailbox/moves/mail_moves.h"

#include "mailbox/moves/row_drops.h"

#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "maillib/regist/mail_header_info.h"
#include "maillib/rows/mail_folder_find.h"
#include "proxy/housekeeping/mail_list_save.h"
#include "store/boxes/packed_mail.h"
#include "store/ports.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_nodes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

namespace {

constexpr int kPackFailIcon = 3;
constexpr int kPackFailSeconds = 10;

// The ids of 圧縮's rows, read once: its copies go to its end, out of the
// order a bisection needs.
class PackedIds {
public:
    bool contains(Table& packed, const QString& id) {
        if (!read_) {
            for (int r = 1; r <= packed.rowCount(); ++r) ids_.insert(packed.cell(r, MailRow::kMessageId));
            read_ = true;
        }
        return ids_.contains(id);
    }
    void add(const QString& id) { ids_.insert(id); }

private:
    QSet<QString> ids_;
    bool read_ = false;
};

// Packs the mail of box into 圧縮 and moves its row there (marked in drops
// to leave its table); false (the mail and its row where they were) when the
// archive could not be made.
bool PackOne(int box, const QString& id, PackedMail::PackRun& packing, PackedIds& packedIds, RowDrops& drops) {
    const QString base = MailBoxPath(MailBoxes::kPacked) + id;
    const QString archive = base + QStringLiteral(".lzh");
    if (QFileInfo::exists(archive)) {
        MailActs::FileFailure(QStringLiteral("圧縮"), id, QStringLiteral("an archive of that name already lies in 圧縮"));
        return false;
    }
    if (!packing.pack(MailBoxPath(box) + id, id, base)) {
        MailActs::FileFailure(QStringLiteral("圧縮"), id, QStringLiteral("packing failed"));
        return false;
    }
    drops.notice({QStringLiteral("RM"), id});
    Table* table = TableList(box);
    Table* packed = TableList(MailBoxes::kPacked);
    int row = table ? MailActs::RowOfBoxMail(*table, id) : 0;
    if (row > 0 && drops.dropped(*table, row)) row = 0;
    if (row > 0 && packed && !packedIds.contains(*packed, id)) {
        packedIds.add(id);
        const int copy = LVModule::CopyRow(*packed, *table, row, -1, -1);
        packed->setCell(copy, MailRow::kState, MailActs::BoxNumberText(box));
        packed->setCell(copy, MailRow::kOriginalBox, MailActs::BoxNumberText(MailBoxes::kPacked));
        TableChangedFlags[MailBoxes::kPacked] = -1;
    }
    if (row > 0) {
        drops.drop(*table, row);
        TableChangedFlags[box] = -1;
    }
    return true;
}

}  // namespace

namespace MailMoves {

void MailPack(MailActScene& scene) {
    if (!scene.list) return;
    Table& list = *scene.list;
    LVModule::SaveDirtyTables(0);
    const int single = IsSingleSelect(list);
    StoreCall::ProgressStart(QString::number(list.rowCount()), MailActs::ProgressCaption(scene, QStringLiteral("圧縮")));
    bool all = false;
    int packed = 0;
    QList<int> touched;
    PackedMail::PackRun packing;
    PackedIds packedIds;
    // Rows packed stay in their tables and the list until the next serve.
    RowDrops drops;
    for (int i = 1; i <= list.rowCount(); ++i) {
        MailEasyOutModule::UnlhaCursorSet(0);
        StoreCall::ProgressStep(QString());
        if (!list.isSelected(i)) continue;
        const QString summary =
            MailModule::MailSummaryGet(list.cell(i, MailRow::kTitle), list.cell(i, MailRow::kFrom),
                                       list.cell(i, MailRow::kTo), list.cell(i, MailRow::kDate), true);
        if (!all) {
            // The question serves the window: no row may stand marked.
            i -= drops.serve(list, {});
            const int answer =
                MailActs::AskVerb(scene, summary + QStringLiteral("を圧縮しますか？"), single == -1 ? 0 : 1,
                                  QStringLiteral("圧縮"));
            if (answer == 2 || answer == -1) break;
            if (answer == 3) continue;
            all = answer == 5;
        }
        const QString id = list.cell(i, MailRow::kMessageId);
        const int box = LVBaseModule::FindMailFolder(id, 0, 0);
        if (box > MailBoxes::kLastMail || box == MailBoxes::kPacked) continue;
        if (!PackOne(box, id, packing, packedIds, drops)) {
            // The message box serves the window.
            i -= drops.serve(list, {});
            if (scene.hooks.msgOk)
                scene.hooks.msgOk(summary + QStringLiteral("の圧縮に失敗しました"), kPackFailIcon, kPackFailSeconds);
            continue;
        }
        ++packed;
        touched << box;
        drops.drop(list, i);
        if (drops.serveDue(packed)) i -= drops.serve(list, [] { QCoreApplication::processEvents(); });
    }
    drops.serve(list, {});
    // The index first: the plain files go only once 圧縮's index names
    // their archives.
    if (packed > 0) Housekeeping::MailListSave(0);
    packing.finishIfSaved();
    if (packed > 0 && scene.tree) {
        touched << MailBoxes::kPacked;
        TreeModule::BoxCountsAfterChange(*scene.tree, touched, scene.openNode, &list);
        if (scene.hooks.viewButtonSet) scene.hooks.viewButtonSet();
    }
    StoreCall::ProgressEnd();
}

}  // namespace MailMoves
