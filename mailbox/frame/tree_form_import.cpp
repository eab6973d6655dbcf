// The mailbox window's ways of bringing mail files in: the File menu's import
// and automatic sorting, files dropped on the main list, and the join of
// message/partial parts.
#include "mailbox/frame/tree_form.h"

#include "foundation/files/file_notice_hook.h"
#include "maillib/companions/main_program_hooks.h"
#include "mailbox/join/mail_partial.h"
#include "proxy/core/work_lock.h"
#include "proxy/housekeeping/age_passes.h"
#include "store/import/mail_file_import.h"
#include "store/tree/folder_tree.h"
#include "store/tree/node_keys.h"
#include "store/tree/save_folders.h"

void TreeForm::mailPartial(Table& table, int row) { MailJoin::MailPartial(table, row, {hooks_.mailDelete}); }

void TreeForm::MailImportMenu() {
    if (!WorkLockGet()) return;
    MailImport::MailFileImport(MailImport::kAskFiles, QString(), -1, 0, 0);
    ProxyModule::WorkLockFree(kWorkOwner);
}

void TreeForm::MailListFilesDropped(const QStringList& paths) {
    FolderTree* folders = tree();
    const int node = shownNode();
    const int kind = folders ? TreeModule::NodeKindOfKey(folders->key(node)) : -1;
    if (kind == NodeKinds::kHolder) {
        // Each file keeps its own folder: a drop may gather files from several.
        if (paths.isEmpty() || !WorkLockGet()) return;
        MailImport::MailFilesImport(MailImport::kAskDropped, paths, -1, 0, 0);
        ProxyModule::WorkLockFree(kWorkOwner);
        return;
    }
    if (kind != NodeKinds::kSaveFolder || paths.isEmpty() || !TreeModule::IsSaveTreeNode(*folders, node)) {
        MainProgramCall::Beep();
        return;
    }
    // The family put them there: a copy that did not arrive is told with its
    // cause.
    QStringList notCopied;
    TreeModule::CopyIntoSaveFolder(*folders, node, paths, &notCopied);
    for (const QString& told : notCopied) TellFileFailure(told);
}

void TreeForm::MailFuriwakeMenu() { Housekeeping::MailFuriwakeAll(-1); }
