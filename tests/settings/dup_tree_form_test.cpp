// The folder chooser's window offscreen: a folder made, named and chosen in
// it; save folders that follow the disk in both trees; and ChooseFolder's
// protocol with the caller.
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/ui/node_tree_model.h"
#include "settings/ui/dup_tree_form.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/save_folders.h"
#include "store/tree/tree_lists.h"
#include "store/tree/user_folders.h"
#include "tests/store/folder_station.h"
#include "tests/store/store_window.h"
#include "tests/support/modal_driver.h"
#include "tests/support/tree_file_bytes.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using kivotest::FolderStation;

QStringList ChildTagsOf(const FolderTree& tree, const QString& key) {
    QStringList tags;
    for (int child : tree.childList(tree.indexOfKey(key))) tags << tree.tag(child) + u' ' + tree.key(child);
    return tags;
}

TEST(DupTreeFormWindow, AFolderMadeAndNamedThereIsChosenUnderItsKey) {
    FolderStation station;
    const int family = TreeModule::CreateUserFolder(station.tree, station.fixed(FixedNodes::kReceived), QStringLiteral("家族"));
    TreeModule::CreateUserFolder(station.tree, family, QStringLiteral("太郎"));
    TreeModule::SaveTreeLists();

    DupTreeForm form(station.tree);
    form.StartKey = QStringLiteral("TH-1001");
    form.ActMode = 1;
    form.startCom();
    FolderTree& copy = form.chooserTree().copyTree();
    NodeTreeModel* model = form.DupTree->nodeModel();
    EXPECT_EQ(model->nodeOf(form.DupTree->currentIndex()), copy.indexOfKey(QStringLiteral("TH-1001")));
    EXPECT_EQ(copy.text(copy.indexOfKey(QStringLiteral("TH-1001"))), QStringLiteral("太郎【選択中】"));
    EXPECT_EQ(model->data(form.DupTree->currentIndex(), Qt::EditRole).toString(), QStringLiteral("太郎"))
        << "a label edit starts from the bare name";

    copy.select(copy.indexOfKey(QStringLiteral("TH-1000")));
    form.NewCom->click();
    const int made = copy.indexOfKey(QStringLiteral("TH-1002"));
    ASSERT_NE(made, 0);
    EXPECT_EQ(copy.selected(), made);
    EXPECT_EQ(ChildTagsOf(station.tree, QStringLiteral("TH-1000")),
              (QStringList{QStringLiteral("太郎 TH-1001"), QStringLiteral("新規ホルダー TH-1002")}));

    ASSERT_TRUE(model->setData(model->indexOfNode(made), QStringLiteral("旅行")));
    EXPECT_EQ(ChildTagsOf(station.tree, QStringLiteral("TH-1000")).last(), QStringLiteral("旅行 TH-1002"));
    TreeModule::SaveTreeLists();
    EXPECT_EQ(station.folder.get(QStringLiteral("TreeMailINF.inf")),
              kivotest::TreeFileBytes({{"家族", "TH-1000", "TH-0005"}, {"太郎", "TH-1001", "TH-1000"}, {"旅行", "TH-1002", "TH-1000"}}));

    // A fixed folder keeps its name: 名前変更 only beeps.
    copy.select(copy.indexOfKey(QStringLiteral("TH-0005")));
    form.NameCome->click();
    EXPECT_EQ(station.messages.last(), QStringLiteral("beep"));

    copy.select(made);
    form.ExeCom->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.chooser().result(), QStringLiteral("TH-1002"));
}

TEST(DupTreeFormWindow, SaveFoldersFollowTheDiskInBothTrees) {
    FolderStation station;
    QDir().mkpath(SaveFolder());
    const QString holderKey = station.fixedKey(FixedNodes::kSaveHolder);
    DupTreeForm form(station.tree);
    form.StartKey = station.fixedKey(FixedNodes::kReceive);
    form.ActMode = 12;
    form.startCom();
    MailboxChooserTree& tree = form.chooserTree();

    // Made outside the program, seen on a click.
    QDir().mkpath(SaveFolder() + QStringLiteral("旅行"));
    tree.syncSaveFolder(holderKey);
    EXPECT_EQ(ChildTagsOf(tree.copyTree(), holderKey), ChildTagsOf(station.tree, holderKey));
    ASSERT_EQ(ChildTagsOf(station.tree, holderKey).size(), 1);

    const QString trip = tree.copyTree().key(tree.copyTree().childList(tree.copyTree().indexOfKey(holderKey)).front());
    const QString made = tree.makeFolder(trip);
    ASSERT_FALSE(made.isEmpty());
    EXPECT_TRUE(QDir(SaveFolder() + QStringLiteral("旅行/新規ホルダー")).exists());
    EXPECT_NE(station.tree.indexOfKey(made), 0);
    ASSERT_TRUE(tree.renameFolder(made, QStringLiteral("写真")));
    EXPECT_TRUE(QDir(SaveFolder() + QStringLiteral("旅行/写真")).exists());
    EXPECT_EQ(station.tree.tag(station.tree.indexOfKey(made)), QStringLiteral("写真"));

    station.folder.put(QStringLiteral("保存/旅行/写真/a.eml"), "mail");
    tree.ask = [](const QString&) { return true; };
    tree.copyTree().select(tree.copyTree().indexOfKey(trip));
    form.DelCom->click();
    EXPECT_FALSE(QDir(SaveFolder() + QStringLiteral("旅行")).exists()) << "the directory goes with all it holds";
    EXPECT_EQ(station.tree.indexOfKey(trip), 0);
    EXPECT_EQ(station.tree.indexOfKey(made), 0);
}

// A mailbox window that writes down the label edits it is asked to start.
class LabelEditWindow : public kivotest::LoadedTreeWindow {
public:
    void startLabelEdit(int node) override { edits << node; }
    QList<int> edits;
};

TEST(DupTreeFormWindow, AFolderMadeInTheCopyLeavesTheMailboxLabelsAlone) {
    FolderStation station;
    LabelEditWindow window;
    TreeModule::FixedTreeMake(window.folders, QStringLiteral("Kivo Mail"), QStringLiteral("[範囲]"));
    DupTreeForm form(window.folders);
    form.StartKey = station.fixedKey(FixedNodes::kReceive);
    form.ActMode = 1;
    form.startCom();
    FolderTree& copy = form.chooserTree().copyTree();
    copy.select(copy.indexOfKey(station.fixedKey(FixedNodes::kReceived)));
    form.NewCom->click();
    EXPECT_NE(window.folders.indexOfKey(QStringLiteral("TH-1000")), 0);
    EXPECT_TRUE(window.edits.isEmpty()) << "the copy's node number means another node in the mailbox tree";
    TreeModule::CreateUserFolder(window.folders, window.folders.fixedIndex(FixedNodes::kReceived), TreeModule::kNewFolderName);
    EXPECT_EQ(window.edits, QList<int>{window.folders.indexOfKey(QStringLiteral("TH-1001"))});
}

TEST(DupTreeFormWindow, ChooseFolderHandsBackTheKeyOrNothing) {
    FolderStation station;
    kivotest::LoadedTreeWindow window;
    TreeModule::FixedTreeMake(window.folders, QStringLiteral("Kivo Mail"), QStringLiteral("[範囲]"));
    const QString received = station.fixedKey(FixedNodes::kReceived);
    struct OpenCase {
        int mode;
        const char* button;  // "" when no dialog may open
        int expected;
        const char* key;
    } cases[] = {{2, "", 0, ""}, {1, "キャンセル", 0, ""}, {1, "確定", -1, "TH-0005"}, {13, "確定", 0, ""}};
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.mode);
        TreeModule::ChosenFolderKey = QStringLiteral("old");
        QString start;
        bool opened = false;
        if (*c.button) {
            kivotest::OnNextModal([&](QWidget* w) {
                opened = true;
                auto* form = qobject_cast<DupTreeForm*>(w);
                ASSERT_NE(form, nullptr);
                EXPECT_EQ(form->windowTitle().front(), u'［');
                FolderTree& copy = form->chooserTree().copyTree();
                copy.select(copy.indexOfKey(received));
                const QString button = QString::fromUtf8(c.button);
                for (QPushButton* b : {form->ExeCom, form->EndCom})
                    if (b->text() == button) b->click();
                // A refused target leaves the dialog open: close it.
                if (form->isVisible()) form->EndCom->click();
            });
        }
        EXPECT_EQ(ChooseFolder(c.mode, start), c.expected);
        EXPECT_EQ(opened, *c.button != '\0');
        EXPECT_EQ(TreeModule::ChosenFolderKey, QString::fromLatin1(c.key));
        EXPECT_EQ(start, *c.button ? station.fixedKey(FixedNodes::kRoot) : QString()) << "the root stands for no start";
    }
}

}  // namespace
