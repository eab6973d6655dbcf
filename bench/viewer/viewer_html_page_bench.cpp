// The real viewer on a display of its own (Xvfb with openbox) handed an
// HTML-only newsletter (a Shift_JIS page of paragraphs, base64) with a page
// of 0.5, 4, 16 and 44 MiB (the last in a mail of 59 MB, inside the 64 MB the
// companions open; the first just within the longest page the HTML view
// shows), five rounds each: the peak memory of the viewer with the
// processes it started (the browser engine's; proportional set size, the
// libraries they share counted once) from the mail's hand-over until the
// programs are idle, after ﾌｧｲﾙ → HTML表示 and the window showing what it
// made, against the same for the text view of the same mail (the floor).
// Goal: a few hundred megabytes. Prints each round and the median of the
// rounds' ratios. Run from a Release build's bench/ folder (the station's
// programs beside it).
#include "bench/bench_rounds.h"
#include "bench/viewer/viewer_on_channel.h"
#include "maillib/mime/pane_text.h"
#include "platform/cp932.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb_display.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

constexpr int kRounds = 5;
constexpr int kWaitMs = 240000;
const QString kSubject = QStringLiteral("monthly news");

// An HTML-only mail whose page, in Shift_JIS, is `bytes` long.
QByteArray Newsletter(qint64 bytes) {
    QByteArray page = Cp932::encode(QStringLiteral("<html><head><meta charset=\"Shift_JIS\"><title>お知らせ</title>"
                                                   "</head><body>\r\n"));
    const QByteArray end = "</body></html>\r\n";
    for (int i = 0; page.size() + end.size() < bytes; ++i)
        page += Cp932::encode(
            QStringLiteral("<p>今月のお知らせです。地域の行事や学校の予定、季節の話題などをお届けします。第%1号</p>\r\n").arg(i));
    page.truncate(bytes - end.size());
    page += end;
    QByteArray mail = "From: news@example.jp\r\nTo: taro@example.jp\r\nSubject: " + kSubject.toLatin1() +
                      "\r\nDate: Tue, 15 Dec 2026 10:00:00 +0900\r\nMIME-Version: 1.0\r\n"
                      "Content-Type: text/html; charset=Shift_JIS\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    const QByteArray body = page.toBase64();
    mail.reserve(mail.size() + body.size() * 77 / 76 + 4);
    for (qsizetype at = 0; at < body.size(); at += 76) mail += body.mid(at, 76) + "\r\n";
    return mail;
}

// The viewer handed the mail, its window on the screen, the HTML view asked
// for when `html`: the peak of the process tree's memory (MiB) until it is
// idle (under five ticks in a second) with the view it was asked for shown;
// negative on failure.
double PeakMiB(viewerbench::MainSlot& main, kivotest::XScreen& screen, const QString& display, const QString& path,
               bool html) {
    kivotest::StationProcess viewer;
    if (!viewerbench::Hand(main, viewer, path)) return -1;
    const qint64 pid = viewer.processId();
    qint64 peak = 0;
    const auto sample = [&] {
        qint64 sum = 0;
        for (const qint64 p : viewerbench::Tree(pid)) sum += viewerbench::ProcKiB(p, "smaps_rollup", "Pss");
        peak = std::max(peak, sum);
    };
    xcb_window_t window = 0;
    if (!EventWait::until(
            [&] {
                sample();
                return (window = screen.find(kSubject)) != 0;
            },
            kWaitMs))
        return -1;
    if (html) {
        // The idle watch starts once the window shows what the entry made of
        // it (the page, or the text with its first line): a viewer slow to
        // take the keys would otherwise look idle before it began. The
        // window is found anew for each shot: a web view joining it makes
        // its X window anew.
        const auto shot = [&](const std::function<bool(const QImage&)>& drawn) {
            QImage last, now;
            const bool settled = EventWait::until(
                [&] {
                    sample();
                    EventWait::pumpFor(200);
                    const xcb_window_t shown = screen.find(kSubject);
                    now = shown == 0 ? QImage() : kivotest::XServerShot(display, shown);
                    const bool still = !now.isNull() && now == last;
                    last = now;
                    return still && drawn(now);
                },
                kWaitMs);
            return settled ? now : QImage();
        };
        const QImage before = shot([](const QImage& image) { return kivotest::ShotColours(image) > 2; });
        const xcb_window_t menu = screen.openMenu(window, XK_f, {XK_Alt_L});
        if (before.isNull() || menu == 0 || !screen.menuKey(menu, XK_c)) return -1;
        if (!EventWait::until(
                [&] {
                    sample();
                    return !screen.popups().contains(menu);
                },
                kWaitMs) ||
            shot([&](const QImage& image) { return image != before; }).isNull())
            return -1;
    }
    const auto treeTicks = [&] {
        qint64 ticks = 0;
        for (const qint64 p : viewerbench::Tree(pid)) ticks += std::max<qint64>(0, viewerbench::Ticks(p));
        return ticks;
    };
    qint64 last = treeTicks();
    QElapsedTimer still;
    still.start();
    const bool idle = EventWait::until(
        [&] {
            sample();
            EventWait::pumpFor(100);
            if (still.elapsed() < 1000) return false;
            const qint64 now = treeTicks();
            const bool quiet = now - last < 5;
            last = now;
            still.restart();
            return quiet;
        },
        kWaitMs);
    QOR_Module::ChannelDataSet(SlotMain, QStringLiteral("Q"), SlotMailH);
    viewer.waitForExit(kWaitMs);
    return idle && peak > 0 ? peak / 1024.0 : -1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    kivotest::XvfbDisplay display(QStringLiteral("1024x768x24"));
    if (display.name().isEmpty() || !display.startWindowManager()) {
        std::fprintf(stderr, "no display (Xvfb with openbox)\n");
        return 1;
    }
    qputenv("DISPLAY", display.name().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-gpu-compositing");
    // Run as root the browser engine starts only without its sandbox.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    kivotest::XScreen screen(display.name());
    kivotest::TempProgramFolder folder;
    viewerbench::MainSlot main;
    if (!screen.connected() || !main.held()) {
        std::fprintf(stderr, "the display or the channel's slot 0 cannot be had\n");
        return 1;
    }
    const auto fresh = [&] { QDir(folder.file(QStringLiteral("WORK"))).removeRecursively(); };

    for (const double mebibytes : {0.5, 4.0, 16.0, 44.0}) {
        const QString name = QStringLiteral("受信/%1mib").arg(mebibytes);
        // The first: the longest page shown, short of the bound by a line or so.
        const qint64 bytes =
            mebibytes < 1 ? MailEasyOutModule::kMostShownPageBytes - 1024 : qint64(mebibytes * (1 << 20));
        folder.put(name, Newsletter(bytes));
        const QString path = folder.file(name);
        Rounds peak, floor;
        for (int round = 0; round < kRounds; ++round) {
            fresh();
            const double p = PeakMiB(main, screen, display.name(), path, true);
            fresh();
            const double f = PeakMiB(main, screen, display.name(), path, false);
            if (p < 0 || f < 0) {
                std::fprintf(stderr, "%.1f MiB page, round %d failed (HTML view %.0f, text view %.0f MiB)\n", mebibytes,
                             round + 1, p, f);
                return 1;
            }
            peak.add(p);
            floor.add(f);
            std::printf("  %.1f MiB page round %d: HTML view %.0f MiB, text view %.0f MiB\n", mebibytes, round + 1, p, f);
            std::fflush(stdout);
        }
        const Rounds ratio = peak.over(floor);
        std::printf("viewer, %.1f MiB page: HTML view %.0f MiB, text view %.0f MiB (medians; goal a few hundred)\n",
                    mebibytes, peak.median(), floor.median());
        std::printf("viewer, %.1f MiB page: HTML view over text view median ratio %.2f, spread %.2f-%.2f\n", mebibytes,
                    ratio.median(), ratio.min(), ratio.max());
        std::fflush(stdout);
        QFile::remove(path);
    }
    return 0;
}
