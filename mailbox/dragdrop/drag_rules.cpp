/*
 * Decides when a mouse press becomes a drag of list rows or of a tree folder, and what a drop
 * leads to. DragState keeps one state for the list and one for the tree: a press arms it at 1,
 * later moves raise it or put it back to 0. Drops go through TreeModule::CheckMoveTarget, and the
 * key it answers, not the raw target, is used from then on. CheckRowDrop only names the operation
 * for its caller, while DropFolder makes the move itself under the work lock.
 */
#include "mailbox/dragdrop/drag_rules.h"

#include "mailbox/folders/tree_menu.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/node_keys.h"
#include "store/tree/user_folders.h"

#include <cmath>

namespace DragRules {

namespace {

bool IsFixed(const QString& key, FixedNodes::Position p) { return key == FixedNodes::Key(p); }

}  // namespace

bool ListMayBeDragged(const ShownNode& shown) {
    switch (shown.kind) {
    case NodeKinds::kHolder:
    case NodeKinds::kPacked:
    case NodeKinds::kDeleted:
    case NodeKinds::kMemo:
    case NodeKinds::kSaveFolder: return true;
    case NodeKinds::kUsers: return !IsFixed(shown.fixedKey, FixedNodes::kGroupSettings);
    default: return false;
    }
}

bool FolderMayBeDragged(const QString& fixedKey) {
    return IsFixed(fixedKey, FixedNodes::kReceived) || IsFixed(fixedKey, FixedNodes::kSent) ||
           IsFixed(fixedKey, FixedNodes::kUserSettings) || IsFixed(fixedKey, FixedNodes::kSaveHolder);
}

void DragState::listPress(bool rightButton, double x, double y) {
    if (rightButton) return;
    listState_ = 1;
    listX_ = x;
    listY_ = y;
}

QString DragState::listMove(double x, double y, const ShownNode& shown, int rowCount, int selectedCount) {
    if (listState_ != 1) return {};
    // The limit itself does not count as past it: after a press at (100, 100) a move to (110, 110)
    // leaves the press armed, while (111, 100) goes on to start the drag.
    if (std::abs(x - listX_) <= kListThreshold && std::abs(y - listY_) <= kListThreshold) return {};
    // This disarms the press, so further moves end at the state test above until the list is
    // pressed again.
    if (!ListMayBeDragged(shown) || rowCount <= 0) {
        listState_ = 0;
        return {};
    }
    listState_ = 2;
    return selectedCount == 1 ? kOneRowPicture : kRowsPicture;
}

bool DragState::treePress(bool rightButton, double x, double y, int hitNode, bool listFilling) {
    if (listFilling) return false;
    if (rightButton) return true;
    treeState_ = 1;
    treeX_ = x;
    treeY_ = y;
    if (hitNode != 0) treePressNode_ = hitNode;
    return true;
}

bool DragState::treeMove(double x, double y, const QString& pressedFixedKey, bool listFilling) {
    if (treeState_ < 1) return false;
    // The first move after a press only settles whether the folder may be dragged, whatever the
    // distance; the threshold is looked at from the next move on.
    if (treeState_ == 1) {
        treeState_ = FolderMayBeDragged(pressedFixedKey) ? 2 : 0;
        return false;
    }
    if (listFilling) return false;
    // A straight sideways move never starts a drag, however long, since both distances must pass
    // 50. The state goes from 2 to 3 on the starting move, and later far moves count it up
    // further, so true is returned once per press.
    if (std::abs(x - treeX_) > kTreeThreshold && std::abs(y - treeY_) > kTreeThreshold) {
        const bool starts = treeState_ == 2;
        ++treeState_;
        return starts;
    }
    return false;
}

int DragState::reset() {
    if (listState_ > 0) {
        listState_ = 0;
        return 1;
    }
    if (treeState_ > 0) {
        treeState_ = 0;
        return 2;
    }
    return 0;
}

QString CheckRowDrop(FolderTree& tree, const ShownNode& shown, const QString& target, RowDrop& operation) {
    // Set before the first return, so a refused drop cannot leave the caller with an operation
    // from an earlier one.
    operation = RowDrop::None;
    if (!ListMayBeDragged(shown) || target.isEmpty()) return {};
    const bool users = shown.kind == NodeKinds::kUsers;
    const int mode = users ? 15 : shown.kind;
    const QString accepted = TreeModule::CheckMoveTarget(tree, mode, target, shown.key, shown.fixedKey);
    if (!accepted.isEmpty()) operation = users ? RowDrop::MoveUsers : RowDrop::MoveMails;
    return accepted;
}

int FolderDropMode(const ShownNode& shown) {
    if (IsFixed(shown.fixedKey, FixedNodes::kUserSettings)) return 16;
    if (IsFixed(shown.fixedKey, FixedNodes::kSaveHolder)) return 12;
    return 14;
}

FolderDrop DropFolder(FolderTree& tree, const ShownNode& shown, const QString& target, const QString& source,
                      int (*lockGet)(), void (*lockFree)()) {
    if (target.isEmpty() || source.isEmpty()) return FolderDrop::NoFolder;
    const QString accepted = TreeModule::CheckMoveTarget(tree, FolderDropMode(shown), target, source, shown.fixedKey);
    if (accepted.isEmpty()) return FolderDrop::Refused;
    // The lock is asked for only after the target was accepted, so the returns above have nothing
    // to free. A missing lockGet counts as busy.
    if (!lockGet || lockGet() == 0) return FolderDrop::Busy;
    const bool moved = TreeMenu::HolderMove(tree, accepted, source) == TreeModule::FolderMove::Moved;
    if (lockFree) lockFree();
    return moved ? FolderDrop::Moved : FolderDrop::NotMoved;
}

}  // namespace DragRules
