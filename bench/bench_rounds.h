// Timed rounds of the benchmarks that race a peer program: the median of
// the rounds, each round's set-up left out of its time.
#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace BenchRounds {

// The seconds run() takes.
inline double Seconds(const std::function<void()>& run) {
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e9;
}

// Runs before() and then round() `rounds` times, timing round() only; the
// median seconds, negative when either fails. With printEach every round's
// time is printed as it ends.
inline double Median(int rounds, const std::function<bool()>& before, const std::function<bool()>& round,
                     bool printEach = false) {
    std::vector<double> seconds;
    for (int r = 0; r < rounds; ++r) {
        if (!before()) return -1;
        QElapsedTimer timer;
        timer.start();
        if (!round()) return -1;
        seconds.push_back(timer.nsecsElapsed() / 1e9);
        if (printEach) {
            std::printf("  round %d: %.3f s\n", r + 1, seconds.back());
            std::fflush(stdout);
        }
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

}  // namespace BenchRounds

// The times (or ratios) of the rounds of one measure against its floor: each
// round times both side by side, and the median of the rounds counts, with
// their spread beside it.
class Rounds {
public:
    void add(double value) { values_.push_back(value); }
    double last() const { return values_.back(); }
    double median() const {
        std::vector<double> v = values_;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    double min() const { return *std::min_element(values_.begin(), values_.end()); }
    double max() const { return *std::max_element(values_.begin(), values_.end()); }
    // Round by round, this measure over the floor's.
    Rounds over(const Rounds& floor) const {
        Rounds r;
        for (size_t i = 0; i < values_.size(); ++i) r.add(values_[i] / floor.values_[i]);
        return r;
    }

private:
    std::vector<double> values_;
};
