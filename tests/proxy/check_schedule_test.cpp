/*
 * Checks when the automatic mail check may run and how its timer is started. IntervalDecide takes
 * a mode and the time of day, answers -1 when automatic checks are on and 0 when they are not, and
 * writes texts to the form if asked. IntervalTimerSet fills the two minute counters and starts the
 * form's timer. The counters are static and carry over between calls, so tests that depend on
 * their old values set them first.
 */
#include "foundation/settings/settings_store.h"
#include "proxy/core/proxy_settings_names.h"
#include "proxy/schedule/check_schedule.h"
#include "tests/proxy/recording_main_form.h"
#include "tests/support/fake_clock.h"

#include <gtest/gtest.h>

namespace {

const QString kNightOnly = QStringLiteral("自動メールチェックはテレホーダイ時のみ動作します");
const QString kManual = QStringLiteral("メールチェックは手動モードです");

QDateTime At(int h, int m) { return QDateTime(QDate(2026, 3, 4), QTime(h, m)); }

struct DecideCase {
    const char* mode;
    int hour;
    int minute;
    int result;
    QString state;  // the receive button's tip; "" when none is set
};

TEST(IntervalDecide, ModesAndTheFlatRateHours) {
    // A first character 0 means manual, whatever follows; a second character 0 limits checks to
    // the night. Missing characters count as on, so "1" and "" run at noon, and x is not 0, so
    // "x0" is still night-only. The night goes from 23:01 to 07:59: 23:00 and 8:00 are refused.
    const DecideCase cases[] = {
        {"10", 23, 0, 0, kNightOnly},  {"10", 23, 1, -1, {}},     {"10", 7, 59, -1, {}},
        {"10", 8, 0, 0, kNightOnly},   {"10", 0, 0, -1, {}},      {"10", 12, 0, 0, kNightOnly},
        {"11", 12, 0, -1, {}},         {"11", 23, 0, -1, {}},     {"01", 2, 0, 0, kManual},
        {"00", 2, 0, 0, kManual},      {"1", 12, 0, -1, {}},      {"x0", 12, 0, 0, kNightOnly},
        {"", 12, 0, -1, {}},
    };
    for (const DecideCase& c : cases) {
        kivotest::RecordingMainForm form;
        kivotest::FakeClock clock(At(c.hour, c.minute));
        // Three of ten minutes are counted, so seven are left; that far from a check, an automatic
        // mode shows the plain caption and no tip.
        CheckSchedule::CheckIntervalMinutes = 10;
        CheckSchedule::CheckMinuteCount = 3;
        const QString label = QStringLiteral("%1 at %2:%3").arg(c.mode).arg(c.hour).arg(c.minute);
        EXPECT_EQ(CheckSchedule::IntervalDecide(QString::fromUtf8(c.mode), 0), c.result) << label.toStdString();
        // Has to stand before the second call, whose -1 asks for the texts.
        EXPECT_TRUE(form.recvTip.isEmpty()) << "no texts without show";
        EXPECT_EQ(CheckSchedule::IntervalDecide(QString::fromUtf8(c.mode), -1), c.result) << label.toStdString();
        EXPECT_EQ(form.recvTip, c.state) << label.toStdString();
        EXPECT_EQ(form.caption, c.result == 0 ? QStringLiteral("Kivo Ｍａｉｌ[手動]") : QStringLiteral("Kivo Ｍａｉｌ"))
            << label.toStdString();
    }
}

TEST(IntervalDecide, ADueCheckShowsZeroMinutes) {
    kivotest::RecordingMainForm form;
    CheckSchedule::CheckIntervalMinutes = 5;
    CheckSchedule::CheckMinuteCount = 5;
    EXPECT_EQ(CheckSchedule::IntervalDecide(QStringLiteral("11"), -1), -1);
    EXPECT_EQ(form.caption, QStringLiteral("Kivo Ｍａｉｌ[0分前]"));
    EXPECT_EQ(form.recvTip, QStringLiteral("次回のメールチェックは［0］分後です"));
}

struct TimerSetCase {
    const char* mode;
    int minutes;
    int waitFirst;
    int interval;
    // Minutes counted so far; a check is due once this reaches the interval.
    int count;
    int intervalMs;
};

TEST(IntervalTimerSet, StartsTheTimerForEachMode) {
    const TimerSetCase cases[] = {
        {"11", 10, 0, 10, 10, 1000},  // the first minute work checks at once
        {"11", 10, -1, 10, 0, 1000},  // Shift held: a full interval first
        {"10", 1, 0, 1, 1, 1000},
        {"11", 0, 0, 10, 10, 1000},    // 0 runs as 10
        {"11", -3, 0, 10, 10, 1000},
        {"11", 70000, 0, 32767, 32767, 1000},
        {"00", 25, 0, 7, 2, 10000},    // manual: the counters stay as they were
    };
    for (const TimerSetCase& c : cases) {
        kivotest::RecordingMainForm form;
        // No automatic case ends with 7 or 2, so these values show whether the counters were set
        // or left alone.
        CheckSchedule::CheckIntervalMinutes = 7;
        CheckSchedule::CheckMinuteCount = 2;
        CheckSchedule::IntervalTimerSet(QString::fromUtf8(c.mode), c.minutes, c.waitFirst);
        const std::string label = std::string(c.mode) + " " + std::to_string(c.minutes);
        EXPECT_EQ(CheckSchedule::CheckIntervalMinutes, c.interval) << label;
        EXPECT_EQ(CheckSchedule::CheckMinuteCount, c.count) << label;
        EXPECT_EQ(form.interval.interval(), c.intervalMs) << label;
        // Manual mode keeps the timer running too, only every ten seconds instead of every second.
        EXPECT_TRUE(form.interval.enabled()) << label;
    }
}

TEST(IntervalTimerSet, StoredIntervalThatIsNoNumberRunsAsTen) {
    for (const char* stored : {"abc", "0", "", "x5"}) {
        SettingsStore::SaveSetting(ProxySettings::kApp, ProxySettings::kSection, ProxySettings::kIntervalTime,
                                   QString::fromUtf8(stored));
        // Takes the stored text the whole way through ReadMain to the timer, so the 10 is checked
        // where it is used.
        ProxyOptions options;
        ProxyOptionStore::ReadMain(options);
        kivotest::RecordingMainForm form;
        CheckSchedule::IntervalTimerSet(QStringLiteral("11"), options.intervalTime, 0);
        EXPECT_EQ(CheckSchedule::CheckIntervalMinutes, 10) << stored;
    }
}

}  // namespace
