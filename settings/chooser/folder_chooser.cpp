/*
 * Applies the dialog's rules and leaves the tree work to ChooserTree. start comes first: it sets
 * the mode, start key and area that later checks use. accept leaves the chosen key in result_,
 * while mayRename only answers whether renaming is allowed.
 */
#include "settings/chooser/folder_chooser.h"

namespace ChooserModule {

QString ChooserPurposeText(int mode) {
    switch (mode) {
    case 1:
    case 13: return QStringLiteral("メールの移動先選択");
    case 5: return QStringLiteral("メールの解凍先選択");
    case 12: return QStringLiteral("ファイルの移動先選択");
    case 14:
    case 16: return QStringLiteral("ホルダーの移動先選択");
    case 15: return QStringLiteral("ユーザーの移動先選択");
    default: return {};
    }
}

// Mode 16 shares its purpose text with 14 but copies from the user settings node.
ChooserSource SourceOfMode(int mode) {
    switch (mode) {
    case 1:
    case 5:
    case 12:
    case 13:
    case 14: return ChooserSource::kMail;
    case 15:
    case 16: return ChooserSource::kUserSettings;
    default: return ChooserSource::kRoot;
    }
}

void FolderChooser::start(const QString& startKey, int mode) {
    startKey_ = startKey;
    mode_ = mode;
    result_.clear();
    // Must precede the lookups below, which ask the copy.
    tree_.copy(SourceOfMode(mode), mode);
    const bool shown = tree_.inCopy(startKey);
    areaKey_ = shown ? tree_.fixedAncestor(startKey) : QString();
    if (shown) tree_.showStart(startKey);
}

bool FolderChooser::accept(const QString& selected) {
    // An empty key means refusal, so a refused attempt also clears an earlier result.
    result_ = tree_.checkTarget(mode_, selected, startKey_, areaKey_);
    if (!result_.isEmpty()) return true;
    tree_.beep();
    return false;
}

bool FolderChooser::mayRename(const QString& selected) {
    if (tree_.userMade(selected)) return true;
    tree_.beep();
    return false;
}

bool FolderChooser::deleteFolder(const QString& selected) {
    // The start, anything above it and the fixed folders stay; so does
    // everything while the start is not in the copy.
    if (selected.isEmpty() || selected == startKey_ || !tree_.outside(selected, startKey_) ||
        !tree_.userMade(selected) || mode_ == 5) {
        tree_.beep();
        return false;
    }
    // Modes 15 and 16 leave this false without asking the tree.
    const bool saveFolder = (mode_ == 1 || mode_ == 12 || mode_ == 13 || mode_ == 14) && tree_.inSaveTree(selected);
    // Declining deletes nothing and, unlike a refusal, does not beep.
    if (!tree_.confirmDelete(tree_.name(selected))) return false;
    return tree_.removeFolder(selected, saveFolder);
}

}  // namespace ChooserModule
