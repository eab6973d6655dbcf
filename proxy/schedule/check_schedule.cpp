/*
 * Decides from the mode text and the station clock whether automatic work may run, and sets up the
 * interval timer with its two minute counters. IntervalTimerSet fills the counters, the minute
 * work advances them, and IntervalDecide reads them only to word the display. A mode starting with
 * "0" is manual and "10" is night only; other texts, an empty one included, allow automatic work
 * at all hours.
 */
#include "proxy/schedule/check_schedule.h"

#include "foundation/text/station_clock.h"
#include "proxy/core/main_form_port.h"
#include "proxy/schedule/schedule_texts.h"
#include "store/status/status_msg.h"

namespace CheckSchedule {

qint16 CheckIntervalMinutes = 0;
qint16 CheckMinuteCount = 0;

namespace {

constexpr int kFirstTickMs = 1000;
constexpr int kDefaultMinutes = 10;

bool ManualMode(const QString& mode) { return mode.left(1) == QLatin1String("0"); }
bool NightOnly(const QString& mode) { return mode.mid(1, 1) == QLatin1String("0"); }

}  // namespace

bool FlatRateHours(const QTime& time) {
    // A text compare of "hhmm", the form the day's limits are written in.
    const QString hhmm = time.toString(QStringLiteral("HHmm"));
    // Both limits count as night: "0759" and "2301" give true, "0800" and "2300" false.
    return !(ScheduleTexts::kDayStart < hhmm && hhmm < ScheduleTexts::kDayEnd);
}

int IntervalDecide(const QString& mode, int show) {
    int result = 0;
    QString state;
    if (ManualMode(mode)) {
        state = ScheduleTexts::kManualMode;
    } else if (NightOnly(mode) && !FlatRateHours(StationClock::Now().time())) {
        state = ScheduleTexts::kFlatRateOnly;
    } else {
        result = -1;
    }
    if (show == 0) return result;

    QString suffix;
    if (result == 0) {
        // A night-only refusal by day gets this suffix too; only the state text differs.
        suffix = ScheduleTexts::kManualSuffix;
    } else if (CheckMinuteCount >= CheckIntervalMinutes) {
        state = ScheduleTexts::NextCheckTip(0);
        suffix = ScheduleTexts::MinutesSuffix(0);
    }
    MainFormPort* form = ProxyModule::MainForm();
    if (!state.isEmpty()) {
        if (form) form->RecvToolTipSet(state);
        TreeModule::StatusMsgSet(0, state);
    }
    if (!suffix.isEmpty() && form) form->CaptionSet(form->Tag() + suffix);
    return result;
}

void IntervalTimerSet(const QString& mode, int minutes, int waitFirst) {
    IntervalDecide(mode, -1);
    MainFormPort* form = ProxyModule::MainForm();
    if (!form) return;
    TickTimer& timer = form->IntervalTimer();
    if (ManualMode(mode)) {
        timer.setInterval(kIntervalTickMs);
    } else {
        if (minutes <= 0) minutes = kDefaultMinutes;
        // Clamped before the cast, so 40000 becomes 32767 instead of a negative interval.
        CheckIntervalMinutes = qint16(qMin(minutes, 32767));
        // A counter that starts full is due at the next count: with 10 it goes to 11, which is
        // past the interval.
        CheckMinuteCount = waitFirst != 0 ? 0 : CheckIntervalMinutes;
        timer.setEnabled(false);
        // Ticks stay this short until IntervalTimerTick finishes a send or a minute's work and
        // sets the steady interval.
        timer.setInterval(kFirstTickMs);
    }
    timer.setEnabled(true);
}

}  // namespace CheckSchedule
