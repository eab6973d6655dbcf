// The boxes 受信, 受信済, 送信 and 迷惑 as registered tables over a private
// program folder, a recording main window, a clock the test moves, and the
// interval timer driven tick by tick: days of minute work in seconds.
#pragma once

#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/companions/main_options.h"
#include "proxy/core/work_lock.h"
#include "proxy/notice/new_mail_notify.h"
#include "proxy/schedule/check_schedule.h"
#include "proxy/schedule/minute_work.h"
#include "tests/proxy/recording_main_form.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>

namespace kivotest {

class MinuteWorkFixture : public ::testing::Test {
protected:
    static constexpr int kBoxes[] = {0, 1, 2, 11};

    void SetUp() override {
        for (int box : kBoxes) {
            AllDEF::SetTableColumns(TableKinds::kMail, tables[box]);
            RegisterTable(box, &tables[box]);
            QDir().mkpath(MailBoxPath(box));
        }
        MainRun::State().endingFlag = 0;
        ProxyModule::WorkLockReset();
        ProxyModule::WorkLockFree(0);
        CheckSchedule::MinuteWorkReset();
        NewMailNotice::State() = {};
    }
    void TearDown() override {
        for (int box : kBoxes) RegisterTable(box, nullptr);
    }

    // A mail row and its file; access "" leaves it unread.
    int AddMail(int box, const QString& msid, const QString& access = {}) {
        const int row = tables[box].addRow(QStringLiteral("title ") + msid);
        tables[box].setCell(row, MailRow::kMessageId, msid);
        tables[box].setCell(row, MailRow::kLastAccess, access);
        folder.put(MailBoxPath(box).mid(folder.path().size()) + msid, "Subject: x\r\n\r\nbody\r\n");
        return row;
    }

    // The schedule starts now, as the start-up's last step starts it.
    void Start(const QString& mode, int minutes, int waitFirst = 0) {
        form.options.intervalMode = mode;
        CheckSchedule::MinuteWorkReset();
        CheckSchedule::IntervalTimerSet(mode, minutes, waitFirst);
    }

    // Moves the clock by the timer's interval and ticks, while the clock is
    // before the end.
    void RunUntil(const QDateTime& end) {
        while (true) {
            const int ms = form.interval.interval();
            if (ms <= 0 || !form.interval.enabled()) return;
            if (clock.now().addMSecs(ms) > end) return;
            clock.advanceSeconds(ms / 1000);
            CheckSchedule::IntervalTimerTick();
        }
    }
    void RunMinutes(int minutes) { RunUntil(clock.now().addSecs(60LL * minutes)); }

    static QDateTime At(int day, int h, int m, int s = 0) {
        return QDateTime(QDate(2026, 3, 2).addDays(day), QTime(h, m, s));
    }

    TempProgramFolder folder;
    FakeClock clock{At(0, 12, 0)};
    RecordingMainForm form;
    Table tables[12];
};

}  // namespace kivotest
