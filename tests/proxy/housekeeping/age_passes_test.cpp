// The three age passes and the command that runs them, on real boxes and
// files with a clock of the test's own.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/companions/main_program_hooks.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "proxy/core/proxy_options.h"
#include "proxy/core/proxy_settings_names.h"
#include "proxy/core/work_lock.h"
#include "proxy/housekeeping/age_passes.h"
#include "proxy/housekeeping/mail_list_save.h"
#include "foundation/settings/settings_store.h"
#include "tests/proxy/housekeeping/housekeeping_fixture.h"
#include "tests/store/store_window.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "tests/support/file_size_limit.h"

#include <QRandomGenerator>
#include <QScopeGuard>

namespace {

using kivotest::HousekeepingTest;

TEST_F(HousekeepingTest, UnreadRuleOfZeroDaysMovesEveryReadMail) {
    // The first character switches the rule on and the rest is the number of days: "10" is on with
    // zero days, "13" in a later test is on with three, and "03" is off whatever its days say.
    MainOptions::Current().unreadRule = AgeRules::Parse(QStringLiteral("10"));
    // read1 and read2 lie in neighbouring rows on purpose: when the first is taken out the second
    // slides into its place, and a pass that stepped on regardless would leave it behind.
    addMail(0, QStringLiteral("read1"), daysAgo(0), at(now.addSecs(-60)));
    addMail(0, QStringLiteral("read2"), daysAgo(3), daysAgo(2));  // right after read1: both move
    addMail(0, QStringLiteral("unread"), daysAgo(30));
    const int pet = addMail(0, QStringLiteral("pet"), daysAgo(30), daysAgo(20));
    // This mail was read twenty days ago, so its age alone would move it. The two cells set here
    // are what holds it back in 受信.
    boxes.box(0).setCell(pet, 10, QStringLiteral("PostPet v2.0"));
    boxes.box(0).setCell(pet, MailRow::kPetKind, QStringLiteral("kuma"));
    // A second passes after the rows are made, and the moved row must carry this later time as its
    // last access: the move stamps it from the clock.
    now = now.addSecs(1);

    bool progress = false;
    // The pass answers -1 when it moved something; 0 stands for a pass that changed nothing or
    // whose rule is off.
    EXPECT_EQ(Housekeeping::RecvBoxFuriwake(progress), -1);
    EXPECT_EQ(ids(0), (QStringList{QStringLiteral("unread"), QStringLiteral("pet")}));
    EXPECT_EQ(ids(1), (QStringList{QStringLiteral("read1"), QStringLiteral("read2")}));
    EXPECT_EQ(indexIds(1), ids(1)) << "the target index got the rows at once";
    EXPECT_EQ(indexIds(0), ids(0)) << "the receive index was saved";
    EXPECT_TRUE(hasFile(1, QStringLiteral("read1")) && hasFile(1, QStringLiteral("read2")));
    EXPECT_FALSE(hasFile(0, QStringLiteral("read1")));
    EXPECT_EQ(boxes.box(1).cell(1, 23), QStringLiteral(" 1"));
    EXPECT_EQ(boxes.box(1).cell(1, MailRow::kLastAccess), at(now));
    EXPECT_FALSE(progress) << "状況表示モード is off";
}

// A pop-up that shows a box lists what it was given: every mail a pass moved
// out of 受信 or 受信済 is taken out of its list (and count), once the
// box's index is saved; a pop-up that does not run is not started for it.
TEST_F(HousekeepingTest, MailsThePassesMoveLeaveARunningPopUpsList) {
    MainOptions::Current().unreadRule = AgeRules::Parse(QStringLiteral("10"));
    MainOptions::Current().packRule = AgeRules::Parse(QStringLiteral("130"));
    ASSERT_TRUE(QOR_Module::ChannelCreate());
    KivoMapWindow popUp;
    QStringList heard;
    QObject::connect(&popUp, &KivoMapWindow::keyDown, [&](int key) {
        int from = 0;
        heard << QOR_Module::ChannelDataGet(key, from, 1);
        Companions::SlotStates[SlotPopUp] = SlotStateActive;  // its Ack, as the main program hears it
    });
    // The slot and its state outlive the test, and a failed ASSERT leaves the body early, so the
    // guard gives both back on every way out.
    const auto release = qScopeGuard([] {
        QOR_Module::ChannelClose(SlotPopUp);
        Companions::SlotStates[SlotPopUp] = SlotStateNone;
    });
    bool progress = false;
    // The first pass runs before anybody holds the pop-up's slot: the mail must move as usual and
    // the slot must still be free afterwards.
    addMail(0, QStringLiteral("readFirst"), daysAgo(2), daysAgo(1));
    Housekeeping::RecvBoxFuriwake(progress);
    EXPECT_EQ(ids(1), QStringList{QStringLiteral("readFirst")});
    EXPECT_EQ(KivoMapActiveChk(SlotPopUp), 0) << "no pop-up was started";

    // A pop-up counts as running here once its window holds the slot and the slot's state is
    // active, so both are set before the second round.
    ASSERT_TRUE(QOR_Module::ChannelUseSet(SlotPopUp, &popUp));
    Companions::SlotStates[SlotPopUp] = SlotStateActive;
    addMail(0, QStringLiteral("read"), daysAgo(2), daysAgo(1));
    addMail(0, QStringLiteral("unread"), daysAgo(2));
    addMail(1, QStringLiteral("old"), daysAgo(40), daysAgo(31));
    Housekeeping::RecvBoxFuriwake(progress);
    // This pass goes over 受信済 right after read landed there. A moved mail has the time of its move
    // as last access, so the thirty-day rule passes over it and takes only old, last opened 31
    // days ago.
    Housekeeping::DoneBoxFuriwake(progress, 1);
    // The words reach the window through the event loop, so the test has to let events run until
    // both are in. Their order is the order of the two passes.
    EXPECT_TRUE(EventWait::until([&] { return heard.size() >= 2; }, 10000));
    EXPECT_EQ(heard, (QStringList{QStringLiteral("All\tRM\tread"), QStringLiteral("All\tRM\told")}));
    EXPECT_EQ(indexIds(0), QStringList{QStringLiteral("unread")});
}

TEST_F(HousekeepingTest, UnreadRuleWithDaysAgesUnreadMailByItsDate) {
    MainOptions::Current().unreadRule = AgeRules::Parse(QStringLiteral("13"));
    // A read mail ages from its last access, an unread one from its date. With three days the ones
    // at 4 and 5 days go and those at 1 and 2 stay, so readYesterday is kept although it is dated
    // nine days back.
    addMail(0, QStringLiteral("readLongAgo"), daysAgo(9), daysAgo(4));
    addMail(0, QStringLiteral("readYesterday"), daysAgo(9), daysAgo(1));
    addMail(0, QStringLiteral("unreadNew"), daysAgo(2));
    addMail(0, QStringLiteral("unreadOld"), daysAgo(5));
    bool progress = false;
    Housekeeping::RecvBoxFuriwake(progress);
    EXPECT_EQ(ids(1), (QStringList{QStringLiteral("readLongAgo"), QStringLiteral("unreadOld")}));
    EXPECT_EQ(ids(0), (QStringList{QStringLiteral("readYesterday"), QStringLiteral("unreadNew")}));

    // The days are the same as before; only the leading 0 differs, and it alone makes the pass
    // answer 0.
    MainOptions::Current().unreadRule = AgeRules::Parse(QStringLiteral("03"));
    EXPECT_EQ(Housekeeping::RecvBoxFuriwake(progress), 0) << "the rule is off";
}

TEST_F(HousekeepingTest, PackRuleSendsOldMailToPackedOrDeleted) {
    MainOptions::Current().packRule = AgeRules::Parse(QStringLiteral("130"));
    // The two texts at the end give the mail a user and a delete mark: "1" sends it to 削除, "0" to
    // 圧縮. Mail without a user goes to 圧縮 as well, as long as unownedDelete is not set.
    addMail(1, QStringLiteral("userDelete"), daysAgo(40), daysAgo(31), QStringLiteral("0003"), QStringLiteral("1"));
    addMail(1, QStringLiteral("userKeep"), daysAgo(40), daysAgo(31), QStringLiteral("0003"), QStringLiteral("0"));
    addMail(1, QStringLiteral("noUser"), daysAgo(40), daysAgo(31));
    // With thirty days the limit lies between this mail and the three above: last opened 29 days
    // ago it stays, while 31 days is old enough. The date of 40 days plays no part, since the mail
    // was read.
    addMail(1, QStringLiteral("recent"), daysAgo(40), daysAgo(29));
    bool progress = false;
    EXPECT_EQ(Housekeeping::DoneBoxFuriwake(progress, 1), -1);
    EXPECT_EQ(ids(1), (QStringList{QStringLiteral("recent")}));
    EXPECT_EQ(ids(5), (QStringList{QStringLiteral("userDelete")}));
    EXPECT_EQ(ids(4), (QStringList{QStringLiteral("userKeep"), QStringLiteral("noUser")}));
    // The state after the move tells the box the mail left, not the one it reached: " 1" for 受信済
    // here, and " 3" for 送信済 further down.
    EXPECT_EQ(boxes.box(5).cell(1, MailRow::kState), QStringLiteral(" 1"));
    EXPECT_EQ(boxes.box(4).cell(1, MailRow::kState), QStringLiteral(" 1"));
    EXPECT_EQ(indexIds(1), ids(1));

    // 削除 takes the file along; 圧縮 holds the packed mail alone.
    EXPECT_TRUE(hasFile(5, QStringLiteral("userDelete")));
    EXPECT_FALSE(hasFile(1, QStringLiteral("userDelete")));
    EXPECT_TRUE(hasFile(4, QStringLiteral("userKeep.lzh")));
    EXPECT_FALSE(hasFile(1, QStringLiteral("userKeep")));
    EXPECT_FALSE(hasFile(4, QStringLiteral("userKeep")));
    QStringList members;
    MailEasyOutModule::LzhFileListGet(0, MailBoxPath(4) + QStringLiteral("userKeep.lzh"), QString(), -1, members);
    EXPECT_EQ(members, QStringList{QStringLiteral("userKeep")});
    // The plain file is gone from 受信済 by now, so the archive is the only copy; unpacking it into
    // the work folder shows that the content came through byte for byte.
    ASSERT_EQ(MailEasyOutModule::LzhExtract(0, MailBoxPath(4) + QStringLiteral("userKeep.lzh"), WorkFolder(), 0, QStringLiteral(".lzh")), -1);
    EXPECT_EQ(boxes.folder().get(QStringLiteral("WORK/userKeep")), mailBytes(QStringLiteral("userKeep")));

    // Mail of no user is deleted automatically in 未処理メール処理モード 1.
    MainOptions::Current().unownedDelete = 1;
    // The rule of thirty days still holds, so 35 days is old enough. Under the new mode this mail
    // joins userDelete in 削除 as its second row, where the same mail went to 圧縮 before.
    addMail(3, QStringLiteral("sentNoUser"), daysAgo(40), daysAgo(35));
    Housekeeping::DoneBoxFuriwake(progress, 3);
    EXPECT_EQ(ids(5), (QStringList{QStringLiteral("userDelete"), QStringLiteral("sentNoUser")}));
    EXPECT_EQ(boxes.box(5).cell(2, MailRow::kState), QStringLiteral(" 3"));
    EXPECT_EQ(Housekeeping::DoneBoxFuriwake(progress, 0), 0) << "only 受信済 and 送信済";
}

TEST_F(HousekeepingTest, EraseRuleErasesOnlyMailToDelete) {
    MainOptions::Current().eraseRule = AgeRules::Parse(QStringLiteral("110"));
    // The two boxes treat mail without a user in opposite ways. In 削除 it is erased once it is
    // older than ten days and the mark "0" protects a mail; in 圧縮 it stays, and only the mark "1"
    // lets a mail go.
    addMail(5, QStringLiteral("delNoUser"), daysAgo(30), daysAgo(11));
    addMail(5, QStringLiteral("delUserKeep"), daysAgo(30), daysAgo(11), QStringLiteral("0002"), QStringLiteral("0"));
    addMail(5, QStringLiteral("delRecent"), daysAgo(30), daysAgo(9));
    addMail(4, QStringLiteral("packNoUser"), daysAgo(30), daysAgo(11));
    // Packed mail lies in 圧縮 as its id with .lzh. The content does not matter here, because
    // erasing only has to find the file by that name.
    boxes.folder().put(QStringLiteral("圧縮/packNoUser.lzh"), "x");
    addMail(4, QStringLiteral("packUserDelete"), daysAgo(30), daysAgo(11), QStringLiteral("0002"), QStringLiteral("1"));
    boxes.folder().put(QStringLiteral("圧縮/packUserDelete.lzh"), "x");
    bool progress = false;
    EXPECT_EQ(Housekeeping::OldMailErase(progress, 5), -1);
    EXPECT_EQ(Housekeeping::OldMailErase(progress, 4), -1);
    EXPECT_EQ(ids(5), (QStringList{QStringLiteral("delUserKeep"), QStringLiteral("delRecent")}));
    EXPECT_EQ(ids(4), (QStringList{QStringLiteral("packNoUser")}));
    EXPECT_EQ(indexIds(5), ids(5));
    EXPECT_EQ(indexIds(4), ids(4));
    EXPECT_FALSE(hasFile(5, QStringLiteral("delNoUser")));
    EXPECT_FALSE(hasFile(4, QStringLiteral("packUserDelete.lzh")));
    EXPECT_TRUE(hasFile(4, QStringLiteral("packNoUser.lzh")));
}

TEST_F(HousekeepingTest, AgesOfZeroOrLessDays) {
    // The mail was last opened one second ago in each case. "100" means zero days and "1-3" minus
    // three, and under both that one second is old enough; "12" asks for two days, so the mail is
    // kept.
    struct Case {
        const char* rule;
        int kept;
    } cases[] = {{"100", 0}, {"1-3", 0}, {"12", 1}};
    for (const Case& c : cases) {
        MainOptions::Current().eraseRule = AgeRules::Parse(QString::fromLatin1(c.rule));
        addMail(5, QStringLiteral("old"), daysAgo(9), at(now.addSecs(-1)));
        bool progress = false;
        Housekeeping::OldMailErase(progress, 5);
        EXPECT_EQ(boxes.box(5).rowCount(), c.kept) << c.rule;
        EXPECT_EQ(hasFile(5, QStringLiteral("old")), c.kept == 1) << c.rule;
        // The next case adds a mail of the same id again, so the box is emptied first; otherwise a
        // row left over would be counted with it.
        boxes.box(5).clearRows();
    }
}

TEST_F(HousekeepingTest, SettingsThatAreNoNumbers) {
    const QString& app = ProxySettings::kApp;
    // The texts go through the settings store and are read back by the two readers below, so the
    // test covers the path a hand-edited setting takes: "abc" reads as off, "1x" as on with no
    // days, "yes" as 0.
    SettingsStore::SaveSetting(app, ProxySettings::kSection, ProxySettings::kPackRule, QStringLiteral("abc"));
    SettingsStore::SaveSetting(app, ProxySettings::kSection, ProxySettings::kEraseRule, QStringLiteral("1x"));
    SettingsStore::SaveSetting(app, QStringLiteral("TreeForm"), QStringLiteral("未処理メール処理モード"), QStringLiteral("yes"));
    ProxyOptionStore::ReadMain(MainOptions::Current());
    ProxyOptionStore::ReadMailboxOptions(MainOptions::Current());
    EXPECT_EQ(MainOptions::Current().packRule.on, 0);
    EXPECT_EQ(MainOptions::Current().unownedDelete, 0);

    // All three mails are 400 days old, so age is never the reason why one stays; what differs is
    // the rule and the box.
    addMail(1, QStringLiteral("old"), daysAgo(400), daysAgo(400));
    addMail(5, QStringLiteral("gone"), daysAgo(400), daysAgo(400));
    addMail(4, QStringLiteral("kept"), daysAgo(400), daysAgo(400));
    boxes.folder().put(QStringLiteral("圧縮/kept.lzh"), "x");
    bool progress = false;
    EXPECT_EQ(Housekeeping::DoneBoxFuriwake(progress, 1), 0) << "a rule that reads as no number is off";
    EXPECT_EQ(Housekeeping::OldMailErase(progress, 5), -1) << "\"1x\" is on with 0 days";
    EXPECT_EQ(Housekeeping::OldMailErase(progress, 4), 0) << "mail of no user stays in 圧縮";
    EXPECT_EQ(ids(1), QStringList{QStringLiteral("old")});
    EXPECT_EQ(ids(4), QStringList{QStringLiteral("kept")});
}

TEST_F(HousekeepingTest, MissingFileKeepsItsRowAndThePassGoesOn) {
    MainOptions::Current().packRule = AgeRules::Parse(QStringLiteral("11"));
    // The mail without a file comes first, so that withFile moves only if the pass carries on
    // after a row it could not move.
    addMail(1, QStringLiteral("noFile"), daysAgo(9), daysAgo(5), {}, {}, false);
    addMail(1, QStringLiteral("withFile"), daysAgo(9), daysAgo(5));
    // The target's row has no file of its own, which leaves the row as the only thing that can
    // stop the mail of the same id in 受信済 from moving.
    addMail(4, QStringLiteral("already"), daysAgo(9), daysAgo(5), {}, {}, false);
    addMail(1, QStringLiteral("already"), daysAgo(9), daysAgo(5));
    bool progress = false;
    Housekeeping::DoneBoxFuriwake(progress, 1);
    EXPECT_EQ(ids(1), (QStringList{QStringLiteral("noFile"), QStringLiteral("already")}));
    EXPECT_EQ(ids(4), (QStringList{QStringLiteral("already"), QStringLiteral("withFile")}));
    EXPECT_TRUE(hasFile(1, QStringLiteral("already"))) << "a row of that id in the target: nothing moves";
}

TEST_F(HousekeepingTest, PackThatCannotBeWrittenLosesNothing) {
    MainOptions::Current().packRule = AgeRules::Parse(QStringLiteral("11"));
    addMail(1, QStringLiteral("big"), daysAgo(9), daysAgo(5));
    QByteArray noise(256 * 1024, '\0');
    // Random bytes do not compress, so the archive of these 256 KB is sure to pass the 4096 bytes
    // allowed below. The zeros the array starts with would pack down to very little.
    for (char& c : noise) c = static_cast<char>(QRandomGenerator::global()->bounded(256));
    boxes.folder().put(QStringLiteral("受信済/big"), noise);
    {
        // The limit holds for this block only, so the checks after it read and compare files under
        // normal conditions.
        kivotest::FileSizeLimit full(4096);
        bool progress = false;
        // The answer is 0 because the one mail that was due stayed where it was; -1 would claim a
        // change.
        EXPECT_EQ(Housekeeping::DoneBoxFuriwake(progress, 1), 0);
    }
    EXPECT_EQ(ids(1), QStringList{QStringLiteral("big")});
    EXPECT_TRUE(ids(4).isEmpty());
    EXPECT_EQ(boxes.folder().get(QStringLiteral("受信済/big")), noise);
    EXPECT_FALSE(hasFile(4, QStringLiteral("big.lzh"))) << "no broken archive is left";
}

TEST_F(HousekeepingTest, EraseWaitsForTheSavedIndex) {
    MainOptions::Current().eraseRule = AgeRules::Parse(QStringLiteral("11"));
    // Mails that go and mails that stay alternate, so the pass has to pick its 40 rows out from
    // between the others, and a failed save has to bring all of them back.
    for (int i = 0; i < 40; ++i) {
        addMail(5, QStringLiteral("gone%1").arg(i), daysAgo(9), daysAgo(5));
        addMail(5, QStringLiteral("kept%1").arg(i), daysAgo(9), daysAgo(0));
    }
    {
        kivotest::FileSizeLimit full(512);  // the index of the 40 kept rows does not fit
        bool progress = false;
        Housekeeping::OldMailErase(progress, 5);
    }
    EXPECT_EQ(boxes.box(5).rowCount(), 80) << "rows come back when their index could not be saved";
    // The files may go only after the index without their rows is saved. If they went first, the
    // rows that come back here would stand for mails that no longer exist.
    EXPECT_TRUE(hasFile(5, QStringLiteral("gone0")));
    EXPECT_TRUE(hasFile(5, QStringLiteral("gone39")));

    bool progress = false;
    // The same pass without the limit does what the first could not: the returned rows are still
    // due, so a failed save costs nothing but a second run.
    Housekeeping::OldMailErase(progress, 5);
    EXPECT_EQ(boxes.box(5).rowCount(), 40);
    EXPECT_EQ(indexIds(5), ids(5));
    EXPECT_TRUE(ids(5).first().startsWith(QStringLiteral("kept")));
    EXPECT_FALSE(hasFile(5, QStringLiteral("gone0")));
}

TEST_F(HousekeepingTest, BoxOfHundredThousandRows) {
    MainOptions::Current().packRule = AgeRules::Parse(QStringLiteral("130"));
    Table& box = boxes.box(3);
    const QString recent = daysAgo(1);
    // The rows are written straight into the table with an id and a last access only. They get no
    // file, which is fine as long as they are too recent to be moved.
    for (int i = 0; i < 100000; ++i) {
        const int row = box.addRow(QStringLiteral("t"));
        box.setCell(row, MailRow::kMessageId, QStringLiteral("m%1").arg(i));
        box.setCell(row, MailRow::kLastAccess, recent);
    }
    // Rows count from 1, so mail m0 lies in row 1 and m99999 in row 100000. The first, a middle
    // and the last row become old, and just these three need a real file because only they get
    // packed.
    for (int i : {0, 50000, 99999}) {
        box.setCell(i + 1, MailRow::kLastAccess, daysAgo(60));
        boxes.folder().put(QStringLiteral("送信済/m%1").arg(i), mailBytes(QStringLiteral("m%1").arg(i)));
    }
    bool progress = false;
    EXPECT_EQ(Housekeeping::DoneBoxFuriwake(progress, 3), -1);
    EXPECT_EQ(box.rowCount(), 99997);
    EXPECT_EQ(ids(4), (QStringList{QStringLiteral("m0"), QStringLiteral("m50000"), QStringLiteral("m99999")}));
    EXPECT_EQ(indexIds(3).size(), 99997);
}

TEST_F(HousekeepingTest, SortingCommandAsksAndNeedsTheWorkLock) {
    MainOptions::Current().unreadRule = AgeRules::Parse(QStringLiteral("10"));
    MainOptions::Current().statusMode = 1;
    // 7 is the message box's answer for no, and 6, set further down, is yes. The hook reads the
    // variable at each call, so changing it changes the next answer.
    int answer = 7, beeps = 0;
    QStringList progressSteps;
    MainProgramHooks hooks;
    hooks.msgYesNo = [&](const QString&, int, int) { return answer; };
    hooks.beep = [&] { ++beeps; };
    InstallMainProgramHooks(hooks);
    kivotest::StorePortsScope progress([&](StorePorts& p) {
        p.progressStart = [&](const QString& total, const QString& caption) { progressSteps << total + caption; };
        p.progressStep = [&](const QString& text) { progressSteps << text; };
        p.progressEnd = [&] { progressSteps << QStringLiteral("end"); };
    });
    kivotest::LoadedTreeWindow window;
    addMail(0, QStringLiteral("read"), daysAgo(1), daysAgo(1));

    Housekeeping::MailFuriwakeAll(-1);
    EXPECT_EQ(ids(0), QStringList{QStringLiteral("read")}) << "answered no";

    // The lock outlives a single test, so it is reset before use and again at the end. Number 7
    // then takes it, which makes the sorting command the one that comes too late.
    ProxyModule::WorkLockReset();
    ProxyModule::WorkLockFree(0);
    ASSERT_EQ(ProxyModule::WorkLockGet(7), -1);
    Housekeeping::MailFuriwakeAll(0);
    // The count covers both calls so far: the held lock beeps once, and the question answered with
    // no made no sound.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(ids(0), QStringList{QStringLiteral("read")}) << "the lock is held";
    ProxyModule::WorkLockFree(7);

    answer = 6;
    Housekeeping::MailFuriwakeAll(-1);
    EXPECT_TRUE(ids(0).isEmpty());
    // The recorder joins total and caption, hence the "0" at the front of the first entry. One
    // step with the mail's title follows, then the end; the two calls that did nothing left no
    // entry.
    EXPECT_EQ(progressSteps, (QStringList{QStringLiteral("0メール振分け処理中"), QStringLiteral("title read"),
                                          QStringLiteral("end")}));
    EXPECT_TRUE(window.calls.contains(QStringLiteral("status メール自動振分け中．．．")));
    ProxyModule::WorkLockReset();
    // The hooks refer to local variables of this test, so they have to be taken out before those
    // go out of scope.
    InstallMainProgramHooks({});
}

}  // namespace
