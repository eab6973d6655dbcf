// The seeded kill loop, run by hand: for each kill point (move, pack, delete
// into 削除, import, save of an index file) a station of 1,000 mails is killed
// at a different step or time in each round, rebuilt, and checked; every
// round's finding is printed. bench_kill_rounds [rounds] [seed]
#include "tests/support/kill_rounds/kill_rounds.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    const unsigned seed = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : 2026u;
    int unsound = 0;
    for (const QString& op : killrounds::kKillOps) {
        killrounds::KillStation station(op, 1000);
        int killed = 0;
        int bad = 0;
        for (int r = 0; r < rounds; ++r) {
            const killrounds::Finding found = station.round(seed * 1000u + unsigned(r));
            killed += found.killed ? 1 : 0;
            if (!found.sound()) ++bad;
            std::printf("%s round %d: %s\n", qPrintable(op), r + 1, qPrintable(found.text()));
            std::fflush(stdout);
        }
        std::printf("%s: %d rounds, %d killed in the middle, %d unsound\n", qPrintable(op), rounds, killed, bad);
        unsound += bad;
    }
    std::printf("unsound rounds %d\n", unsound);
    return unsound == 0 ? 0 : 1;
}
