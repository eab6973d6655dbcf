// Dragging rows of the main list and folders of the tree onto tree nodes:
// the press/move state of both sources with their start thresholds, which
// lists may be dragged, and what a drop on a node checks and runs. The
// window feeds it mouse positions in twips (15 to the pixel) and carries out
// what it answers; nothing here needs a window.
#pragma once

#include <QString>

class FolderTree;

namespace DragRules {

constexpr int kTwipsPerPixel = 15;
// A row drag starts past 10 twips in either direction; a folder drag past
// 50 twips in both at once.
constexpr double kListThreshold = 10;
constexpr double kTreeThreshold = 50;

inline const QString kOneRowPicture = QStringLiteral("DROP1");
inline const QString kRowsPicture = QStringLiteral("DROP2");

// What the window shows: the node whose list is open and its fixed ancestor.
struct ShownNode {
    QString key;
    int kind = 0;
    QString fixedKey;
};

// Whether the rows of the list of that node may be dragged: mail, memo and
// saved-file lists, and user lists other than the group list.
bool ListMayBeDragged(const ShownNode& shown);
// Whether a folder pressed below that fixed node may be dragged.
bool FolderMayBeDragged(const QString& fixedKey);

class DragState {
public:
    // The main list: a press of any button but the right one arms a drag.
    void listPress(bool rightButton, double x, double y);
    // A move over the list: the drag picture when a drag starts now ("" none).
    QString listMove(double x, double y, const ShownNode& shown, int rowCount, int selectedCount);

    // The tree: false (beep) while a list is being filled; a right press only
    // opens the menu; any other arms a folder drag on hitNode (0: empty space
    // keeps the node pressed before).
    bool treePress(bool rightButton, double x, double y, int hitNode, bool listFilling);
    // A move over the tree with the pressed node's fixed ancestor: true when
    // the folder drag starts now.
    bool treeMove(double x, double y, const QString& pressedFixedKey, bool listFilling);
    void treeRelease() { treeState_ = 0; }

    // Ends one pending drag, the list's first: 1 the list's, 2 the tree's, 0 none.
    int reset();

    int listState() const { return listState_; }
    int treeState() const { return treeState_; }
    int treePressNode() const { return treePressNode_; }

private:
    int listState_ = 0;
    double listX_ = 0, listY_ = 0;
    int treeState_ = 0;
    double treeX_ = 0, treeY_ = 0;
    int treePressNode_ = 0;
};

// What a drop of rows calls with the accepted target.
enum class RowDrop { None, MoveMails, MoveUsers };

// Rows of the shown list dropped on target: the accepted target key ("" after
// the check's message; the window beeps) and the operation for it. User rows
// are checked as the user-move command checks them (mode 15), so a mail
// folder's key never becomes a user's folder.
QString CheckRowDrop(FolderTree& tree, const ShownNode& shown, const QString& target, RowDrop& operation);

// The folder pressed dropped on target: the chooser mode its area gives (16
// ユーザー設定, 12 保存ホルダー, 14 otherwise).
int FolderDropMode(const ShownNode& shown);
// What a folder drop came to. Only Moved changed anything; the check and the
// move have shown their own messages, and a busy lock drops without a word.
enum class FolderDrop {
    Moved,
    NoFolder,  // no node under the pointer, or no folder was pressed
    Refused,   // the target check refused the node
    Busy,      // the work lock was not granted
    NotMoved,  // the move itself refused or failed after the check
};

// Checks and, when the work lock is granted (lockGet), moves the folder; the
// lock is freed again.
FolderDrop DropFolder(FolderTree& tree, const ShownNode& shown, const QString& target, const QString& source,
                      int (*lockGet)(), void (*lockFree)());

}  // namespace DragRules
