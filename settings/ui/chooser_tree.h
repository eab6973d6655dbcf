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

    // The delete question; the window asks with its verb box.
    std::function<bool(const QString& name)> ask = [](const QString&) { return false; };

private:
    FolderTree& mailbox_;
    FolderTree copy_;
};
