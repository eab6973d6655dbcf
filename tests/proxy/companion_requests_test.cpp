/*
 * Feeds tab-separated request lines to the companion dispatch and checks the results in two
 * places: the list of calls a recording services object collects, and the mail files and table
 * rows in a temporary program folder. The fixture registers its own tables as boxes 0, 2 and 5, so
 * the code under test reaches them through the table registry. The shown box, the log and the held
 * requests live outside the fixture, so the tests set or mark such state before they rely on it.
 */
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "proxy/core/main_state.h"
#include "proxy/core/proxy_log.h"
#include "proxy/intake/companion_requests.h"
#include "proxy/intake/station_companion_services.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Records the calls that leave the companion requests; the file and table
// work of a delete is real.
class RecordingServices : public StationCompanionServices {
public:
    // One entry a call, its name first and then its arguments parted by blanks, so a whole run can
    // be compared in order.
    QStringList calls;
    // Given back by MailFileRegist; with -1 the SendMail test still expects the steps after
    // registering to run.
    int registResult = -1;
    int MailFileRegist(int box, const QString& path) override {
        // Just the file name is kept, because the folder is a temporary one with another path in
        // each run.
        calls << QStringLiteral("regist %1 %2").arg(box).arg(QFileInfo(path).fileName());
        return registResult;
    }
    void AfterMailRegist(int box, int side, int user) override {
        calls << QStringLiteral("after %1 %2 %3").arg(box).arg(side).arg(user);
    }
    void SendSoonCounterSet() override { calls << "sendsoon"; }
    void FlashTimerStop() override { calls << "flashstop"; }
    void MailOpenedSet(const QString& m) override { calls << "opened " + m; }
    void MarkMailRead(int box, int row) override { calls << QStringLiteral("read %1 %2").arg(box).arg(row); }
    void MarkMailDone(const QString& m, int row) override { calls << QStringLiteral("done %1 %2").arg(m).arg(row); }
    void RecvListSave() override { calls << "recvsave"; }
    void FaceWindowShow() override { calls << "face"; }
    void ReceiveRun() override { calls << "recv"; }
    void SendRun() override { calls << "send"; }
    void MailListSave() override { calls << "listsave"; }
    void AllComSend(int slot, const QStringList& words) override {
        calls << QStringLiteral("all %1 %2").arg(slot).arg(words.join(','));
    }
    void TrayListShow(int box) override { calls << QStringLiteral("traylist %1").arg(box); }
    void DelayedEnd() override { calls << "end"; }
    void PetCannotShow() override { calls << "cannot show"; }
    bool ReceiveRunning() override { return receiving; }
    // Stands for a running receive: while it is true, DEL and MOVE requests are held instead of
    // run.
    bool receiving = false;
};

class CompanionRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The index in tables is the box number; the entries between stay unregistered.
        for (int box : {0, 2, 5}) {
            AllDEF::SetTableColumns(TableKinds::kMail, tables[box]);
            RegisterTable(box, &tables[box]);
            QDir().mkpath(MailBoxPath(box));
        }
        // This is shared by the whole process, so a box set by one test would otherwise still be
        // shown in the next.
        MainState::PopUpShownBox = 0;
    }
    void TearDown() override {
        // The registry holds plain pointers to the fixture's tables, which must be taken out
        // before those tables are destroyed.
        for (int box : {0, 2, 5}) RegisterTable(box, nullptr);
    }
    void AddMail(int box, const QString& msid) {
        const int row = tables[box].addRow("title");
        tables[box].setCell(row, MailRow::kMessageId, msid);
        // put takes a path relative to the program folder, so the folder's own part is cut off the
        // front of the box path.
        folder.put(MailBoxPath(box).mid(folder.path().size()) + msid, "mail");
    }

    kivotest::TempProgramFolder folder;
    Table tables[6];
    RecordingServices s;
};

TEST_F(CompanionRequestsTest, DeleteMovesTheMailAndItsRowToTheDeletedBox) {
    AddMail(2, "abc");
    MainState::PopUpShownBox = 2;
    // The verb is in small letters here and in capitals in the next test: case does not matter.
    ProxyCompanion::CompanionLineDispatch("Command\tdel\tabc", 0, s);
    EXPECT_FALSE(QFile::exists(MailBoxPath(2) + "abc"));
    EXPECT_TRUE(QFile::exists(MailBoxPath(5) + "abc"));
    EXPECT_EQ(tables[2].rowCount(), 0);
    ASSERT_EQ(tables[5].rowCount(), 1);
    EXPECT_EQ(tables[5].cell(1, MailRow::kState), "2");
    EXPECT_EQ(tables[5].cell(1, 23), "5");
    EXPECT_EQ(TableChangedFlags[2], -1);
    EXPECT_TRUE(s.calls.contains("all 5 ReFlesh,abc,5"));
    EXPECT_TRUE(s.calls.contains("recvsave"));
    // "opened" is what an unknown verb or an unknown mail leads to, so its absence shows that the
    // delete was really handled.
    EXPECT_FALSE(s.calls.contains("opened abc"));
}

TEST_F(CompanionRequestsTest, ADeleteWhoseFileCannotMoveKeepsTheRowAndSaysSo) {
    AddMail(2, "abc");
    // A folder with something in it takes the mail's name in the deleted box, so the file cannot
    // be moved there.
    ASSERT_TRUE(QDir().mkpath(MailBoxPath(5) + "abc/in-the-way"));
    // A marker without the mail's name: if the failure were not logged, this would still be the
    // last line and the check below would fail.
    ProxyLog::Add("before");
    ProxyCompanion::CompanionLineDispatch("Command\tDEL\tabc", 0, s);
    EXPECT_TRUE(QFile::exists(MailBoxPath(2) + "abc"));
    EXPECT_EQ(tables[2].rowCount(), 1);
    EXPECT_EQ(tables[5].rowCount(), 0);
    EXPECT_FALSE(s.calls.contains("recvsave"));
    const QString said = ProxyLog::List().text(ProxyLog::List().count() - 1);
    EXPECT_TRUE(said.contains("abc")) << said.toStdString();
}

// DEL and MOVE requests that come during a receive run, however many, wait
// for its end, each said in the log, and then run in their order.
TEST_F(CompanionRequestsTest, DeleteAndMoveDuringAReceiveRunWaitForItsEnd) {
    constexpr int kRequests = 25;  // more than the rings' first size
    for (int n = 0; n < kRequests; ++n) AddMail(0, QStringLiteral("m%1").arg(n));
    s.receiving = true;
    for (int n = 0; n < kRequests; ++n) {
        // n % 5 is 0 for 0, 5, 10, 15 and 20, which gives five MOVE requests among twenty DEL
        // ones.
        ProxyCompanion::CompanionLineDispatch(QStringLiteral("Command\t%1\tm%2").arg(n % 5 ? "DEL" : "MOVE").arg(n), 0, s);
        const QString said = ProxyLog::List().text(ProxyLog::List().count() - 1);
        EXPECT_TRUE(said.contains(QStringLiteral("m%1").arg(n))) << said.toStdString();
    }
    EXPECT_EQ(ProxyCompanion::HeldRequestCount(), kRequests);
    // Nothing has been taken out yet: a held request leaves its row alone until it is run.
    EXPECT_EQ(tables[0].rowCount(), kRequests);

    s.receiving = false;
    s.calls.clear();
    ProxyCompanion::HeldRequestsRun(s);
    EXPECT_EQ(ProxyCompanion::HeldRequestCount(), 0);
    // 25 - 25 / 5 = 20: just the deleted mails arrive in box 5, as a MOVE goes to MarkMailDone,
    // which is merely recorded here.
    EXPECT_EQ(tables[5].rowCount(), kRequests - kRequests / 5);
    QStringList done;
    // Takes "m5" out of an entry such as "done m5 1". The row number is left out of the
    // comparison, since rows move up as earlier deletes take theirs away.
    for (const QString& call : s.calls)
        if (call.startsWith("done ")) done << call.section(' ', 1, 1);
    EXPECT_EQ(done, (QStringList{"m0", "m5", "m10", "m15", "m20"}));
}

TEST_F(CompanionRequestsTest, CommandVerbs) {
    AddMail(0, "m1");
    struct Case {
        const char* line;
        QStringList calls;
    };
    // Each recognised line stops the flashing first, even when its verb is unknown. An unknown
    // verb and a MOVE for a mail that is in no table both end as "opened". With a blank before it
    // "Command" is not recognised, so not even "flashstop" is recorded.
    const Case cases[] = {
        {"Command\tMOVE\tm1", {"flashstop", "done m1 1", "recvsave"}},
        {"Command\tFACE", {"flashstop", "face"}},
        {"Command\trecv", {"flashstop", "recv"}},
        {"Command\tSEND", {"flashstop", "send"}},
        {"Command\tUNKNOWN\tm1", {"flashstop", "opened m1"}},
        {"Command\tMOVE\tnone", {"flashstop", "opened none"}},
        {"Flag\tm1", {"flashstop", "read 0 1"}},
        {" Command\tFACE", {}},  // the dispatch does not trim
    };
    for (const Case& c : cases) {
        // The calls start afresh for each line but the table does not: the recorder leaves m1 in
        // place after MOVE, so the later Flag line still finds it in row 1.
        s.calls.clear();
        ProxyCompanion::CompanionLineDispatch(QString::fromUtf8(c.line), 0, s);
        EXPECT_EQ(s.calls, c.calls) << c.line;
    }
}

TEST_F(CompanionRequestsTest, ALineFullOfTabsIsTakenApartInOnePass) {
    // A million fields: taking them off the front one by one would keep
    // the window thread for minutes.
    ProxyCompanion::CompanionLineDispatch(QStringLiteral("Command\tFACE") + QString(1 << 20, QLatin1Char('\t')), 0, s);
    // The same two calls as a plain FACE line: the empty fields behind it add nothing.
    EXPECT_EQ(s.calls, QStringList({"flashstop", "face"}));
}

TEST_F(CompanionRequestsTest, ChangeSetsTheBoxThePopUpShows) {
    ProxyCompanion::CommandExec("Command\tCHANGE\t2", s);
    EXPECT_EQ(MainState::PopUpShownBox, 2);
}

TEST_F(CompanionRequestsTest, AFinishedMailIsRegisteredAndAnnounced) {
    // The file lies inside the program folder; the next test shows that paths outside it are not
    // registered.
    folder.put("送信/new.eml", "x");
    ProxyCompanion::CompanionLineDispatch("SendMail\t2\t" + folder.file("送信/new.eml"), 1, s);
    EXPECT_EQ(s.calls, QStringList({"regist 2 new.eml", "after 2 1 1", "sendsoon"}));
}

TEST_F(CompanionRequestsTest, BadLinesAreDroppedAndTouchNoFile) {
    AddMail(0, "keep");
    // A file outside the program folder, which a delete or a registration following the given path
    // would reach.
    QTemporaryDir outside;
    QFile f(outside.filePath("victim"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString lines[] = {
        "Command\tDEL\t../../victim",
        "Command\tDEL\t" + outside.filePath("victim"),
        "Command\tDEL\t",
        "Command\tDEL",
        "Command",
        "SendMail\t2\t" + outside.filePath("victim"),
        "SendMail\t2\t" + folder.path() + "../victim",
        "SendMail\t9\t" + folder.file("受信/keep"),
        "SendMail",
        "Info",
        "Fl",
        "",
        "Command\tDEL\tkeep\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tmore",
    };
    // All lines run on the same fixture, and the one that really deletes "keep" comes last, so the
    // earlier ones meet the mail still in its box.
    for (const QString& line : lines) ProxyCompanion::CompanionLineDispatch(line, 0, s);
    EXPECT_TRUE(QFile::exists(outside.filePath("victim")));
    EXPECT_FALSE(s.calls.join(' ').contains("regist"));
    // The last line names a real mail with extra fields: it is deleted, as asked.
    EXPECT_TRUE(QFile::exists(MailBoxPath(5) + "keep"));
}

TEST_F(CompanionRequestsTest, DesktopPetRequests) {
    struct Case {
        const char* line;
        QStringList calls;
    };
    // The number of fields decides: ENDREQ acts only with a further field, and POPUPREQ takes its
    // box from the line only when nothing follows it; with an extra "x" the box becomes 0.
    const Case cases[] = {
        {"Wandrel\tENDREQ", {}},
        {"Wandrel\tENDREQ\tx", {"end"}},
        {"Wandrel\tPOPUPREQ\t2", {"traylist 2"}},
        {"Wandrel\tPOPUPREQ\t2\tx", {"traylist 0"}},
        {"Wandrel\tCANNOTSHOW\t0", {"cannot show"}},
    };
    for (const Case& c : cases) {
        s.calls.clear();
        ProxyCompanion::WandrelRequestExec(QString::fromUtf8(c.line), s);
        EXPECT_EQ(s.calls, c.calls) << c.line;
    }
}

}  // namespace
