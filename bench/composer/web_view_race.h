// The composer's window benchmarks race a measure against a bare WebEngine
// view: the browser's set-up for a benchmark process and the rounds, each
// timing the floor and the measure side by side.
#pragma once

#include "bench/bench_rounds.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace WebViewRace {

// Before the application: no sandbox as root, software drawing.
inline void PrepareBrowser() {
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-gpu-compositing");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// `rounds` rounds of floor() and measure() (seconds, negative when no page
// showed); prints each round and the median ratio against the target. The
// program's exit code: 1 when a round showed nothing.
inline int Race(int rounds, const char* name, const std::function<double()>& measure,
                const std::function<double()>& floorSeconds) {
    Rounds floor, measured;
    for (int r = 0; r < rounds; ++r) {
        const double f = floorSeconds();
        const double m = measure();
        if (f < 0 || m < 0) {
            std::fprintf(stderr, "round %d: no page shown (floor %.3f, %s %.3f)\n", r + 1, f, name, m);
            return 1;
        }
        floor.add(f);
        measured.add(m);
        std::printf("round %d: %s %.1f ms, bare view %.1f ms\n", r + 1, name, m * 1000, f * 1000);
        std::fflush(stdout);
    }
    const Rounds ratio = measured.over(floor);
    std::printf("%s %.1f ms, bare view %.1f ms (medians); ratio %.2f .. %.2f\n", name, measured.median() * 1000,
                floor.median() * 1000, ratio.min(), ratio.max());
    std::printf("median ratio %.2f (target at most 1.5)\n", ratio.median());
    std::fflush(stdout);
    return 0;
}

}  // namespace WebViewRace
