/*
 * Runs the periodic work of the main window from two timer handlers that share one static
 * MinuteWorkState. IntervalTimerTick first tries a pending send, then on every sixth tick does the
 * minute work, provided the work lock is free. DelayTimerTick works off job bits until none is
 * left. Both handlers switch their timer off around work, so that it does not tick again in the
 * middle of a job.
 */
#include "proxy/schedule/minute_work.h"

#include "foundation/channel/channel_words.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/station_clock.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/companions/main_options.h"
#include "maillib/postpet/postpet_part.h"
#include "maillib/rows/mail_folder_find.h"
#include "proxy/core/main_form_port.h"
#include "proxy/core/work_lock.h"
#include "proxy/housekeeping/mail_list_save.h"
#include "proxy/housekeeping/mail_user_set.h"
#include "proxy/notice/new_mail_notify.h"
#include "proxy/schedule/check_schedule.h"
#include "proxy/schedule/schedule_texts.h"
#include "store/boxes/box_idou.h"
#include "store/dialup/dial_up.h"
#include "store/sound/event_sound.h"
#include "store/status/status_msg.h"

#include <QCoreApplication>

namespace CheckSchedule {

MinuteWorkState& MinuteWork() {
    static MinuteWorkState state;
    return state;
}

namespace {

constexpr int kTicksPerMinute = 6;
constexpr int kSendGiveUp = 5;
constexpr int kHourChime = 100;
const QString kDateTimeForm = QStringLiteral("yyyy/MM/dd hh:mm:ss");

// Moves one read mail of 受信 to 受信済, the next row each minute.
void ReadMailMove(MainFormPort& form) {
    MinuteWorkState& w = MinuteWork();
    const ProxyOptions& o = form.Options();
    if (o.unreadRule.on != 1 || o.unreadRule.days != 0) return;
    // Once the lock is taken, each path below must reach WorkLockFree at the end, so no early
    // return may be added in between.
    if (ProxyModule::WorkLockGet(ProxyModule::kMainWindowOwner) == 0) return;
    Table* recv = TableList(MailBoxes::kReceive);
    if (recv && recv->rowCount() > 0) {
        // Advanced before use, as rows count from 1. With three rows the minutes look at 1, 2, 3,
        // 1; a row past the end of a shortened table wraps too.
        w.readMoveRow = qint16(w.readMoveRow + 1);
        if (w.readMoveRow > recv->rowCount()) w.readMoveRow = 1;
        const int row = w.readMoveRow;
        if (MailBaseModule::PostPetRowChk(*recv, row) < 2) {
            // Fixed-width fields, largest unit first, let the texts compare as times. With 30
            // minutes at 12:00:00 the limit is 11:30:00: a mail accessed then moves, one accessed
            // at 11:30:01 stays. An empty access time sorts lowest and moves.
            const QString limit = StationClock::Now().addSecs(-60LL * o.unreadMoveMinutes).toString(kDateTimeForm);
            const QString access = LVBaseModule::RowAccessTime(*recv, row, -1);
            if (!(access > limit)) {
                // Read before the move, after which the row number may stand for another mail.
                const QString msid = recv->cell(row, MailRow::kMessageId);
                bool progress = true;  // no progress window for one mail a minute
                if (BoxMoves::MailBoxIdou(progress, MailBoxes::kReceive, MailBoxes::kReceived, row, 0, 0) == BoxMoves::BoxMove::Moved) {
                    Housekeeping::MailListSave(0);
                    NewMailNotice::NewMailNotify(0, 0);
                    Companions::AllComSend(SlotPopUp, {QStringLiteral("ReFlesh"), msid, QStringLiteral("1")});
                }
            }
        }
    }
    ProxyModule::WorkLockFree(ProxyModule::kMainWindowOwner);
}

// The countdown to the next automatic check, and the check when it is due.
void AutomaticCheck(MainFormPort& form) {
    // From 0 with an interval of 10, the tenth call finds the check due.
    CheckMinuteCount = qint16(CheckMinuteCount + 1);
    if (CheckMinuteCount >= CheckIntervalMinutes) {
        // Cleared before the click, so the texts below show the whole interval again after a
        // check.
        CheckMinuteCount = 0;
        form.CaptionSet(form.Tag() + ScheduleTexts::kChecking);
        form.RecvToolTipSet(ScheduleTexts::kCheckingTip);
        Housekeeping::MailListSave(0);
        form.RecvClick();
    }
    const int remaining = CheckIntervalMinutes - CheckMinuteCount;
    const QString tip = ScheduleTexts::NextCheckTip(remaining);
    form.CaptionSet(form.Tag() + ScheduleTexts::MinutesSuffix(remaining));
    form.RecvToolTipSet(tip);
    TreeModule::StatusMsgSet(0, tip);
}

}  // namespace

void MinuteWorkReset() {
    // Replaces the whole state, so pending sends and job bits are dropped as well. Remembering the
    // current hour keeps the first minute work from chiming for an hour already begun.
    MinuteWork() = MinuteWorkState{.lastHour = qint16(StationClock::Now().time().hour())};
}

void SendSoonCounterSet() {
    // The option's value is the starting count: 0 leaves nothing pending, 1 allows four send
    // starts, 3 allows two.
    if (MainFormPort* form = ProxyModule::MainForm()) MinuteWork().sendSoonCounter = qint16(form->Options().smtpSendMode);
}

void DelayJobSet(qint32 job) {
    MinuteWork().delayJobBits |= job;
    if (MainFormPort* form = ProxyModule::MainForm()) form->DelayTimer().setEnabled(true);
}

void IntervalTimerTick() {
    MinuteWorkState& w = MinuteWork();
    MainFormPort* form = ProxyModule::MainForm();
    if (!form || MainRun::State().endingFlag == 1) return;
    TickTimer& timer = form->IntervalTimer();
    const QString mode = form->Options().intervalMode;
    w.intervalTickCount += 1;

    // An automatic send that is due goes as soon as nothing else works.
    if (w.sendSoonCounter >= 1 && w.sendSoonCounter < kSendGiveUp && ProxyModule::WorkLockChk(0) != 0 &&
        IntervalDecide(mode, 0) != 0) {
        timer.setEnabled(false);
        form->SendClick();
        timer.setInterval(kIntervalTickMs);
        timer.setEnabled(true);
        // A counter that was cleared during the send stays 0; raising it would make a finished
        // send due again.
        if (w.sendSoonCounter > 0) w.sendSoonCounter = qint16(w.sendSoonCounter + 1);
        // The tick is already counted, so minute work that was due now follows at the next tick
        // that does not send.
        return;
    }
    if (w.sendSoonCounter >= kSendGiveUp) w.sendSoonCounter = 0;

    if (w.intervalTickCount < kTicksPerMinute) return;
    // Cleared before the lock test, so a busy minute is tried again six ticks later, not at the
    // next tick.
    w.intervalTickCount = 0;
    TreeModule::DialUpStateChk(0);
    if (ProxyModule::WorkLockChk(0) == 0) return;  // this minute's work is skipped
    timer.setEnabled(false);

    const int hour = StationClock::Now().time().hour();
    // Tests for a different hour, not the next one, so several hours missed give a single chime.
    // The sound number is 100 plus the hour: 113 at 13 o'clock.
    if (hour != w.lastHour) {
        if (hour == 0) form->TreeRangeChange();
        w.lastHour = qint16(hour);
        TreeModule::PlayEventSound(kHourChime + hour);
    }
    ReadMailMove(*form);
    // When automatic work is refused, this call itself shows why, and the countdown stands still.
    if (IntervalDecide(mode, -1) != 0) AutomaticCheck(*form);

    timer.setInterval(kIntervalTickMs);
    timer.setEnabled(true);
}

void DelayTimerTick() {
    MinuteWorkState& w = MinuteWork();
    MainFormPort* form = ProxyModule::MainForm();
    if (!form) return;
    // Tests the bits afresh each round, so jobs added while events are processed are done in this
    // same call.
    while (w.delayJobBits != 0) {
        // Inside the loop because DelayJobSet may have enabled the timer again since the last
        // round.
        form->DelayTimer().setEnabled(false);
        if (w.delayJobBits & kDelayEnd) {
            // Ending drops the other jobs: with bits 7 the result is 0, and the tests below find
            // nothing unless EndClick leads to a new job.
            w.delayJobBits = 0;
            form->EndClick();
        }
        const int autoUser = form->Options().autoUser;
        if (w.delayJobBits & kDelayRecvUsers) {
            // Cleared before the work, so a request made during it sets the bit again and gets its
            // own round.
            w.delayJobBits &= ~kDelayRecvUsers;
            if (Table* recv = TableList(MailBoxes::kReceive))
                Housekeeping::MailUserSet(*recv, MailBoxes::kReceive, autoUser == 1 ? 1 : 2, 0, -1);
        }
        if (w.delayJobBits & kDelaySendUsers) {
            w.delayJobBits &= ~kDelaySendUsers;
            if (Table* send = TableList(MailBoxes::kSend))
                Housekeeping::MailUserSet(*send, MailBoxes::kSend, autoUser == 1 ? 1 : 3, 0, -1);
        }
        QCoreApplication::processEvents();
    }
}

}  // namespace CheckSchedule
