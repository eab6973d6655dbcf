// The pet's 200 ms tick on the window thread: 2,000 ticks of a 40 × 30 pet
// with the window watch against 2,000 repaints of the same window, five
// rounds, the median ratio printed (target at most 3.0); then the pet left
// running on its own timers for five seconds and its share of one core.
// Without a display of its own it runs on an X server it starts (Xvfb, with
// a window manager), so that the repaints and the watch reach a server.
#include "bench/bench_rounds.h"
#include "companion/companion_link.h"
#include "foundation/channel/channel_words.h"
#include "pet/ui/pet_windows.h"
#include "platform/event_wait.h"
#include "tests/support/pet_motion_file.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/xvfb_display.h"

#include <QApplication>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kTicks = 2000;
constexpr int kRounds = 5;

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    std::unique_ptr<kivotest::XvfbDisplay> display;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        if (kivotest::XvfbDisplay::Installed()) {
            display = std::make_unique<kivotest::XvfbDisplay>(QStringLiteral("1024x768x24"));
            display->startWindowManager();
            qputenv("DISPLAY", display->name().toLocal8Bit());
            qputenv("QT_QPA_PLATFORM", "xcb");
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    QApplication app(argc, argv);
    std::printf("on %s\n", qPrintable(QGuiApplication::platformName()));
    kivotest::TempProgramFolder folder;
    if (!kivotest::PetMotionFilesWrite(folder.path(), QStringLiteral("row"), {1, 2, 3, 9, 21})) {
        std::fprintf(stderr, "cannot write the motion files\n");
        return 1;
    }
    CompanionLink link(SlotWandrel);
    PetWindows pet(link);
    PetForm& form = pet.form();
    form.Load();
    form.LineArrived(QStringLiteral("Wandrel\t 1\t 1\t 1\t 0\t 0\tCAT\t%1\t 0").arg(folder.path()));
    form.StartTimeTick();
    if (form.frameCount == 0) {
        std::fprintf(stderr, "the pet did not load\n");
        return 1;
    }
    EventWait::pumpFor(300);

    Rounds ticks, repaints;
    for (int r = 0; r < kRounds; ++r) {
        ticks.add(BenchRounds::Seconds([&] {
            for (int i = 0; i < kTicks; ++i) {
                form.Timer1Tick();
                pet.moveForm().repaint();
            }
        }));
        repaints.add(BenchRounds::Seconds([&] {
            for (int i = 0; i < kTicks; ++i) {
                pet.moveForm().update();
                pet.moveForm().repaint();
            }
        }));
    }
    const Rounds ratio = ticks.over(repaints);
    std::printf("tick %.3f ms, repaint %.3f ms (medians); ratio %.2f .. %.2f\n", ticks.median() * 1000 / kTicks,
                repaints.median() * 1000 / kTicks, ratio.min(), ratio.max());
    std::printf("median ratio %.2f (target at most 3.0)\n", ratio.median());

    // At rest: the pet on its own timers, home reached or walking there.
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    EventWait::pumpFor(5000);
    const double share = (cpuSeconds() - cpu0) / (wall.nsecsElapsed() / 1e9) * 100;
    std::printf("at rest %.2f %% of one core (target under 2 %%)\n", share);
    return 0;
}
