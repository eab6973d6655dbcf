// Very long input on the window thread: a companion line of N TABs taken
// apart (a hundred times), and a handed-in mail's N/8 "Bcc:" lines taken out
// and merged with an envelope of as many recipients. Each is timed at N and at 8N; the figure is the
// growth of the time against the growth of the input (floor 8, linear).
// Goal: at most 20, room for the caches a larger input misses (a quadratic
// pass gives about 64).
//   bench_long_input [N] [ROUNDS]
#include "bench/bench_rounds.h"
#include "foundation/channel/qor_module.h"
#include "proxy/local_servers/smtp_envelope.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

QString tabLine(int n) { return QStringLiteral("Command\tFACE") + QString(n, QLatin1Char('\t')); }

QByteArray blindMail(int n) {
    QByteArray mail = "From: a@example.jp\r\nTo: b@example.org\r\n";
    for (int i = 0; i < n; ++i) mail += "Bcc: u" + QByteArray::number(i) + "@example.org\r\n";
    return mail + "\r\nbody\r\n";
}

QStringList envelope(int n) {
    QStringList out;
    for (int i = 0; i < n; ++i) out << QStringLiteral("U%1@EXAMPLE.ORG").arg(i);
    return out;
}

// A measure: makes its input of size n (not timed), then takes it (timed).
struct Measure {
    std::function<void(int)> make;
    std::function<bool()> take;
};

void report(const char* name, int n, int rounds, const Measure& m) {
    const auto at = [&](int size) {
        return BenchRounds::Median(rounds, [&] { m.make(size); return true; }, m.take);
    };
    const double small = at(n);
    const double large = at(8 * n);
    std::printf("%-28s N=%-8d %8.4f s   8N %8.4f s   growth %5.1f (floor 8, goal <= 20)\n", name, n, small, large,
                small > 0 ? large / small : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 65536;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    QString line;
    report("companion line of TABs", n, rounds,
           {[&](int size) { line = tabLine(size); },
            [&] {
                // The dispatch reads a line into at most 18 fields; a
                // hundred lines make a time worth measuring.
                qsizetype total = 0;
                for (int i = 0; i < 100; ++i)
                    for (const QString& f : QOR_Module::SplitKeepingRest(line, 18)) total += f.size();
                return total > 0;
            }});
    QByteArray mail;
    QStringList recipients;
    report("Bcc lines out and merged", n / 8, rounds,
           {[&](int size) {
                mail = blindMail(size);
                recipients = envelope(size);
            },
            [&] {
                const QStringList blind = SmtpEnvelope::TakeBccAddresses(mail);
                return SmtpEnvelope::Merge(recipients, blind).size() == recipients.size();
            }});
    return 0;
}
