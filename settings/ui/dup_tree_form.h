// The folder chooser: a copy of part of the mailbox tree in which the user
// picks the target of a move or a user's folder, and may make, rename and
// delete folders on the way. ChooseFolder opens it.
#pragma once

#include "settings/chooser/folder_chooser.h"
#include "settings/ui/chooser_tree.h"

#include <QDialog>

class NodeTreeView;
class QMenu;
class QPushButton;

class DupTreeForm : public QDialog {
    Q_OBJECT
public:
    explicit DupTreeForm(FolderTree& mailbox, QWidget* parent = nullptr);
    ~DupTreeForm() override;

    QString StartKey;
    qint16 ActMode = 0;

    // Builds the copy (Start_Com), shows the dialog modally and returns the
    // accepted key ("" when nothing was accepted).
    QString start();
    // Start_Com alone, for callers that show the dialog themselves.
    void startCom();

    MailboxChooserTree& chooserTree() { return tree_; }
    const ChooserModule::FolderChooser& chooser() const { return chooser_; }

    NodeTreeView* DupTree = nullptr;
    QPushButton* ExeCom = nullptr;
    QPushButton* NewCom = nullptr;
    QPushButton* NameCome = nullptr;
    QPushButton* DelCom = nullptr;
    QPushButton* EndCom = nullptr;
    // The pop-up "変更" (M_E is taken by the C library's constant).
    QMenu* ChangeMenu = nullptr;

    void exeCom();
    void newCom();
    void nameCome();
    void delCom();

private:
    QString selectedKey() const;
    void labelEdited(int node, const QString& name);
    void editLabel(const QString& key);

    MailboxChooserTree tree_;
    ChooserModule::FolderChooser chooser_{tree_};
};

// Opens the chooser for mode from startKey ("" is replaced by the root's key
// and written back): -1 when a folder was accepted (its key in
// TreeModule::ChosenFolderKey), 0 after a cancel or for a mode it does not know.
int ChooseFolder(int mode, QString& startKey, QWidget* parent = nullptr);
