#include "store/tree/tree_lists.h"

#include "foundation/channel/companion_record.h"
#include "foundation/files/plain_file_name.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/saved_mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "maillib/headers/header_fields.h"
#include "maillib/headers/mail_date.h"
#include "store/tree/folder_tree.h"

#include <QDir>
#include <QFileInfo>

namespace TreeModule {

std::int16_t TreeListChanged[2] = {0, 0};

namespace {

Table& TreeRows(int i) {
    static Table rows[2];
    static bool made = false;
    if (!made) {
        AllDEF::SetTableColumns(TableKinds::kTreeNode, rows[0]);
        AllDEF::SetTableColumns(TableKinds::kTreeNode, rows[1]);
        made = true;
    }
    return rows[i];
}

const QString kDateForm = QStringLiteral("yyyy/MM/dd hh:mm:ss");

}  // namespace

Table& MailTreeRows() { return TreeRows(0); }
Table& UserTreeRows() { return TreeRows(1); }

void SaveTreeLists() {
    for (int i = 0; i < 2; ++i) {
        if (TreeListChanged[i] != -1) continue;
        if (LVBaseModule::SaveTableFile(TreeRows(i), TreeFileName(i), -1, -1)) TreeListChanged[i] = 0;
    }
}

int SyncSaveFolder(const FolderTree& tree, int node, Table& list, int mode) {
    AllDEF::SetTableColumns(TableKinds::kSavedMail, list);
    const QString key = tree.key(node);
    if (!PlainFileName::IsPlain(key)) return 0;  // a key never names a path outside "保存/"
    const QString folder = SaveFolder() + key + u'/';
    QDir dir(folder);
    if (!dir.exists()) {
        if (mode == -1) QDir().mkpath(folder);
        return 0;
    }
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        CompanionRecord fields;
        MailEasyOutModule::HeaderFieldsGet(MailEasyOutModule::MailHeaderRead(file.filePath()), fields);
        const int row = list.addRow(fields.SubjectText);
        list.setCell(row, SavedMailRow::kDate, MailEasyOutModule::MailDateLocalGet(fields.DateText));
        list.setCell(row, SavedMailRow::kFrom, fields.FromText);
        list.setCell(row, SavedMailRow::kTo, fields.ToText);
        list.setCell(row, SavedMailRow::kFileSize, QString::number(file.size()));
        list.setCell(row, SavedMailRow::kFileName, file.fileName());
        list.setCell(row, SavedMailRow::kFileDate, file.lastModified().toString(kDateForm));
    }
    return list.rowCount();
}

}  // namespace TreeModule
