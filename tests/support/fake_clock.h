// A clock the test moves by hand: installed as the station's clock while it
// lives, so timed work runs days in seconds without sleeping.
#pragma once

#include "foundation/text/station_clock.h"

#include <QDateTime>

namespace kivotest {

class FakeClock {
public:
    explicit FakeClock(QDateTime start) : now_(std::move(start)) {
        StationClock::SourceSet([this] { return now_; });
    }
    ~FakeClock() { StationClock::SourceSet({}); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    QDateTime now() const { return now_; }
    void set(QDateTime t) { now_ = std::move(t); }
    void advanceSeconds(qint64 s) { now_ = now_.addSecs(s); }

private:
    QDateTime now_;
};

}  // namespace kivotest
