// The store's other services: the HTML export, the dial-up check, the save
// folder listing, event sound ids and the records of its requests.
#include "foundation/settings/dtalker_module.h"
#include "foundation/settings/registry_names.h"
#include "foundation/tables/folder_layout.h"
#include "maillib/companions/main_options.h"
#include "platform/cp932.h"
#include "platform/registry_store.h"
#include "store/dialup/dial_up.h"
#include "store/export/export_mail_text.h"
#include "store/requests/companion_asks.h"
#include "store/sound/event_sound.h"
#include "store/tree/tree_lists.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/store/store_window.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using kivotest::StationBoxes;

TEST(ExportMailText, RendersTheDisplayTextOnce) {
    StationBoxes boxes;
    Table& box = boxes.box(0);
    const int row = box.addRow(QStringLiteral("件名 <b>"));
    box.setCell(row, MailRow::kFrom, QStringLiteral("taro@example.jp"));
    boxes.folder().put(QStringLiteral("WORK/m1.txt"), Cp932::encode(QStringLiteral("本文です。\r\n")));
    const QString html = WorkFolder() + QStringLiteral("m1.htm");

    EXPECT_EQ(TreeModule::ExportMailText(box, row, QStringLiteral("m2"), {}, {}, 0), 0) << "no display text";
    EXPECT_NE(TreeModule::ExportMailText(box, row, QStringLiteral("m1"), {}, {}, 0), 0);
    const QByteArray page = boxes.folder().get(QStringLiteral("WORK/m1.htm"));
    EXPECT_TRUE(page.contains(Cp932::encode(QStringLiteral("本文です。"))));
    EXPECT_TRUE(page.contains("&lt;b&gt;")) << "the title is escaped";

    boxes.folder().put(QStringLiteral("WORK/m1.htm"), "kept");
    EXPECT_NE(TreeModule::ExportMailText(box, row, QStringLiteral("m1"), {}, {}, 0), 0);
    EXPECT_EQ(boxes.folder().get(QStringLiteral("WORK/m1.htm")), "kept") << "an existing page is kept";
    TreeModule::ExportMailText(box, row, QStringLiteral("m1"), {}, {}, -1);
    EXPECT_NE(boxes.folder().get(QStringLiteral("WORK/m1.htm")), "kept") << "force renders again";
    EXPECT_EQ(TreeModule::ExportMailText(box, row, QStringLiteral("../m1"), {}, {}, -1), 0);
}

TEST(CheckDialUp, AsksOnlyWhereDialUpNetworkingIsPresent) {
    kivotest::LoadedTreeWindow window;
    TreeModule::DialUpReset();
    MainOptions::Current().intervalMode = QStringLiteral("00");
    EXPECT_EQ(TreeModule::CheckDialUp(0), -1);
    EXPECT_TRUE(window.calls.isEmpty());

    ASSERT_EQ(DTalkerModule::RegValueSet(RegistryStore::kLocalMachine, RegistryNames::kKnownDllsKey,
                                         RegistryNames::kRasApiValue, 1, QStringLiteral("rasapi32.dll")),
              -1);
    TreeModule::DialUpReset();
    EXPECT_EQ(TreeModule::CheckDialUp(0), 0) << "the question's default is No";
    ASSERT_EQ(window.calls.size(), 1);
    EXPECT_TRUE(window.calls[0].startsWith(QStringLiteral("ask 7 10 ダイアルアップ接続されていませんが、続行しますか？\r\n(LAN接続の可能性あり)")));

    TreeModule::DialUpStateChk(-1);
    EXPECT_EQ(window.calls.last(), QStringLiteral("connection 0"));
    MainOptions::Current().intervalMode = QStringLiteral("01");
    TreeModule::DialUpStateChk(0);
    EXPECT_EQ(window.calls.last(), QStringLiteral("connection -1"));
    EXPECT_EQ(TreeModule::CheckDialUp(0), -1);
    MainOptions::Current().intervalMode = QStringLiteral("00");
    EXPECT_EQ(TreeModule::CheckDialUp(0), -1) << "a known connection is kept";
    TreeModule::DialUpReset();
}

TEST(SaveTreeLists, WritesChangedTreesOnly) {
    StationBoxes boxes;
    TreeModule::MailTreeRows().addRow(QStringLiteral("家族"));
    TreeModule::TreeListChanged[0] = -1;
    TreeModule::TreeListChanged[1] = 0;
    TreeModule::SaveTreeLists();
    EXPECT_TRUE(QFile::exists(TreeFileName(0)));
    EXPECT_FALSE(QFile::exists(TreeFileName(1)));
    EXPECT_EQ(TreeModule::TreeListChanged[0], 0);
    TreeModule::MailTreeRows().clearRows();
}

TEST(EventSoundId, GreetingAndExitFollowTheHour) {
    struct Case {
        int event, hour;
        const char* id;
    } cases[] = {{1, 4, "0001"},  {1, 11, "0001"}, {1, 12, "0002"}, {1, 19, "0002"}, {1, 20, "0003"},
                 {1, 3, "0003"},  {4, 0, "0005"},  {4, 4, "0005"},  {4, 5, "0004"},  {6, 9, "0006"},
                 {7, 9, "0007"},  {113, 13, "0113"}};
    for (const Case& c : cases)
        EXPECT_EQ(TreeModule::EventSoundId(c.event, c.hour), QString::fromLatin1(c.id)) << c.event << " " << c.hour;
}

TEST(CompanionAsks, FileRecordAndAMissingFile) {
    const CompanionRecord file = TreeModule::MailFileRecord(QStringLiteral("/x/y.eml"));
    EXPECT_EQ(file.Kind, QStringLiteral("Mail"));
    EXPECT_EQ(file.BoxNo, 0);
    EXPECT_FALSE(TreeModule::MailFileViewReq(QStringLiteral("/no/such/file.eml")));
}

}  // namespace
