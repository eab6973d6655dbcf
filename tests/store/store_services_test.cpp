// The store's other services: the HTML export, the dial-up check, the save
// folder listing, event sound ids and the records of its requests.
#include "foundation/settings/registry_names.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/item_form.h"
#include "foundation/tables/table_store.h"
#include "foundation/tables/rows/wav_row.h"
#include "maillib/companions/main_options.h"
#include "platform/cp932.h"
#include "platform/registry_store.h"
#include "store/dialup/dial_up.h"
#include "store/export/export_mail_text.h"
#include "store/requests/companion_asks.h"
#include "store/sound/event_sound.h"
#include "store/tree/tree_lists.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/maillib/time_zone_scope.h"
#include "tests/store/store_window.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

using kivotest::StationBoxes;

// The calls build on one another: a name without a text file, a first rendering, an existing page,
// a forced rendering and a name with a path step. The result is 0 where no page can be given and
// nonzero both for a fresh page and for one that is kept.
TEST(ExportMailText, RendersTheDisplayTextOnce) {
    StationBoxes boxes;
    Table& box = boxes.box(0);
    const int row = box.addRow(QStringLiteral("件名 <b>"));
    box.setCell(row, MailRow::kFrom, QStringLiteral("taro@example.jp"));
    boxes.folder().put(QStringLiteral("WORK/m1.txt"), Cp932::encode(QStringLiteral("本文です。\r\n")));
    const QString html = WorkFolder() + QStringLiteral("m1.htm");

    // Only m1.txt was put into WORK, so the name m2 has nothing to render.
    EXPECT_EQ(TreeModule::ExportMailText(box, row, QStringLiteral("m2"), {}, {}, 0), 0) << "no display text";
    EXPECT_NE(TreeModule::ExportMailText(box, row, QStringLiteral("m1"), {}, {}, 0), 0);
    const QByteArray page = boxes.folder().get(QStringLiteral("WORK/m1.htm"));
    // The page is compared as cp932 bytes, the encoding it is written in; a UTF-8 literal would
    // not match the Japanese text.
    EXPECT_TRUE(page.contains(Cp932::encode(QStringLiteral("本文です。"))));
    EXPECT_TRUE(page.contains("&lt;b&gt;")) << "the title is escaped";

    // The marker stands in for the rendered page, so the next checks can tell a kept page from one
    // rendered again.
    boxes.folder().put(QStringLiteral("WORK/m1.htm"), "kept");
    EXPECT_NE(TreeModule::ExportMailText(box, row, QStringLiteral("m1"), {}, {}, 0), 0);
    EXPECT_EQ(boxes.folder().get(QStringLiteral("WORK/m1.htm")), "kept") << "an existing page is kept";
    TreeModule::ExportMailText(box, row, QStringLiteral("m1"), {}, {}, -1);
    EXPECT_NE(boxes.folder().get(QStringLiteral("WORK/m1.htm")), "kept") << "force renders again";
    // The step up in the name gives 0 although m1 itself has a text and force is set.
    EXPECT_EQ(TreeModule::ExportMailText(box, row, QStringLiteral("../m1"), {}, {}, -1), 0);
}

// The page shows the 日付 cell as the list does, in the machine's zone,
// whichever zone that is.
TEST(ExportMailText, ThePageShowsTheDateAsTheListDoes) {
    StationBoxes boxes;
    Table& box = boxes.box(0);
    const int row = box.addRow(QStringLiteral("件名"));
    // A conversion from UTC would show 18:30 under JST-9 and 04:30 under EST5EDT, so an unchanged
    // 09:30 in each zone proves that the cell is not shifted.
    box.setCell(row, MailRow::kDate, QStringLiteral("2026/12/14 09:30:00"));
    boxes.folder().put(QStringLiteral("WORK/m1.txt"), Cp932::encode(QStringLiteral("本文です。\r\n")));
    // In these zone strings the number counts hours west of UTC: JST-9 lies nine hours ahead,
    // EST5EDT five behind in December.
    for (const char* zone : {"UTC0", "EST5EDT", "JST-9", "CET-1CEST"}) {
        SCOPED_TRACE(zone);
        const TimeZoneScope scope(zone);
        // Force is needed here: with 0 the page of the first zone would be kept and the later
        // zones would test nothing.
        ASSERT_NE(TreeModule::ExportMailText(box, row, QStringLiteral("m1"), {}, {}, -1), 0);
        EXPECT_TRUE(boxes.folder().get(QStringLiteral("WORK/m1.htm")).contains("2026/12/14 09:30:00"))
            << boxes.folder().get(QStringLiteral("WORK/m1.htm")).constData();
    }
}

TEST(CheckDialUp, WithoutDialUpNetworkingNeverAsks) {
    kivotest::LoadedTreeWindow window;
    // The connection state outlives a single call, so the test starts from the reset state 0. The
    // -1 found next is then a change and reaches the button.
    TreeModule::DialUpReset();
    MainOptions::Current().intervalMode = QStringLiteral("00");
    EXPECT_EQ(TreeModule::DialUpStateChk(0), -1);
    EXPECT_EQ(window.calls, QStringList{QStringLiteral("connection -1")}) << "the state changed from 0";
    // Forgets the connection just found, so CheckDialUp has to find it by itself. Its second call
    // then runs with the connection already known.
    TreeModule::DialUpReset();
    EXPECT_EQ(TreeModule::CheckDialUp(0), -1);
    EXPECT_EQ(TreeModule::CheckDialUp(0), -1);
    // Button calls may appear in the list; only a question would be wrong.
    for (const QString& call : window.calls) EXPECT_FALSE(call.startsWith(QStringLiteral("ask"))) << call.toStdString();
    TreeModule::DialUpReset();
}

TEST(CheckDialUp, AsksWhereDialUpNetworkingIsPresentUntilConfirmed) {
    kivotest::LoadedTreeWindow window;
    TreeModule::DialUpReset();
    MainOptions::Current().intervalMode = QStringLiteral("00");
    // This value is what makes dial-up networking count as present. Without it the same check
    // answers -1 at once, as in the test before.
    ASSERT_TRUE(RegistryStore::WriteValue(RegistryStore::kLocalMachine, RegistryNames::kKnownDllsKey,
                                          RegistryNames::kRasApiValue,
                                          RegistryStore::TextValue(QStringLiteral("rasapi32.dll"))));
    // The recording window passes the question on to the idle window, which answers with the
    // default button.
    EXPECT_EQ(TreeModule::CheckDialUp(0), 0) << "the question's default is No";
    ASSERT_EQ(window.calls.size(), 2);
    // The recorder writes the default button and the timeout before the text: button 7, which is
    // No, and 10 seconds.
    EXPECT_TRUE(window.calls[0].startsWith(QStringLiteral("ask 7 10 ダイアルアップ接続されていませんが、続行しますか？\r\n(LAN接続の可能性あり)")));
    // The state was 0 before and stays 0, yet CheckDialUp sets the button after a No.
    EXPECT_EQ(window.calls[1], QStringLiteral("connection 0"));

    window.calls.clear();
    // With 0 the button is set only on a change; with -1 it is set in either case.
    EXPECT_EQ(TreeModule::DialUpStateChk(0), 0);
    EXPECT_TRUE(window.calls.isEmpty()) << "no change, no force";
    EXPECT_EQ(TreeModule::DialUpStateChk(-1), 0);
    EXPECT_EQ(window.calls, QStringList{QStringLiteral("connection 0")});
    MainOptions::Current().intervalMode = QStringLiteral("01");
    EXPECT_EQ(TreeModule::DialUpStateChk(0), -1) << "always on: connected without looking";
    EXPECT_EQ(window.calls.last(), QStringLiteral("connection -1"));
    MainOptions::Current().intervalMode = QStringLiteral("00");
    window.calls.clear();
    // CheckDialUp relies on the -1 left by the always-on mode and does not look again, so there is
    // neither a question nor a button call.
    EXPECT_EQ(TreeModule::CheckDialUp(0), -1) << "the known connection is kept";
    EXPECT_TRUE(window.calls.isEmpty());
    // DialUpStateChk does look again and puts the known state back to 0, which is why the next
    // CheckDialUp asks once more.
    EXPECT_EQ(TreeModule::DialUpStateChk(0), 0) << "the timer finds no connection again";
    EXPECT_EQ(TreeModule::CheckDialUp(0), 0);
    EXPECT_TRUE(window.calls.contains(QStringLiteral("connection 0")));
    EXPECT_TRUE(std::any_of(window.calls.begin(), window.calls.end(),
                            [](const QString& c) { return c.startsWith(QStringLiteral("ask")); }));
    // The registry value lives in a file; left behind, it would make later tests see dial-up
    // networking.
    QFile::remove(RegistryStore::RootFilePath(RegistryStore::kLocalMachine));
    TreeModule::DialUpReset();
}

TEST(SaveTreeLists, WritesChangedTreesOnly) {
    StationBoxes boxes;
    TreeModule::MailTreeRows().addRow(QStringLiteral("家族"));
    // -1 marks the tree as changed and 0 as unchanged, so only the first tree gets a file.
    TreeModule::TreeListChanged[0] = -1;
    TreeModule::TreeListChanged[1] = 0;
    TreeModule::SaveTreeLists();
    EXPECT_TRUE(QFile::exists(TreeFileName(0)));
    EXPECT_FALSE(QFile::exists(TreeFileName(1)));
    // Saving clears the mark, so a second save would not write this tree again.
    EXPECT_EQ(TreeModule::TreeListChanged[0], 0);
    TreeModule::MailTreeRows().clearRows();
}

// Where the sounds went: every file played, in order.
class SoundRecorder : public SoundOutput {
public:
    bool deviceAvailable() override { return device; }
    void play(const QString& path) override { played << path; }
    bool device = true;
    QStringList played;
};

// The station's default sound table (wavinfo.ini) with its sound files.
class EventSoundTable : public ::testing::Test {
protected:
    // Every row of the table gets a file on disk, because a sound whose file is missing is
    // skipped. Rows count from 1.
    EventSoundTable() {
        form.Form_Load();
        for (int row = 1; row <= form.WavList.rowCount(); ++row) {
            QFile file(form.WavList.cell(row, WavRow::kFileName));
            // Opening a file does not create its folder, so the folder comes first.
            QDir().mkpath(QFileInfo(file).absolutePath());
            // A few bytes are enough, since the recorder only notes the path and does not read the
            // sound.
            if (file.open(QIODevice::WriteOnly)) file.write("RIFF");
        }
        MainOptions::Current().wave = 1;
    }
    ~EventSoundTable() override { MainOptions::Current().wave = 1; }

    // The WAVID of the sound the event played at that time ("" none).
    QString playedAt(int event, int hour, int minute) {
        // The clock is set before the call because the event's sound depends on the hour. The
        // cleared list then holds only what this call played.
        clock.set(QDateTime(QDate(2026, 12, 15), QTime(hour, minute)));
        recorder.played.clear();
        TreeModule::PlayEventSound(event);
        if (recorder.played.isEmpty()) return {};
        EXPECT_EQ(recorder.played.size(), 1);
        // The recorder knows paths only, so the id is looked up by file name. A path not in the
        // table gives "?", which differs from silence.
        const int row = LVBaseModule::FindRow(form.WavList, WavRow::kFileName, recorder.played.first(), 0);
        return row > 0 ? form.WavList.cell(row, WavRow::kWavId) : QStringLiteral("?");
    }

    // The order of the members matters: the folder is there before the form loads, and the
    // recorder outlives the ports that point to it.
    kivotest::TempProgramFolder folder;
    ItemForm form;
    SoundRecorder recorder;
    kivotest::StorePortsScope ports{[this](StorePorts& p) { p.sound = &recorder; }};
    kivotest::FakeClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 30))};
};

TEST_F(EventSoundTable, PlaysTheSoundOfTheEventAndHour) {
    // The times sit on both sides of each change. Events 1 to 3 share 0001 from 4:00, 0002 from
    // 12:00 and 0003 from 20:00 to 3:59; events 4 and 5 share 0005 before 5:00 and 0004 after.
    struct Case {
        int event, hour, minute;
        const char* id;  // "" nothing plays
    } cases[] = {{1, 3, 59, "0003"},  {1, 4, 0, "0001"},   {2, 9, 30, "0001"},  {3, 11, 59, "0001"},
                 {1, 12, 0, "0002"},  {3, 19, 59, "0002"}, {2, 20, 0, "0003"},  {4, 0, 0, "0005"},
                 {4, 4, 59, "0005"},  {4, 5, 0, "0004"},   {4, 23, 59, "0004"}, {5, 4, 59, "0005"},
                 {5, 5, 0, "0004"},   {6, 3, 0, "0006"},   {7, 9, 0, "0007"},   {8, 9, 0, ""},
                 {0, 9, 0, ""},       {99, 9, 0, ""},      {124, 9, 0, ""},     {100, 0, 0, ""},
                 {113, 13, 0, ""}};  // the hourly rows are off (ﾓｰﾄﾞ "0") by default
    for (const Case& c : cases)
        EXPECT_EQ(playedAt(c.event, c.hour, c.minute), QString::fromLatin1(c.id))
            << "event " << c.event << " at " << c.hour << ":" << c.minute;
}

TEST_F(EventSoundTable, TheHourlyChimePlaysOnceSwitchedOn) {
    const int row = LVBaseModule::FindRow(form.WavList, WavRow::kWavId, QStringLiteral("0113"), 0);
    ASSERT_GT(row, 0);
    // Event 113 at 13:00 is silent in the default table; this cell alone makes it play.
    form.WavList.setCell(row, WavRow::kMode, QStringLiteral("1"));
    EXPECT_EQ(playedAt(113, 13, 0), QStringLiteral("0113"));
}

TEST_F(EventSoundTable, NothingPlaysWithSoundsOffOrWithoutADevice) {
    // Event 7 plays 0007 by default, so silence comes from the one condition changed. Each is put
    // back before the next is tried.
    MainOptions::Current().wave = 0;
    EXPECT_EQ(playedAt(7, 9, 0), QString());
    MainOptions::Current().wave = 1;
    recorder.device = false;
    EXPECT_EQ(playedAt(7, 9, 0), QString());
    recorder.device = true;
    QFile::remove(form.WavList.cell(LVBaseModule::FindRow(form.WavList, WavRow::kWavId, QStringLiteral("0007"), 0),
                                    WavRow::kFileName));
    EXPECT_EQ(playedAt(7, 9, 0), QString()) << "a missing file is skipped";
}

TEST(CompanionAsks, FileRecordAndAMissingFile) {
    const CompanionRecord file = TreeModule::MailFileRecord(QStringLiteral("/x/y.eml"));
    EXPECT_EQ(file.Kind, QStringLiteral("Mail"));
    EXPECT_EQ(file.BoxNo, 0);
    EXPECT_FALSE(TreeModule::MailFileViewReq(QStringLiteral("/no/such/file.eml")));
}

}  // namespace
