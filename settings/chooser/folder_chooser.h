// The rules of the folder chooser without its window: which part of the
// mailbox tree is copied for a purpose, the start and its area, what 確定,
// 名前変更 and 削除 may do, and the key handed back. The tree comes in
// through ChooserTree, which the window side builds on the mailbox tree.
#pragma once

#include <QString>

namespace ChooserModule {

// The node a purpose copies from.
enum class ChooserSource { kRoot, kMail, kUserSettings };

// What the chooser needs of the mailbox tree and of its copy; keys are the
// nodes' keys, the same in both trees.
class ChooserTree {
public:
    virtual ~ChooserTree() = default;
    // Fills the copy with the source node and its subtree, filtered by mode.
    virtual void copy(ChooserSource source, int mode) = 0;
    virtual bool inCopy(const QString& key) const = 0;
    // Key of the nearest fixed ancestor in the copy (the node itself when fixed).
    virtual QString fixedAncestor(const QString& key) const = 0;
    // Expands to the start, selects it and marks it "【選択中】".
    virtual void showStart(const QString& key) = 0;
    // The purpose check; "" after its message.
    virtual QString checkTarget(int mode, const QString& target, const QString& start, const QString& area) = 0;
    // true unless ancestorKey is key's node or one of its ancestors in the copy
    // (a key not in the copy lies below everything).
    virtual bool outside(const QString& ancestorKey, const QString& key) const = 0;
    virtual bool userMade(const QString& key) const = 0;
    virtual bool inSaveTree(const QString& key) const = 0;
    virtual QString name(const QString& key) const = 0;
    // "この［name］ホルダーを削除しますか？" answered with the verb button.
    virtual bool confirmDelete(const QString& name) = 0;
    // Deletes the folder in the copy and the mailbox tree (with its directory
    // for a save folder, with its rows and references for a user folder).
    virtual bool removeFolder(const QString& key, bool saveFolder) = 0;
    virtual void beep() = 0;
};

// "メールの移動先選択" etc. for a purpose; "" for a mode the chooser refuses.
QString ChooserPurposeText(int mode);
ChooserSource SourceOfMode(int mode);

class FolderChooser {
public:
    explicit FolderChooser(ChooserTree& tree) : tree_(tree) {}

    // Copies the tree for mode and shows the start in it.
    void start(const QString& startKey, int mode);
    // 確定 with selected: true (result set) closes the dialog; false after the
    // refusal's message and a beep.
    bool accept(const QString& selected);
    // 名前変更 allowed on selected; a beep otherwise.
    bool mayRename(const QString& selected);
    // 削除 of selected: true when a folder was deleted.
    bool deleteFolder(const QString& selected);

    const QString& result() const { return result_; }
    const QString& startKey() const { return startKey_; }
    const QString& areaKey() const { return areaKey_; }
    int mode() const { return mode_; }

private:
    ChooserTree& tree_;
    QString startKey_, areaKey_, result_;
    int mode_ = 0;
};

}  // namespace ChooserModule
