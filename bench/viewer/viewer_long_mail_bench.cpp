// The real viewer handed a long text mail (ISO-2022-JP text of 4, 16 and 64
// MB, the last the longest the companions open, and a mail of one line of
// 512 KiB and of 2 MiB) as the main program hands it, five rounds each:
// - "Q" sent while the mail is being opened (a quarter of a second after its
//   "Ack"): the seconds until the viewer has ended, against the same for a
//   mail of a few lines (the program's own end); goal: within a second;
// - the viewer's peak resident memory once the mail is shown and the
//   program is idle, against its peak with the mail of a few lines; goal: a
//   few hundred megabytes; and the seconds until then (a one-line mail:
//   goal a few seconds).
// Prints each round and the median of the rounds' ratios. Run from a
// Release build's bench/ folder (the station's programs beside it).
#include "bench/bench_rounds.h"
#include "bench/viewer/viewer_on_channel.h"
#include "tests/support/temp_program_folder.h"
#include "tests/viewer/fixtures/long_text_mail.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

constexpr int kRounds = 5;
constexpr int kWaitMs = 180000;

using viewerbench::MainSlot;
using viewerbench::Ticks;

struct Started {
    kivotest::StationProcess viewer;
    bool ok = false;
};

// The viewer started and handed the mail; ok once its "Ack" came.
void Hand(MainSlot& main, Started& started, const QString& path) {
    started.ok = viewerbench::Hand(main, started.viewer, path);
}

// The seconds from "Q", sent a quarter of a second after the mail's "Ack",
// to the viewer's end; negative when it did not end.
double QuitSeconds(MainSlot& main, const QString& path) {
    Started started;
    Hand(main, started, path);
    if (!started.ok) return -1;
    EventWait::pumpFor(250);
    QElapsedTimer timer;
    timer.start();
    QOR_Module::ChannelDataSet(SlotMain, QStringLiteral("Q"), SlotMailH);
    if (!started.viewer.waitForExit(kWaitMs)) return -1;
    return timer.nsecsElapsed() / 1e9;
}

// The viewer's peak resident memory in MiB once the mail is shown and the
// program idle (no processor time for a second); negative on failure.
double PeakMiB(MainSlot& main, const QString& path, double* shownSeconds) {
    Started started;
    QElapsedTimer timer;
    timer.start();
    Hand(main, started, path);
    if (!started.ok) return -1;
    const qint64 pid = started.viewer.processId();
    qint64 last = Ticks(pid);
    QElapsedTimer still;
    still.start();
    const bool idle = EventWait::until(
        [&] {
            const qint64 now = Ticks(pid);
            if (now != last) {
                last = now;
                still.restart();
            }
            return still.elapsed() >= 1000;
        },
        kWaitMs);
    if (shownSeconds) *shownSeconds = (timer.nsecsElapsed() / 1e6 - 1000) / 1e3;
    const qint64 peak = viewerbench::ProcKiB(pid, "status", "VmHWM");
    QOR_Module::ChannelDataSet(SlotMain, QStringLiteral("Q"), SlotMailH);
    started.viewer.waitForExit(kWaitMs);
    return idle && peak > 0 ? peak / 1024.0 : -1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    kivotest::TempProgramFolder folder;
    MainSlot main;
    if (!main.held()) {
        std::fprintf(stderr, "the channel's slot 0 is taken\n");
        return 1;
    }
    const QString small = folder.file(QStringLiteral("受信/5a11"));
    folder.put(QStringLiteral("受信/5a11"), viewertest::LongTextMail(2000));
    const auto fresh = [&] { QDir(folder.file(QStringLiteral("WORK"))).removeRecursively(); };

    struct Mail {
        QString name;
        QByteArray bytes;
    };
    const auto mails = [](int which) {
        switch (which) {
        case 0: return Mail{QStringLiteral("4 MB text mail"), viewertest::LongTextMail(qint64(4) << 20)};
        case 1: return Mail{QStringLiteral("16 MB text mail"), viewertest::LongTextMail(qint64(16) << 20)};
        case 2: return Mail{QStringLiteral("64 MB text mail"), viewertest::LongTextMail(qint64(64) << 20)};
        case 3: return Mail{QStringLiteral("mail of one 512 KiB line"), viewertest::OneLineMail(qint64(512) << 10, "line")};
        default: return Mail{QStringLiteral("mail of one 2 MiB line"), viewertest::OneLineMail(qint64(2) << 20, "line")};
        }
    };
    for (int which = 0; which < 5; ++which) {
        const Mail mail = mails(which);
        const QByteArray what = mail.name.toUtf8();
        const QString name = QStringLiteral("受信/mail%1").arg(which);
        folder.put(name, mail.bytes);
        const QString path = folder.file(name);
        Rounds quit, quitFloor, peak, peakFloor, shownIn;
        for (int round = 0; round < kRounds; ++round) {
            fresh();
            const double q = QuitSeconds(main, path);
            fresh();
            const double qf = QuitSeconds(main, small);
            fresh();
            double shown = 0;
            const double p = PeakMiB(main, path, &shown);
            fresh();
            const double pf = PeakMiB(main, small, nullptr);
            if (q < 0 || qf < 0 || p < 0 || pf < 0) {
                std::fprintf(stderr, "%s, round %d failed (Q %.2f/%.2f s, peak %.0f/%.0f MiB)\n", what.constData(),
                             round + 1, q, qf, p, pf);
                return 1;
            }
            quit.add(q);
            quitFloor.add(qf);
            peak.add(p);
            peakFloor.add(pf);
            shownIn.add(shown);
            std::printf("  %s, round %d: Q ended it in %.3f s (a short mail %.3f s); shown in %.2f s, peak %.0f MiB "
                        "(a short mail %.0f MiB)\n",
                        what.constData(), round + 1, q, qf, shown, p, pf);
            std::fflush(stdout);
        }
        const Rounds quitRatio = quit.over(quitFloor);
        const Rounds peakRatio = peak.over(peakFloor);
        std::printf("viewer, %s: Q %.3f s, a short mail %.3f s (medians; goal within 1 s)\n", what.constData(),
                    quit.median(), quitFloor.median());
        std::printf("viewer, %s: Q median ratio %.2f, spread %.2f-%.2f\n", what.constData(), quitRatio.median(),
                    quitRatio.min(), quitRatio.max());
        std::printf("viewer, %s: shown in %.2f s (median)\n", what.constData(), shownIn.median());
        std::printf("viewer, %s: peak %.0f MiB, a short mail %.0f MiB (medians; goal a few hundred)\n",
                    what.constData(), peak.median(), peakFloor.median());
        std::printf("viewer, %s: peak median ratio %.2f, spread %.2f-%.2f\n", what.constData(), peakRatio.median(),
                    peakRatio.min(), peakRatio.max());
        std::fflush(stdout);
        QFile::remove(path);
    }
    return 0;
}
