// Timed rounds of the benchmarks that race a peer program: the median of
// the rounds, each round's set-up left out of its time.
#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace BenchRounds {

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
