// Save folders: the directories of save-tree nodes, making, syncing,
// moving, renaming and deleting them on disk, and the listing of their files.
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/saved_mail_row.h"
#include "store/tree/node_keys.h"
#include "store/tree/save_folders.h"
#include "store/tree/tree_nodes.h"
#include "tests/store/folder_station.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using kivotest::FolderStation;

// Runs the save folder operations against real directories and then compares the tree's nodes, the
// disk below the save root and the returned result. The station makes the root and reaches it
// through the fixed holder node, below which a node's tag is the name of its directory. Tree and
// disk have to change together, so a refused operation must not alter the tree. After a move or a
// sync, nodes are looked up again by key or tag, because the tree has been rearranged.
class SaveFolderStation : public FolderStation {
public:
    SaveFolderStation() { QDir().mkpath(SaveFolder()); }
    int holder() const { return fixed(FixedNodes::kSaveHolder); }
    // The Tags of a node's children in screen order.
    QStringList children(int node) const {
        QStringList tags;
        for (int child : tree.childList(node)) tags << tree.tag(child);
        return tags;
    }
    // Syncs the nodes without asking for a file listing: the last argument is 0, so a throwaway
    // table is enough.
    void sync(int node) {
        Table none;
        TreeModule::SyncSaveFolder(tree, node, none, 0);
    }
};

TEST(SaveFolders, PathsOfNodes) {
    SaveFolderStation station;
    const int a = station.tree.addNode(station.holder(), QStringLiteral("TD-1000"), QStringLiteral("A"), QStringLiteral("A"));
    const int b = station.tree.addNode(a, QStringLiteral("TD-1001"), QStringLiteral("B"), QStringLiteral("B"));
    // No directory is made for these nodes; the path comes from the tags on the way up to the
    // holder. The tags .. and x/../../y would lead out of their folder if they were joined in.
    const int up = station.tree.addNode(a, QStringLiteral("TD-1002"), QStringLiteral(".."), QStringLiteral(".."));
    const int slash = station.tree.addNode(a, QStringLiteral("TD-1003"), QStringLiteral("x/../../y"), QStringLiteral("x/../../y"));
    const QString root = SaveFolder();
    // With keepSlash -1 the closing slash stays and with 0 it goes, so B gives A/B/ or A/B below
    // the root. The root itself keeps its slash either way. The path is empty for a tag that is no
    // plain name, for a node outside the save tree and for node 0.
    struct PathCase {
        int node;
        int keepSlash;
        QString path;
    } cases[] = {
        {station.holder(), -1, root},
        {station.holder(), 0, root},
        {a, 0, root + QStringLiteral("A")},
        {b, 0, root + QStringLiteral("A/B")},
        {b, -1, root + QStringLiteral("A/B/")},
        {up, -1, QString()},
        {slash, 0, QString()},
        {station.fixed(FixedNodes::kReceived), -1, QString()},
        {0, -1, QString()},
    };
    for (const PathCase& c : cases) EXPECT_EQ(TreeModule::SaveFolderPath(station.tree, c.node, c.keepSlash), c.path) << c.node;
    // The answers are -1 for yes and 0 for no, and the holder counts as part of its own tree.
    EXPECT_EQ(TreeModule::IsSaveTreeNode(station.tree, b), -1);
    EXPECT_EQ(TreeModule::IsSaveTreeNode(station.tree, station.holder()), -1);
    EXPECT_EQ(TreeModule::IsSaveTreeNode(station.tree, station.fixed(FixedNodes::kMemo)), 0);
}

TEST(SaveFolders, NewFoldersNeverReuseANameOnDisk) {
    SaveFolderStation station;
    const QString newName = QStringLiteral("新規ホルダー");
    const int first = TreeModule::CreateSaveFolder(station.tree, station.holder(), newName);
    // The name is taken the second time, so the mark ～ is appended to tag and directory alike, and
    // the newer node ends up selected.
    const int second = TreeModule::CreateSaveFolder(station.tree, station.holder(), newName);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    EXPECT_EQ(station.tree.tag(first), newName);
    EXPECT_EQ(station.tree.tag(second), newName + u'～');
    EXPECT_TRUE(QFileInfo(SaveFolder() + newName + u'～').isDir());
    EXPECT_EQ(station.tree.selected(), second);
    EXPECT_EQ(TreeModule::NodeKindOfKey(station.tree.key(second)), NodeKinds::kSaveFolder);

    // A file of the name below the new directory forces the mark too.
    station.folder.put(QStringLiteral("保存/新規ホルダー/新規ホルダー"), "x");
    // No sibling node has this name, just a file on disk, so a free name must be looked for on
    // disk and not among the nodes alone.
    const int inner = TreeModule::CreateSaveFolder(station.tree, first, newName);
    EXPECT_EQ(station.tree.tag(inner), newName + u'～');
    EXPECT_EQ(TreeModule::SaveFolderPath(station.tree, inner, 0), SaveFolder() + newName + u'/' + newName + u'～');

    // A name holding a path is refused with 0. Joined to the root it would land beside the save
    // folder, so that place is checked too.
    EXPECT_EQ(TreeModule::CreateSaveFolder(station.tree, station.holder(), QStringLiteral("../外")), 0);
    EXPECT_FALSE(QFileInfo::exists(station.folder.file(QStringLiteral("外"))));
    // One past the last node is no parent, and the answer is 0 again.
    EXPECT_EQ(TreeModule::CreateSaveFolder(station.tree, station.tree.nodeCount() + 1, newName), 0);
}

TEST(SaveFolders, SyncFollowsDirectoriesMadeAndRemovedOutside) {
    SaveFolderStation station;
    QDir root(SaveFolder());
    for (const char* name : {"旅行", "仕事", "家族"}) root.mkpath(QString::fromUtf8(name));
    // A plain file and a link to an outside directory lie beside the three directories, and
    // neither may become a node. Following the link would take the tree out of the save root.
    station.folder.put(QStringLiteral("保存/メモ.txt"), "not a directory");
    const QString outside = station.folder.file(QStringLiteral("外"));
    QDir().mkpath(outside);
    QFile::link(outside, SaveFolder() + QStringLiteral("link"));

    station.sync(station.holder());
    QStringList shown = station.children(station.holder());
    // The order of the nodes is not part of this check, so the tags are sorted to match the
    // expected list.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("仕事"), QStringLiteral("家族"), QStringLiteral("旅行")}));

    const int trip = TreeModule::ChildNodeOfTag(station.tree, station.holder(), QStringLiteral("旅行"));
    // This node has no directory of its own. It hangs below the one about to vanish, to see that
    // the removal takes the subtree and leaves no orphan.
    station.tree.addNode(trip, QStringLiteral("TD-2000"), QStringLiteral("gone"), QStringLiteral("gone"));
    // rmdir removes just an empty directory, which this one is: its child exists in the tree
    // alone.
    root.rmdir(QStringLiteral("旅行"));
    root.mkpath(QStringLiteral("趣味"));
    station.sync(station.holder());
    // Three nodes, less the removed one and plus the new one, make three again, so the names have
    // to be checked as well.
    EXPECT_EQ(station.children(station.holder()).size(), 3);
    EXPECT_TRUE(station.children(station.holder()).contains(QStringLiteral("趣味")));
    EXPECT_FALSE(station.children(station.holder()).contains(QStringLiteral("旅行")));
    EXPECT_EQ(station.tree.indexOfKey(QStringLiteral("TD-2000")), 0) << "a vanished directory goes with its subtree";

    // Here the root itself goes, not just its contents, and the sync has to cope with a directory
    // it cannot list.
    root.removeRecursively();
    station.sync(station.holder());
    EXPECT_TRUE(station.children(station.holder()).isEmpty()) << "an unreadable directory has no children";
}

TEST(SaveFolders, ListsFilesNewestDateFirst) {
    SaveFolderStation station;
    // A name of the form @D, @T, @F, @A is taken apart into the date, title, sender and recipient
    // cells. The ending .lzh is dropped, while .eml stays on the recipient.
    station.folder.put(QStringLiteral("保存/@D20020831114321@T件名@F太郎@Aはなこ.eml"), "12345");
    station.folder.put(QStringLiteral("保存/@D20030101000000@T新年@Fａ@Aｂ.lzh"), "x");
    station.folder.put(QStringLiteral("保存/readme.txt"), QByteArray(1234, 'x'));
    QDir().mkpath(SaveFolder() + QStringLiteral("sub"));
    Table list;
    // With -1 the call fills the list and syncs the nodes in one go: the three files become rows,
    // and the directory sub becomes a node and no row.
    EXPECT_EQ(TreeModule::SyncSaveFolder(station.tree, station.holder(), list, -1), 0);
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.kind(), TableKinds::kSavedMail);
    // The plain file carries today's date, so it comes first.
    EXPECT_EQ(list.cell(1, SavedMailRow::kTitle), QStringLiteral("readme.txt"));
    EXPECT_EQ(list.cell(1, SavedMailRow::kFileSize).trimmed(), QStringLiteral("1,234"));
    EXPECT_EQ(list.cell(1, SavedMailRow::kFrom), QString());
    EXPECT_EQ(list.cell(2, SavedMailRow::kDate), QStringLiteral("2003/01/01 00:00:00"));
    EXPECT_EQ(list.cell(2, SavedMailRow::kTo), QStringLiteral("ｂ"));
    EXPECT_EQ(list.cell(3, SavedMailRow::kTitle), QStringLiteral("件名"));
    EXPECT_EQ(list.cell(3, SavedMailRow::kTo), QStringLiteral("はなこ.eml"));
    EXPECT_EQ(list.cell(3, SavedMailRow::kFileName), QStringLiteral("@D20020831114321@T件名@F太郎@Aはなこ.eml"));
    EXPECT_EQ(station.children(station.holder()), QStringList{QStringLiteral("sub")});
}

TEST(SaveFolders, MoveRenameAndDeleteOnDisk) {
    SaveFolderStation station;
    const int a = TreeModule::CreateSaveFolder(station.tree, station.holder(), QStringLiteral("A"));
    const int b = TreeModule::CreateSaveFolder(station.tree, station.holder(), QStringLiteral("B"));
    const int c = TreeModule::CreateSaveFolder(station.tree, a, QStringLiteral("C"));
    station.folder.put(QStringLiteral("保存/A/C/mail.eml"), "m");
    // Moves take keys, and a key still finds its node after the tree has been rearranged.
    const QString aKey = station.tree.key(a);
    const QString bKey = station.tree.key(b);
    const QString cKey = station.tree.key(c);

    using TreeModule::FolderMove;
    // The target comes before the folder to move. The received box lies outside the save tree, so
    // it can take no folder.
    EXPECT_EQ(TreeModule::MoveSaveFolder(station.tree, station.fixedKey(FixedNodes::kReceived), aKey),
              FolderMove::NoTarget);
    EXPECT_EQ(TreeModule::MoveSaveFolder(station.tree, cKey, aKey), FolderMove::IntoItself)
        << "not into its own child";
    EXPECT_EQ(TreeModule::MoveSaveFolder(station.tree, bKey, station.tree.key(station.holder())),
              FolderMove::NotMovable);
    // The directory goes with all it holds: A/C/mail.eml becomes B/A/C/mail.eml.
    ASSERT_EQ(TreeModule::MoveSaveFolder(station.tree, bKey, aKey), FolderMove::Moved);
    EXPECT_TRUE(QFile::exists(SaveFolder() + QStringLiteral("B/A/C/mail.eml")));
    const int movedA = TreeModule::ChildNodeOfTag(station.tree, station.tree.indexOfKey(bKey), QStringLiteral("A"));
    ASSERT_NE(movedA, 0);

    // A sibling of the name already there: refused, the tree as it was.
    TreeModule::CreateSaveFolder(station.tree, station.tree.indexOfKey(bKey), QStringLiteral("D"));
    EXPECT_FALSE(TreeModule::RenameSaveFolder(station.tree, movedA, QStringLiteral("D")));
    EXPECT_EQ(station.messages, QStringList{QStringLiteral("既にフォルダーが存在しています。処理を中断します。")});
    EXPECT_FALSE(TreeModule::RenameSaveFolder(station.tree, movedA, QStringLiteral("a")))
        << "a change of letter case only counts as unchanged";
    EXPECT_FALSE(TreeModule::RenameSaveFolder(station.tree, movedA, QStringLiteral("../../escape")));
    // The holder stands for the save root and cannot be renamed. The tag read next shows that none
    // of the refused attempts renamed the moved folder.
    EXPECT_FALSE(TreeModule::RenameSaveFolder(station.tree, station.holder(), QStringLiteral("X")));
    EXPECT_EQ(station.tree.tag(movedA), QStringLiteral("A"));
    ASSERT_TRUE(TreeModule::RenameSaveFolder(station.tree, movedA, QStringLiteral("写真")));
    EXPECT_TRUE(QFile::exists(SaveFolder() + QStringLiteral("B/写真/C/mail.eml")));
    EXPECT_EQ(station.tree.tag(movedA), QStringLiteral("写真"));

    EXPECT_FALSE(TreeModule::DeleteSaveFolder(station.tree, station.holder()));
    // B still holds D and 写真, the latter with a mail inside, so the deletion has to work on a full
    // directory and yet leave the root standing.
    ASSERT_TRUE(TreeModule::DeleteSaveFolder(station.tree, station.tree.indexOfKey(bKey)));
    EXPECT_FALSE(QFileInfo::exists(SaveFolder() + QStringLiteral("B")));
    EXPECT_TRUE(QFileInfo(SaveFolder()).isDir());
    EXPECT_EQ(station.tree.indexOfKey(bKey), 0);
}

TEST(SaveFolders, FilesDroppedFromTheDesktopAreCopiedIn) {
    SaveFolderStation station;
    const int a = TreeModule::CreateSaveFolder(station.tree, station.holder(), QStringLiteral("A"));
    station.folder.put(QStringLiteral("desk/one.eml"), "new");
    station.folder.put(QStringLiteral("desk/two.txt"), "2");
    station.folder.put(QStringLiteral("保存/A/two.txt"), "kept");
    QDir().mkpath(station.folder.file(QStringLiteral("desk/dir")));
    const QStringList dropped{station.folder.file(QStringLiteral("desk/one.eml")), station.folder.file(QStringLiteral("desk/two.txt")),
                              station.folder.file(QStringLiteral("desk/dir")), station.folder.file(QStringLiteral("desk/missing"))};
    QStringList notCopied;
    // Four paths are dropped and two arrive: one.eml and the directory. A has a two.txt already,
    // and the last path does not exist.
    EXPECT_EQ(TreeModule::CopyIntoSaveFolder(station.tree, a, dropped, &notCopied), 2);
    // The path told is the one in the save folder, not the one dropped, set between a fixed
    // opening and the reason.
    EXPECT_EQ(notCopied, QStringList{QString::fromUtf16(TreeModule::kNotCopiedIntoSaveFolder) +
                                     station.folder.file(QStringLiteral("保存/A/two.txt")) +
                                     QStringLiteral("（同じ名前のファイルがあります）")})
        << "a file the folder holds already is told, a vanished one is passed over";
    EXPECT_EQ(station.folder.get(QStringLiteral("保存/A/one.eml")), "new");
    EXPECT_TRUE(QFileInfo(station.folder.file(QStringLiteral("保存/A/dir"))).isDir());
    EXPECT_EQ(station.folder.get(QStringLiteral("保存/A/two.txt")), "kept") << "never over a file that is there";
    EXPECT_TRUE(QFile::exists(station.folder.file(QStringLiteral("desk/one.eml")))) << "a copy, not a move";
    // A node outside the save tree takes nothing, and the list of files not copied may be left
    // out.
    EXPECT_EQ(TreeModule::CopyIntoSaveFolder(station.tree, station.fixed(FixedNodes::kMemo), dropped), 0);
}

TEST(SaveFolders, NodeAddersKeepKeysUnique) {
    SaveFolderStation station;
    const int before = station.tree.nodeCount();
    // The key is in the tree already, so nothing is added and the answer is empty. The next adder
    // builds the same key from id 14, padded to four digits, and answers with that key although it
    // adds nothing either.
    EXPECT_EQ(TreeModule::AddNodeIfNew(station.tree, station.holder(), QStringLiteral("TD-0014"), QStringLiteral("x")), QString());
    EXPECT_EQ(TreeModule::AddTreeNode(station.tree, station.holder(), 14, NodeKinds::kSaveFolder, QStringLiteral("x")),
              QStringLiteral("TD-0014"));
    EXPECT_EQ(station.tree.nodeCount(), before);
    // A text id goes behind the prefix unchanged, and since the key is new, one node is added.
    EXPECT_EQ(TreeModule::AddTreeNodeOfId(station.tree, station.holder(), QStringLiteral("abc"), NodeKinds::kByUser,
                                          QStringLiteral("y")),
              QStringLiteral("MU-abc"));
    EXPECT_EQ(station.tree.nodeCount(), before + 1);
}

}  // namespace
