// The folder chooser's tree on the mailbox tree: the copy it shows and the
// changes it passes on to the mailbox tree, its tree tables and the disk.
#pragma once

#include "settings/chooser/folder_chooser.h"
#include "store/tree/folder_tree.h"

#include <functional>

class MailboxChooserTree : public ChooserModule::ChooserTree {
public:
    explicit MailboxChooserTree(FolderTree& mailbox) : mailbox_(mailbox) {}

    FolderTree& copyTree() { return copy_; }
    const FolderTree& copyTree() const { return copy_; }

    void copy(ChooserModule::ChooserSource source, int mode) override;
    bool inCopy(const QString& key) const override;
    QString fixedAncestor(const QString& key) const override;
    void showStart(const QString& key) override;
    QString checkTarget(int mode, const QString& target, const QString& start, const QString& area) override;
    bool outside(const QString& ancestorKey, const QString& key) const override;
    bool userMade(const QString& key) const override;
    bool inSaveTree(const QString& key) const override;
    QString name(const QString& key) const override;
    bool confirmDelete(const QString& name) override { return ask(name); }
    bool removeFolder(const QString& key, bool saveFolder) override;
    void beep() override;

    // 新規作成 under parentKey: a save folder in the save tree, else a user
    // folder, added to the mailbox tree under the same key; its key, "" when
    // nothing was made.
    QString makeFolder(const QString& parentKey);
    // The end of a label edit: the directory or the tree-table row takes the
    // name, then both trees; false when the edit is cancelled.
    bool renameFolder(const QString& key, const QString& name);
    // A save folder clicked: its children follow the disk in the copy and
    // in the mailbox tree, with the same keys in both.
    void syncSaveFolder(const QString& key);

    // The delete question; the window asks with its verb box.
    std::function<bool(const QString& name)> ask = [](const QString&) { return false; };

private:
    FolderTree& mailbox_;
    FolderTree copy_;
};
