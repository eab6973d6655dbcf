/*
 * Runs the folder chooser as a modal dialog over a copy of the mailbox tree. tree_ holds that copy
 * and carries out folder changes, chooser_ decides what may be accepted, renamed or deleted, and
 * the dialog links both to a tree view, five buttons and a context menu. The handlers take the key
 * of the copy's selected node and hand it to one of the two. ChooseFolder is the entry point: it
 * checks the mode, runs the dialog and leaves the accepted key in TreeModule::ChosenFolderKey.
 */
#include "settings/ui/dup_tree_form.h"

#include "foundation/ui/form_place.h"
#include "foundation/ui/msg_out_module.h"
#include "foundation/ui/node_tree_model.h"
#include "maillib/companions/main_program_hooks.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/tree_window.h"
#include "store/tree/user_folders.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

DupTreeForm::DupTreeForm(FolderTree& mailbox, QWidget* parent) : QDialog(parent), tree_(mailbox) {
    setObjectName(QStringLiteral("DupTreeForm"));
    DupTree = new NodeTreeView(&tree_.copyTree(), nullptr, this);
    DupTree->setHeaderHidden(true);
    // No click or key starts an edit by itself. Labels are still editable in the model, so
    // editLabel can open the editor after newCom or nameCome has approved it.
    DupTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DupTree->nodeModel()->setLabelEditing(true);
    DupTree->setContextMenuPolicy(Qt::CustomContextMenu);

    auto button = [this](const QString& text) {
        auto* b = new QPushButton(text, this);
        // Push buttons in a QDialog are auto-default, so without this the Enter key could press
        // one of them.
        b->setAutoDefault(false);
        return b;
    };
    ExeCom = button(QStringLiteral("確定"));
    NewCom = button(QStringLiteral("新規作成"));
    NameCome = button(QStringLiteral("名前変更"));
    DelCom = button(QStringLiteral("削除"));
    EndCom = button(QStringLiteral("キャンセル"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {ExeCom, NewCom, NameCome, DelCom, EndCom}) buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(DupTree, 1);
    layout->addLayout(buttons);

    ChangeMenu = new QMenu(QStringLiteral("変更"), this);
    connect(ChangeMenu->addAction(QStringLiteral("新規作成(&M)")), &QAction::triggered, this, &DupTreeForm::newCom);
    connect(ChangeMenu->addAction(QStringLiteral("名前変更(&N)")), &QAction::triggered, this, &DupTreeForm::nameCome);
    connect(ChangeMenu->addAction(QStringLiteral("削除(&D)")), &QAction::triggered, this, &DupTreeForm::delCom);
    // A scroll area reports the menu position in viewport coordinates, hence the mapping through
    // viewport() and not through the view itself.
    connect(DupTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ChangeMenu->popup(DupTree->viewport()->mapToGlobal(at)); });

    connect(ExeCom, &QPushButton::clicked, this, &DupTreeForm::exeCom);
    connect(NewCom, &QPushButton::clicked, this, &DupTreeForm::newCom);
    connect(NameCome, &QPushButton::clicked, this, &DupTreeForm::nameCome);
    connect(DelCom, &QPushButton::clicked, this, &DupTreeForm::delCom);
    connect(EndCom, &QPushButton::clicked, this, &QDialog::reject);
    connect(DupTree->nodeModel(), &NodeTreeModel::labelEdited, this, &DupTreeForm::labelEdited);
    connect(DupTree, &QTreeView::clicked, this,
            [this](const QModelIndex& index) {
                tree_.syncSaveFolder(tree_.copyTree().key(DupTree->nodeModel()->nodeOf(index)));
            });

    // Called back by tree_ for a yes or no before a folder goes; a return value of 6 counts as
    // consent and any other as refusal. The lambda may hold this because tree_ is a member and
    // goes with the dialog.
    tree_.ask = [this](const QString& name) {
        return MsgOutModule::MsgVerbSkip(QStringLiteral("この［") + name + QStringLiteral("］ホルダーを削除しますか？"), 0,
                                         QStringLiteral("削除"), 0, 0) == 6;
    };
    resize(420, 360);
    BaseModule::FormPlaceLoad(this, 1, 0);
}

DupTreeForm::~DupTreeForm() { BaseModule::FormPlaceSave(this); }

void DupTreeForm::startCom() { chooser_.start(StartKey, ActMode); }

// Fills the copy before the dialog is shown. The key is taken from chooser_ after an accept; any
// other way out gives an empty string.
QString DupTreeForm::start() {
    startCom();
    exec();
    return result() == QDialog::Accepted ? chooser_.result() : QString();
}

// Node 0 stands for no selection and gives an empty key, which the handlers pass on unchecked.
QString DupTreeForm::selectedKey() const {
    const int node = tree_.copyTree().selected();
    return node == 0 ? QString() : tree_.copyTree().key(node);
}

// When chooser_ refuses the key the dialog stays open, so the user can pick another folder.
void DupTreeForm::exeCom() {
    if (chooser_.accept(selectedKey())) accept();
}

// A folder is made under the selected key and its label is opened at once for naming. An empty
// result means none was made, and there is nothing to edit.
void DupTreeForm::newCom() {
    const QString made = tree_.makeFolder(selectedKey());
    if (!made.isEmpty()) editLabel(made);
}

void DupTreeForm::nameCome() {
    const QString key = selectedKey();
    if (chooser_.mayRename(key)) editLabel(key);
}

void DupTreeForm::delCom() { chooser_.deleteFolder(selectedKey()); }

// Selects the node in the copy as well as in the view, so that selectedKey() and the visible row
// agree while the label is being edited. edit() works here despite NoEditTriggers because it is an
// explicit call.
void DupTreeForm::editLabel(const QString& key) {
    const int node = tree_.copyTree().indexOfKey(key);
    tree_.copyTree().select(node);
    const QModelIndex index = DupTree->nodeModel()->indexOfNode(node);
    DupTree->setCurrentIndex(index);
    DupTree->edit(index);
}

// Reached when the model reports a finished label edit; the node number is turned into a key
// because renameFolder works on keys.
void DupTreeForm::labelEdited(int node, const QString& name) {
    tree_.renameFolder(tree_.copyTree().key(node), name);
}

// The shared result is cleared first, so an early return cannot leave the key of a previous run.
// An unknown mode or an absent mailbox tree returns 0 before startKey is touched; after that point
// an empty startKey is overwritten with the root's key, even if the user then cancels.
int ChooseFolder(int mode, QString& startKey, QWidget* parent) {
    TreeModule::ChosenFolderKey.clear();
    const QString purpose = ChooserModule::ChooserPurposeText(mode);
    FolderTree* mailbox = TreeModule::Window().tree();
    if (purpose.isEmpty() || !mailbox) return 0;
    if (startKey.isEmpty()) startKey = FixedNodes::Key(FixedNodes::kRoot);
    DupTreeForm form(*mailbox, parent);
    form.setWindowTitle(QStringLiteral("［") + purpose + QStringLiteral("］"));
    form.StartKey = startKey;
    form.ActMode = static_cast<qint16>(mode);
    TreeModule::ChosenFolderKey = form.start();
    return TreeModule::ChosenFolderKey.isEmpty() ? 0 : -1;
}
