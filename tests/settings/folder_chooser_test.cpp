// The folder chooser's rules on the real folder tree: what each purpose
// copies, where it starts, what 確定 hands back or refuses, and what 削除
// and 名前変更 may touch.
#include "settings/chooser/folder_chooser.h"
#include "settings/ui/chooser_tree.h"
#include "store/tree/node_keys.h"
#include "store/tree/user_folders.h"
#include "tests/store/folder_station.h"

#include <gtest/gtest.h>

namespace {

using kivotest::FolderStation;

// The station's tree with 家族 > 太郎 under 受信済 and 友人 > 学校 under
// ユーザー設定.
struct ChooserStation {
    FolderStation station;
    MailboxChooserTree tree{station.tree};
    ChooserModule::FolderChooser chooser{tree};
    ChooserStation() {
        const int family = TreeModule::CreateUserFolder(station.tree, station.fixed(FixedNodes::kReceived), QStringLiteral("家族"));
        TreeModule::CreateUserFolder(station.tree, family, QStringLiteral("太郎"));
        const int friends = TreeModule::CreateUserFolder(station.tree, station.fixed(FixedNodes::kUserSettings), QStringLiteral("友人"));
        TreeModule::CreateUserFolder(station.tree, friends, QStringLiteral("学校"));
        station.messages.clear();
    }
    QString topTag() { return tree.copyTree().tag(1); }
    bool copied(const char* key) { return tree.copyTree().indexOfKey(QString::fromLatin1(key)) != 0; }
};

TEST(FolderChooser, EachPurposeCopiesStartsAndAccepts) {
    const QString kRegist = QStringLiteral("登録元と登録先のモードが違います！");
    const QString kChild = QStringLiteral("移動先に子供は選択できません！");
    const QString kNoHolder = QStringLiteral("メールホルダー以外は選択できません！");
    const QString kUntreated = QStringLiteral("未処理を選択することはできません！");
    const QString kBeep = QStringLiteral("beep");
    struct ModeCase {
        int mode;
        const char* start;
        const char* top;       // Tag of the copy's top node
        bool untreatedCopied;  // 未処理 (TN-0010)
        const char* area;
        const char* target;
        const char* result;
        QStringList messages;
    } cases[] = {
        {1, "TH-0003", "メール", false, "TH-0003", "TH-1001", "TH-1001", {}},
        {5, "TH-1000", "メール", true, "TH-0005", "TN-0010", "", {kUntreated, kBeep}},
        {5, "TH-1000", "メール", true, "TH-0005", "TH-0003", "TH-0003", {}},
        {12, "TH-1000", "メール", true, "TH-0005", "TN-0010", "", {kUntreated, kBeep}},
        {12, "TH-1000", "メール", true, "TH-0005", "TR-0002", "", {kNoHolder, kBeep}},
        {13, "TH-0005", "メール", false, "TH-0005", "TH-0003", "", {kRegist, kBeep}},
        {13, "TH-0005", "メール", false, "TH-0005", "TH-1000", "TH-1000", {}},
        {14, "TH-1000", "メール", false, "TH-0005", "TH-1001", "", {kChild, kBeep}},
        {14, "TH-1001", "メール", false, "TH-0005", "TH-0005", "TH-0005", {}},
        {15, "TU-0025", "ユーザー設定", false, "TU-0025", "TU-25000", "TU-25000", {}},
        {16, "TU-25000", "ユーザー設定", false, "TU-0025", "TU-25001", "", {kChild, kBeep}},
        // No start: the root is in no copy, so there is no area to match.
        {15, "TR-0001", "ユーザー設定", false, "", "TU-25000", "", {kRegist, kBeep}},
        {14, "TR-0001", "メール", false, "", "TH-1000", "", {QStringLiteral("移動元と移動先のモードが違います！"), kBeep}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1 start %2 target %3").arg(c.mode).arg(QString::fromLatin1(c.start), QString::fromLatin1(c.target)).toStdString());
        ChooserStation s;
        s.chooser.start(QString::fromLatin1(c.start), c.mode);
        EXPECT_EQ(s.topTag(), QString::fromUtf8(c.top));
        EXPECT_EQ(s.copied("TN-0010"), c.untreatedCopied);
        EXPECT_EQ(s.chooser.areaKey(), QString::fromLatin1(c.area));
        const int startNode = s.tree.copyTree().indexOfKey(QString::fromLatin1(c.start));
        if (startNode != 0) {
            EXPECT_EQ(s.tree.copyTree().selected(), startNode);
            EXPECT_TRUE(s.tree.copyTree().text(startNode).endsWith(QStringLiteral("【選択中】")));
        }
        EXPECT_EQ(s.chooser.accept(QString::fromLatin1(c.target)), *c.result != '\0');
        EXPECT_EQ(s.chooser.result(), QString::fromLatin1(c.result));
        EXPECT_EQ(s.station.messages, c.messages);
    }
}

TEST(FolderChooser, PurposeTextsAndRefusedModes) {
    struct TextCase {
        int mode;
        const char* text;
    } cases[] = {{1, "メールの移動先選択"}, {5, "メールの解凍先選択"}, {12, "ファイルの移動先選択"},
                 {13, "メールの移動先選択"}, {14, "ホルダーの移動先選択"}, {15, "ユーザーの移動先選択"},
                 {16, "ホルダーの移動先選択"}, {0, ""}, {2, ""}, {17, ""}};
    for (const TextCase& c : cases) EXPECT_EQ(ChooserModule::ChooserPurposeText(c.mode), QString::fromUtf8(c.text)) << c.mode;
}

TEST(FolderChooser, DeleteSparesTheStartItsAncestorsAndFixedFolders) {
    struct DeleteCase {
        int mode;
        const char* start;
        const char* selected;
        bool answer;
        bool deleted;
    } cases[] = {
        {1, "TH-1001", "TH-1001", true, false},   // the start itself
        {1, "TH-1001", "TH-1000", true, false},   // its ancestor
        {1, "TH-0003", "TH-0005", true, false},   // a fixed folder
        {1, "TR-0001", "TH-1001", true, false},   // no start in the copy
        {5, "TH-0003", "TH-1001", true, false},   // unpacking deletes nothing
        {1, "TH-0003", "TH-1000", false, false},  // the question answered with cancel
        {1, "TH-0003", "TH-1000", true, true},
        {15, "TU-0025", "TU-25000", true, true},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1 start %2 selected %3").arg(c.mode).arg(QString::fromLatin1(c.start), QString::fromLatin1(c.selected)).toStdString());
        ChooserStation s;
        QStringList asked;
        s.tree.ask = [&](const QString& name) {
            asked << name;
            return c.answer;
        };
        s.chooser.start(QString::fromLatin1(c.start), c.mode);
        const QString key = QString::fromLatin1(c.selected);
        EXPECT_EQ(s.chooser.deleteFolder(key), c.deleted);
        EXPECT_EQ(s.station.tree.indexOfKey(key) == 0, c.deleted) << "mailbox tree";
        EXPECT_EQ(s.tree.copyTree().indexOfKey(key) == 0, c.deleted) << "copy";
        EXPECT_EQ(asked.isEmpty(), s.station.messages == QStringList{QStringLiteral("beep")});
    }
}

TEST(FolderChooser, OnlyFoldersUsersMadeAreRenamed) {
    ChooserStation s;
    s.chooser.start(QStringLiteral("TH-0003"), 1);
    EXPECT_TRUE(s.chooser.mayRename(QStringLiteral("TH-1000")));
    EXPECT_TRUE(s.station.messages.isEmpty());
    EXPECT_FALSE(s.chooser.mayRename(QStringLiteral("TH-0005")));
    EXPECT_EQ(s.station.messages, QStringList{QStringLiteral("beep")});
}

}  // namespace
