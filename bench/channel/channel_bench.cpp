// Round trips per second of a channel line and its "Ack" between two
// processes, against the same round trip over a plain Unix socket pair (the
// floor). Each timed round measures both; the median of the rounds' ratios
// is the figure. Goal: the channel takes at most twice the floor's time.
//   bench_channel [ROUND_TRIPS_PER_ROUND] [ROUNDS]
#include "platform/kivo_map.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

const QByteArray kLine = "UidlChk\t12\t0001\t345\tsome more text of a usual line";
const QByteArray kAck = "Ack";
constexpr int kBenchSlot = 1;
constexpr int kEchoSlot = 2;

double floorRate(int rounds) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair) != 0) return 0;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pair[0]);
        char buf[4096];
        while (::read(pair[1], buf, sizeof buf) > 0)
            if (::write(pair[1], kAck.constData(), size_t(kAck.size())) < 0) break;
        ::_exit(0);
    }
    ::close(pair[1]);
    char buf[16];
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < rounds; ++i) {
        if (::write(pair[0], kLine.constData(), size_t(kLine.size())) < 0) break;
        if (::read(pair[0], buf, sizeof buf) <= 0) break;
    }
    const double rate = rounds / (t.nsecsElapsed() / 1e9);
    ::close(pair[0]);
    ::waitpid(child, nullptr, 0);
    return rate;
}

// The echo side: holds its slot and answers every line with "Ack", as a
// companion does; ends on "Quit".
[[noreturn]] void echoChild(int argc, char** argv) {
    // Never outlive the bench, whatever way it ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1) ::_exit(1);
    QCoreApplication app(argc, argv);
    KivoMapWindow window;
    QObject::connect(&window, &KivoMapWindow::keyDown, [&](int keyCode) {
        int sender = 0;
        QByteArray bytes(KivoMapDataGet(keyCode, &sender, nullptr), '\0');
        KivoMapDataGet(keyCode, &sender, bytes.data());
        if (bytes == "Quit") app.quit();
        else KivoMapDataSet(kEchoSlot, kAck, sender);
    });
    if (!KivoMapCreate() || !KivoMapUseSet(kEchoSlot, &window)) ::_exit(1);
    app.exec();
    KivoMapClose(kEchoSlot);
    ::_exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int roundCount = std::max(5, argc > 2 ? std::atoi(argv[2]) : 7);
    QTemporaryDir station;
    qputenv("KIVO_PROGRAM_FOLDER", station.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", station.path().toUtf8());

    const pid_t child = ::fork();
    if (child == 0) echoChild(argc, argv);
    QCoreApplication app(argc, argv);
    KivoMapWindow window;
    bool acked = false;
    QObject::connect(&window, &KivoMapWindow::keyDown, [&](int keyCode) {
        int sender = 0;
        char buf[16];
        if (KivoMapDataGet(keyCode, &sender, nullptr) <= int(sizeof buf))
            KivoMapDataGet(keyCode, &sender, buf);
        acked = true;
    });
    if (!KivoMapCreate() || !KivoMapUseSet(kBenchSlot, &window)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return 1;
    }
    // The echo holds its slot a moment before it listens: the first line
    // goes when it is taken.
    QElapsedTimer wait;
    wait.start();
    bool echoUp = false;
    while (!echoUp && wait.elapsed() < 10000) {
        acked = false;
        echoUp = KivoMapDataSet(kBenchSlot, kLine, kEchoSlot) != 0;
        if (!echoUp) ::usleep(1000);
    }
    // Wakes the waits below now and then, so a silent echo cannot hold them.
    QTimer tick;
    tick.start(1000);
    while (echoUp && !acked && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    // Each round: the floor, then the same number of channel round trips.
    struct Round {
        double floor = 0;
        double channel = 0;
        double ratio() const { return channel > 0 ? floor / channel : 0; }
    };
    std::vector<Round> done;
    bool failed = !acked;
    for (int r = 0; r < roundCount && !failed; ++r) {
        Round round;
        round.floor = floorRate(rounds);
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < rounds && !failed; ++i) {
            acked = false;
            failed = !KivoMapDataSet(kBenchSlot, kLine, kEchoSlot);
            QElapsedTimer ackWait;
            ackWait.start();
            while (!failed && !acked && ackWait.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            failed = failed || !acked;
        }
        round.channel = rounds / (t.nsecsElapsed() / 1e9);
        if (!failed) done.push_back(round);
    }
    if (!KivoMapDataSet(kBenchSlot, "Quit", kEchoSlot)) ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    KivoMapClose(kBenchSlot);

    std::printf("round trips of a %lld-byte line and its Ack, %d a round\n", (long long)kLine.size(), rounds);
    if (done.size() < size_t(roundCount)) {
        std::printf("  channel: a round did not complete\n");
        return 1;
    }
    for (size_t i = 0; i < done.size(); ++i)
        std::printf("  round %zu: floor %9.0f /s  channel %9.0f /s  ratio %.2f\n", i + 1, done[i].floor,
                    done[i].channel, done[i].ratio());
    std::sort(done.begin(), done.end(), [](const Round& a, const Round& b) { return a.ratio() < b.ratio(); });
    const Round& mid = done[done.size() / 2];
    std::printf("  plain Unix socket pair (floor): %10.0f /s  (median round)\n", mid.floor);
    std::printf("  channel (KivoMapDataSet/Get):   %10.0f /s  (median round)\n", mid.channel);
    std::printf("channel time / floor time: median ratio %.2f over %zu rounds, spread %.2f-%.2f  (goal <= 2.00)\n",
                mid.ratio(), done.size(), done.front().ratio(), done.back().ratio());
    return 0;
}
