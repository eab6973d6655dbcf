/*
 * Fills the mail boxes with rows, calls the new mail notice and checks each way it can announce:
 * captions, blinking, tray pictures, beeps, speech and the pop-up. The first argument of
 * NewMailNotify picks the receive side (0) or the send side (1); the second is 0 to announce and
 * -1 to stay quiet. The notice compares the rows with the counts kept in its global state, so the
 * order of calls within a test matters and SetUp clears that state. Window effects are read from
 * the recording form, spoken texts and pop-up records from the main side.
 */
#include "foundation/channel/channel_words.h"
#include "foundation/settings/dtalker_module.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/notice/new_mail_notify.h"
#include "store/sound/event_sound.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/proxy/recording_main_form.h"
#include "tests/store/store_ports_scope.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Tray picture names as the form records them. Blinking alternates the two; a steady tray shows
// the first while mail is there and the second once the box is empty.
const QString kRecvMail = QStringLiteral("MAILNRECV");
const QString kRecvEmpty = QStringLiteral("MAIL0RECV");

// The receive, send and spam boxes over the stand-ins' station: the real
// pop-up notifier and speech reader answer every record they take.
class NoticeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        for (int box : {0, 2, 11}) {
            AllDEF::SetTableColumns(TableKinds::kMail, tables[box]);
            RegisterTable(box, &tables[box]);
            QDir().mkpath(MailBoxPath(box));
            // The pop-up record carries this file's path, so an empty file is put there for each
            // box.
            QFile f(TableFileName(box));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // The station's log stays with the main side, which reads the
        // reader's records from it.
        MainProgramHooks hooks = InstalledMainProgramHooks();
        hooks.beep = [this] { ++beeps; };
        InstallMainProgramHooks(hooks);
        ASSERT_EQ(DTalkerModule::DTalkerChk(), -1) << "the reader is installed in the stand-ins' folder";
        MainOptions::Current().dtalk = 1;
        form.options.popUpMode = 1;
        // The last counts outlive a test. A leftover 2 would make two new rows look already
        // announced.
        NewMailNotice::State() = {};
        form.flash.setEnabled(true);  // enabled with interval 0, as after the start-up
    }
    void TearDown() override {
        // The tables are members of the fixture, so the registry must drop its pointers before
        // they are destroyed.
        for (int box : {0, 2, 11}) RegisterTable(box, nullptr);
        MainOptions::Current().dtalk = 0;
    }
    // Adds rows without mail files. The default empty access time makes them unread, and repeated
    // calls add to what the box holds.
    void AddRows(int box, int n, const QString& access = {}) {
        for (int i = 0; i < n; ++i) {
            const int row = tables[box].addRow(QStringLiteral("t"));
            tables[box].setCell(row, MailRow::kLastAccess, access);
        }
    }
    // Waits for n records, then returns the second tab-separated field of everything the reader
    // took, so a record too many also fails the comparison. EXPECT is used because a fatal
    // assertion cannot stand in a function that returns a value.
    QStringList spoken(int n) {
        EXPECT_TRUE(main.waitReaderTook(n));
        QStringList texts;
        for (const QString& line : main.readerTook()) texts << line.section(QLatin1Char('\t'), 1, 1);
        return texts;
    }

    kivotest::MainSide main;
    kivotest::RecordingMainForm form;
    // Indexed by box number; the spam box, 11, sets the size.
    Table tables[12];
    int beeps = 0;
};

// Two unread rows against a last count of 0 give the 2 in the caption and in the spoken text. An
// interval of 1000 on the flash timer means blinking, 0 means none.
TEST_F(NoticeFixture, NewUnreadMailBlinksListsBeepsAndSpeaks) {
    AddRows(0, 2);
    NewMailNotice::NewMailNotify(0, 0);
    EXPECT_EQ(form.recvCaption, QStringLiteral("受信[2]"));
    EXPECT_EQ(form.flash.interval(), 1000);
    EXPECT_EQ(form.popUpButton, 1);
    EXPECT_EQ(form.trayPictures, QStringList{kRecvMail});
    EXPECT_EQ(beeps, 1) << "no sound device: a beep";
    EXPECT_EQ(spoken(1), QStringList{QStringLiteral("受信メールが2件追加されています。")});
    ASSERT_TRUE(main.waitTook(SlotPopUp, 1));
    const QStringList popUp = main.took(SlotPopUp).first().split(QLatin1Char('\t'));
    EXPECT_EQ(popUp.mid(0, 3), (QStringList{QStringLiteral("PopUp"), TableFileName(0), MailBoxPath(0)}));
    EXPECT_EQ(popUp.value(5), QStringLiteral("0"));

    // The same count again announces nothing.
    NewMailNotice::NewMailNotify(0, 0);
    EXPECT_EQ(beeps, 1);
}

// Growth in the spam box alone sets off the receive announcement, but the spoken number is the
// growth of the receive box, hence 0.
TEST_F(NoticeFixture, OnlyTheSpamCountGrows) {
    AddRows(11, 1);
    NewMailNotice::NewMailNotify(0, 0);
    EXPECT_EQ(form.flash.interval(), 1000);
    EXPECT_EQ(form.popUpButton, 1);
    EXPECT_TRUE(form.trayPictures.isEmpty()) << "the receive count did not change";
    EXPECT_EQ(spoken(1), QStringList{QStringLiteral("受信メールが0件追加されています。")});
}

TEST_F(NoticeFixture, TheSendBoxGrows) {
    AddRows(2, 1);
    NewMailNotice::NewMailNotify(1, 0);
    EXPECT_EQ(form.sendCaption, QStringLiteral("送信[1]"));
    EXPECT_TRUE(form.sendEnabled);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(form.flash.interval(), 0) << "the send side never blinks";
    EXPECT_TRUE(form.trayPictures.isEmpty());
    EXPECT_EQ(spoken(1), QStringList{QStringLiteral("送信メールが1件追加されています。")});
    // An emptied send box disables the send button again and brings its caption to 0.
    tables[2].clearRows();
    NewMailNotice::NewMailNotify(1, 0);
    EXPECT_FALSE(form.sendEnabled);
    EXPECT_EQ(form.sendCaption, QStringLiteral("送信[0]"));
}

TEST_F(NoticeFixture, WithASoundDeviceOnlyTheSendSideBeeps) {
    // Reports a sound device but plays nothing. It is declared before the ports scope, so it is
    // still alive when the scope that holds its pointer ends.
    struct Speaker : SoundOutput {
        bool deviceAvailable() override { return true; }
        void play(const QString&) override {}
    } speaker;
    kivotest::StorePortsScope ports([&](StorePorts& p) { p.sound = &speaker; });
    AddRows(0, 1);
    NewMailNotice::NewMailNotify(0, 0);
    EXPECT_EQ(beeps, 0) << "the receive side plays its event sound instead";
    AddRows(2, 1);
    NewMailNotice::NewMailNotify(1, 0);
    EXPECT_EQ(beeps, 1);
}

// The growth from 0 to 1 is enough for the beep and the speech; blinking and the pop-up button
// also need an unread row.
TEST_F(NoticeFixture, ReadMailAddsWithoutBlinking) {
    AddRows(0, 1, QStringLiteral("2026/03/02 10:00:00"));
    NewMailNotice::NewMailNotify(0, 0);
    EXPECT_EQ(form.flash.interval(), 0);
    EXPECT_EQ(form.popUpButton, 0);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(spoken(1), QStringList{QStringLiteral("受信メールが1件追加されています。")});
}

TEST_F(NoticeFixture, TheTrayBlinksUntilStoppedThenStaysSteady) {
    AddRows(0, 1);
    NewMailNotice::NewMailNotify(0, 0);
    // The notice itself records the first picture. The four ticks add mail, empty, mail, empty
    // with flashes true, false, true, false; the stop and the stray tick each add the mail picture
    // and a false, which makes seven pictures and six flashes.
    for (int i = 0; i < 4; ++i) NewMailNotice::FlashTimerTick();
    NewMailNotice::FlashTimerStop();
    NewMailNotice::FlashTimerTick();  // a stopped timer no longer ticks; a stray call changes nothing visible
    EXPECT_EQ(form.trayPictures, (QStringList{kRecvMail, kRecvMail, kRecvEmpty, kRecvMail, kRecvEmpty, kRecvMail,
                                              kRecvMail}));
    EXPECT_EQ(form.flashes, (QList<bool>{true, false, true, false, false, false}));
    EXPECT_EQ(form.flash.interval(), 0);
}

TEST_F(NoticeFixture, EmptyBoxesStopTheBlinkingAndReleaseThePopUpButton) {
    AddRows(0, 2);
    NewMailNotice::NewMailNotify(0, 0);
    // One tick puts the blinking under way, so the emptied box has to stop it in the middle of its
    // cycle.
    NewMailNotice::FlashTimerTick();
    tables[0].clearRows();
    NewMailNotice::NewMailNotify(0, 0);
    EXPECT_EQ(form.flash.interval(), 0);
    EXPECT_EQ(form.popUpButton, 0);
    EXPECT_EQ(form.trayPictures.last(), kRecvEmpty);
    EXPECT_EQ(form.recvCaption, QStringLiteral("受信[0]"));
}

TEST_F(NoticeFixture, AQuietCallAnnouncesNothingAndKeepsTheCounts) {
    AddRows(0, 3);
    AddRows(2, 2);
    NewMailNotice::NewMailNotify(0, -1);
    NewMailNotice::NewMailNotify(1, -1);
    EXPECT_EQ(form.recvCaption, QStringLiteral("受信")) << "the receive caption is left alone";
    EXPECT_EQ(form.sendCaption, QStringLiteral("送信[2]"));
    EXPECT_TRUE(form.sendEnabled);
    EXPECT_TRUE(form.trayPictures.isEmpty());
    EXPECT_EQ(form.flash.interval(), 0);
    EXPECT_EQ(beeps, 0);
    // The boxes hold 3 and 2 rows, yet the stored counts stay 0: a quiet call does not mark the
    // mail as announced.
    EXPECT_EQ(NewMailNotice::State().lastRecvCount, 0);
    EXPECT_EQ(NewMailNotice::State().lastSendCount, 0);
    // Nothing signals that no record was sent, so events are processed for 300 ms to let a stray
    // one arrive before the lists are checked.
    EventWait::pumpFor(300);
    EXPECT_TRUE(main.readerTook().isEmpty());
    EXPECT_EQ(KivoMapActiveChk(SlotSpeak), 0) << "the reader is not even started";
    EXPECT_TRUE(main.took(SlotPopUp).isEmpty());
}

// Runs without the fixture, as the check needs just box 0 in the registry. It returns -1 when
// unread mail is there and 0 otherwise; "abc" and "2026" sit on either side of the limit of four
// characters.
TEST(UnreadMailChk, AnAccessTimeOfFewerThanFourCharactersIsUnread) {
    const struct {
        const char* access;
        int result;
    } cases[] = {{"", -1}, {"abc", -1}, {"2026", 0}, {"2026/03/02 10:00:00", 0}};
    Table recv;
    AllDEF::SetTableColumns(TableKinds::kMail, recv);
    RegisterTable(0, &recv);
    EXPECT_EQ(NewMailNotice::UnreadMailChk(), 0) << "an empty box";
    for (const auto& c : cases) {
        // Leaves one row per case, so an unread row of an earlier case cannot decide the result.
        recv.clearRows();
        recv.setCell(recv.addRow(QStringLiteral("t")), MailRow::kLastAccess, QString::fromUtf8(c.access));
        EXPECT_EQ(NewMailNotice::UnreadMailChk(), c.result) << c.access;
    }
    // The table is local, so its pointer must leave the registry before the test returns.
    RegisterTable(0, nullptr);
}


}  // namespace
