// Round trips per second of a channel line and its "Ack" between two
// processes, against the same round trip over a plain Unix socket pair (the
// floor). Goal: the channel takes at most twice the floor's time.
//   bench_channel [ROUND_TRIPS]
#include "platform/kivo_map.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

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
    QTemporaryDir station;
    qputenv("KIVO_PROGRAM_FOLDER", station.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", station.path().toUtf8());

    const double floor = floorRate(rounds);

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
    if (!KivoMapCreate() || !KivoMapUseSet(kBenchSlot, &window)) return 1;
    QElapsedTimer wait;
    wait.start();
    while (!KivoMapActiveChk(kEchoSlot) && wait.elapsed() < 10000) ::usleep(1000);

    QElapsedTimer t;
    t.start();
    int done = 0;
    for (; done < rounds; ++done) {
        acked = false;
        if (!KivoMapDataSet(kBenchSlot, kLine, kEchoSlot)) break;
        while (!acked) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const double channel = done / (t.nsecsElapsed() / 1e9);
    KivoMapDataSet(kBenchSlot, "Quit", kEchoSlot);
    ::waitpid(child, nullptr, 0);
    KivoMapClose(kBenchSlot);

    std::printf("round trips of a %lld-byte line and its Ack, %d each\n", (long long)kLine.size(), rounds);
    std::printf("  plain Unix socket pair (floor): %10.0f /s\n", floor);
    std::printf("  channel (KivoMapDataSet/Get):   %10.0f /s\n", channel);
    std::printf("  channel time / floor time:      %10.2f  (goal <= 2.00)\n", floor / channel);
    return done == rounds ? 0 : 1;
}
