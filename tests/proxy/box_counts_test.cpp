/*
 * Checks the counts shown in brackets after folder names in the proxy's tree. The fixture
 * registers two tables and builds a small tree in a test window; each test fills rows, asks
 * NewMailNotice for a count and reads the node's text back. The calls are given neither table nor
 * node: these are found through the registry and the window, so both must be set up first.
 */
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "proxy/notice/box_counts.h"
#include "tests/store/store_window.h"

#include <gtest/gtest.h>

namespace {

class BoxCountsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int box : {0, 8}) RegisterTable(box, &tables[box]);
        AllDEF::SetTableColumns(TableKinds::kMail, tables[0]);
        AllDEF::SetTableColumns(TableKinds::kUser, tables[8]);
        const int root = window.folders.addNode(0, "RT-0000", "KivoMail", "KivoMail");
        receive = window.folders.addNode(root, "RV-0000", "受信[9]", "受信");
        for (const char* tag : {"ユーザー設定", "ユーザー別", "グループ設定", "アカウント設定"})
            settings << window.folders.addNode(root, QStringLiteral("ST-%1").arg(settings.size()), QString::fromUtf8(tag),
                                               QString::fromUtf8(tag));
        window.fixed[0] = receive;
    }
    // The registry holds pointers into this fixture, so both boxes are cleared before the tables
    // go away with it.
    void TearDown() override {
        for (int box : {0, 8}) RegisterTable(box, nullptr);
    }

    kivotest::LoadedTreeWindow window;
    Table tables[12];
    int receive = 0;
    QList<int> settings;
};

TEST_F(BoxCountsTest, TheBoxNodeAndTheShownNodeTakeTheirCounts) {
    tables[0].addRow("a");
    tables[0].addRow("b");
    NewMailNotice::MailBoxCountSet(0, -1);
    EXPECT_EQ(window.folders.text(receive), QStringLiteral("受信[2]"));

    // The box's table holds two rows and the shown list one, so [1] in place of [2] proves that
    // the count now comes from the shown list.
    window.shownAt = receive;
    window.shown.addRow("only one shown");
    NewMailNotice::MailBoxCountSet(0, 0);
    EXPECT_EQ(window.folders.text(receive), QStringLiteral("受信[1]"));
    EXPECT_EQ(window.calls.last(), QStringLiteral("caption 詳細表示［KivoMail\\受信\\ ： 1］"));

    NewMailNotice::MailBoxCountSet(7, -1);  // no mail box
    NewMailNotice::MailBoxCountSet(12, -1);
    EXPECT_EQ(window.folders.text(receive), QStringLiteral("受信[1]"));
}

TEST_F(BoxCountsTest, SettingNodesCountTheirTables) {
    // Four rows, two of them without a user name: the first two nodes come to 4 and the group node
    // to 2.
    for (const char* user : {"taro", "", "hanako", ""}) {
        const int row = tables[8].addRow("nick");
        tables[8].setCell(row, UserRow::kUserName, QString::fromUtf8(user));
    }
    NewMailNotice::SettingCountSet(1);
    NewMailNotice::SettingCountSet(4);
    NewMailNotice::SettingCountSet(5);  // no such kind
    EXPECT_EQ(window.folders.text(settings[0]), QStringLiteral("ユーザー設定[4]"));
    EXPECT_EQ(window.folders.text(settings[1]), QStringLiteral("ユーザー別[4]"));
    EXPECT_EQ(window.folders.text(settings[2]), QStringLiteral("グループ設定[2]"));
    EXPECT_EQ(window.folders.text(settings[3]), QStringLiteral("アカウント設定")) << "kind 0 was not asked";
}

}  // namespace
