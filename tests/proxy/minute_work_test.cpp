/*
 * Tests the minute work by letting hours and days pass on the fake clock, then reading what the
 * recording form, the tables and the schedule's state hold. Start sets the mode and interval;
 * RunUntil or RunMinutes then advances the clock by the timer's own current interval and ticks it.
 * A run stops at the last tick that does not pass its end, so the clock can stand some seconds
 * short of it, and a following RunMinutes counts from there.
 */
#include "tests/proxy/minute_work_fixture.h"

#include <QFile>

namespace {

using kivotest::MinuteWorkFixture;

// The timer ticks at 1 s up to the first minute work at 12:00:06 and at 10 s afterwards. The ten
// further minutes end at 12:10:06, whose tick is included, so the count is 1 + 10 = 11.
TEST_F(MinuteWorkFixture, AutomaticModeChecksAtTheFirstMinuteThenEveryMinute) {
    Start(QStringLiteral("11"), 1);
    EXPECT_EQ(form.interval.interval(), 1000);
    RunUntil(At(0, 12, 0, 5));
    EXPECT_EQ(form.recvClicks, 0);
    RunUntil(At(0, 12, 0, 6));  // the sixth tick of 1 s
    EXPECT_EQ(form.recvClicks, 1);
    EXPECT_EQ(form.interval.interval(), 10000);
    RunMinutes(10);
    EXPECT_EQ(form.recvClicks, 11);
}

TEST_F(MinuteWorkFixture, NightOnlyModeIsSilentAt2300AndActiveAt2301) {
    clock.set(At(0, 22, 59));
    Start(QStringLiteral("10"), 1);
    RunUntil(At(0, 23, 0, 55));  // minute works at 22:59:06 and 23:00:06
    EXPECT_EQ(form.recvClicks, 0);
    EXPECT_EQ(form.recvTip, QStringLiteral("自動メールチェックはテレホーダイ時のみ動作します"));
    EXPECT_EQ(form.caption, QStringLiteral("Kivo Ｍａｉｌ[手動]"));
    RunUntil(At(0, 23, 1, 55));
    EXPECT_EQ(form.recvClicks, 1);
    // From 07:58:55 the ticks fall at 07:59:05 to 07:59:55, which leaves room for one check. The
    // three minutes after that start at 08:00:05 and add none.
    clock.set(At(1, 7, 58, 55));
    RunUntil(At(1, 7, 59, 59));
    EXPECT_EQ(form.recvClicks, 2);  // 07:59 still counts
    RunMinutes(3);
    EXPECT_EQ(form.recvClicks, 2);
}

TEST_F(MinuteWorkFixture, AWeekOfNightOnlyChecks) {
    Start(QStringLiteral("10"), 1);
    QList<int> perDay;
    // A pass runs from noon to noon, so a whole night falls into one entry of perDay instead of
    // being split at midnight.
    for (int day = 1; day <= 7; ++day) {
        const int before = form.recvClicks;
        RunUntil(At(day, 12, 0));
        perDay << form.recvClicks - before;
    }
    // 23:01 to 23:59 and 00:00 to 07:59, one check a minute.
    EXPECT_EQ(perDay, QList<int>(7, 59 + 480));
    EXPECT_EQ(form.rangeChanges, 7);  // each midnight
}

TEST_F(MinuteWorkFixture, TheCaptionCountsDownToTheNextCheck) {
    Start(QStringLiteral("11"), 10);
    // The end lies between the ticks at 12:00:46 and 12:00:56, so the clock stops at :46. A minute
    // run from there holds a single minute work, and the caption drops by one.
    RunUntil(At(0, 12, 0, 51));
    EXPECT_EQ(form.recvClicks, 1);
    EXPECT_EQ(form.caption, QStringLiteral("Kivo Ｍａｉｌ[10分前]"));
    for (int remaining = 9; remaining >= 1; --remaining) {
        RunMinutes(1);
        EXPECT_EQ(form.caption, QStringLiteral("Kivo Ｍａｉｌ[%1分前]").arg(remaining));
        EXPECT_EQ(form.recvTip, QStringLiteral("次回のメールチェックは［%1］分後です").arg(remaining));
    }
    EXPECT_EQ(form.recvClicks, 1);
    RunMinutes(1);
    EXPECT_EQ(form.recvClicks, 2);
    EXPECT_EQ(form.caption, QStringLiteral("Kivo Ｍａｉｌ[10分前]"));
}

// With the same interval of 10, a waitFirst of 0 checks at the first minute work; -1 makes the
// countdown run through first.
TEST_F(MinuteWorkFixture, WaitFirstChecksAtTheTenthMinute) {
    Start(QStringLiteral("11"), 10, -1);
    RunUntil(At(0, 12, 9, 0));  // nine minute works
    EXPECT_EQ(form.recvClicks, 0);
    RunMinutes(1);
    EXPECT_EQ(form.recvClicks, 1);
}

TEST_F(MinuteWorkFixture, ManualModeNeverChecks) {
    // Interval 1 would give thirty checks in these thirty minutes in automatic mode, so the zero
    // comes from the mode. The timer starts at 10 s here, without the 1 s ticks of the other
    // modes.
    Start(QStringLiteral("00"), 1);
    EXPECT_EQ(form.interval.interval(), 10000);
    RunMinutes(30);
    EXPECT_EQ(form.recvClicks, 0);
    EXPECT_EQ(form.caption, QStringLiteral("Kivo Ｍａｉｌ[手動]"));
}

TEST_F(MinuteWorkFixture, AHeldWorkLockSkipsTheMinute) {
    Start(QStringLiteral("11"), 1);
    // A return of -1 means the lock was taken; without it the skipped minute below would prove
    // nothing.
    ASSERT_EQ(ProxyModule::WorkLockGet(77), -1);
    RunUntil(At(0, 12, 0, 55));
    EXPECT_EQ(form.recvClicks, 0);
    EXPECT_EQ(CheckSchedule::CheckMinuteCount, 1) << "the countdown stood still";
    // The countdown still stands at 1, so the first minute work after the release checks without a
    // further wait.
    ProxyModule::WorkLockFree(77);
    RunMinutes(1);
    EXPECT_EQ(form.recvClicks, 1);
}

// One row of the send test: the mode and lock it starts with, and the send clicks and counter
// expected after three minutes.
struct SendSoonCase {
    const char* label;
    const char* mode;
    bool lockHeld;
    int sends;
    int counterAfter;  // 0 once given up; 1 while still due
};

TEST_F(MinuteWorkFixture, ADueSendGoesAtMostFourTimes) {
    const SendSoonCase cases[] = {
        {"automatic, lock free", "11", false, 4, 0},
        {"manual mode", "00", false, 0, 1},
        {"lock held", "11", true, 0, 1},
    };
    for (const SendSoonCase& c : cases) {
        form.sendClicks = 0;
        form.options.smtpSendMode = 1;
        // Interval 10 with waitFirst -1 puts the first receive check at the tenth minute work,
        // beyond the three minutes run here, so the cases see the send alone.
        Start(QString::fromUtf8(c.mode), 10, -1);
        if (c.lockHeld) ProxyModule::WorkLockGet(77);
        CheckSchedule::SendSoonCounterSet();
        EXPECT_EQ(CheckSchedule::MinuteWork().sendSoonCounter, 1);
        RunMinutes(3);
        EXPECT_EQ(form.sendClicks, c.sends) << c.label;
        EXPECT_EQ(CheckSchedule::MinuteWork().sendSoonCounter, c.counterAfter) << c.label;
        ProxyModule::WorkLockFree(77);
    }
}

TEST_F(MinuteWorkFixture, ClockJumpsKeepTheMinuteWorkGoing) {
    Start(QStringLiteral("10"), 1);
    // The checks fall at 23:30:06 to 23:34:06, which makes five, and the clock stops at 23:34:56.
    clock.set(At(0, 23, 30));
    RunMinutes(5);
    const int checks = form.recvClicks;
    EXPECT_EQ(checks, 5);
    clock.advanceSeconds(-3600);  // back to 22:35: outside the night hours
    RunMinutes(5);
    EXPECT_EQ(form.recvClicks, checks);
    EXPECT_EQ(CheckSchedule::MinuteWork().lastHour, 22);
    // The jump covers 25 hours, yet the five minutes after it add five checks: skipped minutes are
    // not made up.
    clock.advanceSeconds(86400 + 3600);  // a day on, 23:40
    RunMinutes(5);
    EXPECT_EQ(form.recvClicks, checks + 5);
    EXPECT_EQ(CheckSchedule::MinuteWork().lastHour, 23);
    EXPECT_TRUE(form.interval.enabled());
    EXPECT_EQ(form.interval.interval(), 10000);
}

TEST_F(MinuteWorkFixture, ReadMailLeavesTheReceiveBoxOnePerMinute) {
    // The rule is on with 0 days, so the age limit is the 10 minutes set next. Mail read at 11:49
    // is already due at the start; mail read at 11:55 becomes due at 12:05, inside the eight
    // minutes run.
    form.options.unreadRule = {1, 0};
    form.options.unreadMoveMinutes = 10;
    const QString read = At(0, 11, 49).toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    const QString fresh = At(0, 11, 55).toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    AddMail(0, QStringLiteral("a1"), read);
    AddMail(0, QStringLiteral("u1"));  // never read
    AddMail(0, QStringLiteral("a2"), read);
    AddMail(0, QStringLiteral("f1"), fresh);  // read 5 minutes ago
    Start(QStringLiteral("00"), 10);
    QList<int> left;
    for (int minute = 0; minute < 8; ++minute) {
        RunMinutes(1);
        left << tables[0].rowCount();
    }
    // One per minute; the fresh one once its 10 minutes have passed; the
    // unread one never.
    EXPECT_EQ(left.first(), 3);
    EXPECT_EQ(left.last(), 1);
    ASSERT_EQ(tables[0].rowCount(), 1);
    EXPECT_EQ(tables[0].cell(1, MailRow::kMessageId), QStringLiteral("u1"));
    EXPECT_EQ(tables[1].rowCount(), 3);
    for (const char* msid : {"a1", "a2", "f1"}) {
        EXPECT_TRUE(QFile::exists(MailBoxPath(1) + QString::fromUtf8(msid))) << msid;
        EXPECT_FALSE(QFile::exists(MailBoxPath(0) + QString::fromUtf8(msid))) << msid;
    }
}

TEST_F(MinuteWorkFixture, TheReadMailRuleOffOrWithDaysMovesNothingByTheMinute) {
    const QString read = At(0, 10, 0).toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    // The mail was read two hours before the start. The first rule is off; the second is on but
    // counts 3 days.
    for (const AgeRule rule : {AgeRule{0, 0}, AgeRule{1, 3}}) {
        form.options.unreadRule = rule;
        // Without this the second rule would find the first one's row as well, and the count of 1
        // would fail.
        tables[0].clearRows();
        AddMail(0, QStringLiteral("r1"), read);
        Start(QStringLiteral("00"), 10);
        RunMinutes(3);
        EXPECT_EQ(tables[0].rowCount(), 1) << rule.on << rule.days;
    }
}

// Two jobs are waiting, and a single tick must click end, clear both bits and switch the timer
// off. The tick is called directly because RunUntil drives the interval timer alone.
TEST_F(MinuteWorkFixture, TheDesktopPetsEndRequestEndsWithinOneDelayTick) {
    CheckSchedule::DelayJobSet(CheckSchedule::kDelayRecvUsers);
    CheckSchedule::DelayJobSet(CheckSchedule::kDelayEnd);
    EXPECT_TRUE(form.delay.enabled());
    CheckSchedule::DelayTimerTick();
    EXPECT_EQ(form.endClicks, 1);
    EXPECT_EQ(CheckSchedule::MinuteWork().delayJobBits, 0);
    EXPECT_FALSE(form.delay.enabled());
}

TEST_F(MinuteWorkFixture, NothingRunsWhileTheProgramEnds) {
    Start(QStringLiteral("11"), 1);
    // Set after Start, so a running schedule is what gets silenced; three minutes at interval 1
    // would otherwise bring three checks.
    MainRun::State().endingFlag = 1;
    RunMinutes(3);
    MainRun::State().endingFlag = 0;
    EXPECT_EQ(form.recvClicks, 0);
}

}  // namespace
