// POP3 both ways with 2,000 mails of about 20 KB. (a) The engine program
// KivoSock fetches them from Dovecot while this program plays the main program
// (every mail taken), beside fetchmail fetching the same mailbox into a file.
// (b) The engine's local POP3 server serves them to a poplib script, beside
// Dovecot serving them to the same script. Prints the median of the rounds of
// each and the ratio of our time to the peer's (goals: at most 1.0 and 1.5).
// Dovecot is started as root only. Set-up (mails, servers, the engine) stays
// outside the timed part.
// Usage: bench_pop3 [mail count, 2000 by default] [fetch|serve, both by default].
#include "bench/bench_mails.h"
#include "bench/bench_rounds.h"
#include "foundation/channel/list_snapshot.h"
#include "foundation/channel/sock_protocol.h"
#include "platform/event_wait.h"
#include "tests/support/channel_harness.h"
#include "tests/support/dovecot_server.h"
#include "tests/support/loopback_port.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

#include <unistd.h>

namespace {

using namespace SockProtocol;

// main may overwrite this before setUp builds the mails. Each later count check compares with it,
// so it must stay unchanged from then on.
int kMails = 2000;  // a smaller count may be given for profiling
constexpr int kRounds = 5;
// The goals the fetch and the serve were given against their peers.
constexpr double kFetchGoal = 1.0;
constexpr double kServeGoal = 1.5;
// Ten minutes, the limit for one run of a child program and for one fetch by the engine.
constexpr int kRoundTimeoutMs = 600000;
const QString kUser = QStringLiteral("taro");
const QString kPassword = QStringLiteral("secret");

// A mail of 18 to 22 KB.
QByteArray oneMail(QRandomGenerator& random, int number) {
    // The running number goes into Subject and Message-ID, so no two mails of a run share their
    // headers.
    return BenchMails::WithBody(
        random, "Return-Path: <hanako@example.jp>\r\nFrom: Hanako <hanako@example.jp>\r\n"
                "To: Taro <taro@example.jp>\r\nSubject: Report " + QByteArray::number(number) +
                    "\r\nDate: Mon, 14 Dec 2026 10:00:00 +0900\r\nMessage-ID: <" + QByteArray::number(number) +
                    ".bench@example.jp>\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\n");
}

// Fills the preparation place of BenchRounds::Median for rounds that clean up after themselves or
// leave nothing behind.
bool nothingToPrepare() { return true; }

// Runs a program to its end while events are pumped (the engine's requests
// keep being answered meanwhile).
bool runPumping(const QString& program, const QStringList& args, QByteArray* output = nullptr) {
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, args);
    if (!process.waitForStarted(10000)) return false;
    // The wait pumps events instead of blocking in waitForFinished, because main_ answers the
    // engine from this same thread: a blocked thread would leave the engine waiting in the serve
    // rounds. At the time limit the program is killed and reaped, so no process outlives its
    // round.
    if (!EventWait::until([&] { return process.state() == QProcess::NotRunning; }, kRoundTimeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    if (output) *output = process.readAllStandardOutput();
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A negative time stands for a failed measurement and gets no ratio. Otherwise the ratio divides
// one median by the other: 3 s against 4 s gives 0.75, which meets a goal of 1.0.
void report(const char* what, const char* peer, double ours, double theirs, double goal) {
    if (ours < 0 || theirs < 0) {
        std::printf("%-6s failed (ours %.3f s, %s %.3f s)\n", what, ours, peer, theirs);
        return;
    }
    std::printf("%-6s ours %7.3f s  %-9s %7.3f s  median ratio %.2f (goal <= %.2f)\n", what, ours, peer, theirs,
                ours / theirs, goal);
}

// setUp must succeed before fetch or serve runs. Both use the same engine, mails and work folder,
// and each installs its own answering policy in main_ before it sends a command.
class Pop3Bench {
public:
    bool setUp();
    void fetch();
    void serve();

private:
    // Waits for the engine line starting with `prefix` that comes after the
    // lines already seen.
    bool engineLine(const QString& prefix, int timeoutMs, QString* found = nullptr);
    bool clearWorkFolder();
    bool fetchmailRound();
    bool poplibRound(int port);

    QTemporaryDir work_;
    kivotest::TempProgramFolder folder_;
    kivotest::DovecotServer dovecot_;
    kivotest::MainProgramHarness main_;
    // Declared after the folder, Dovecot and the harness, and so destroyed before them: the engine
    // object goes first, while what it works with still exists.
    kivotest::StationProcess engine_;
    QString workFolder_;
    QList<QByteArray> mails_;
    qint64 bytes_ = 0;
    qsizetype seen_ = 0;  // engine lines looked at
};

bool Pop3Bench::engineLine(const QString& prefix, int timeoutMs, QString* found) {
    // The search resumes at seen_ and passes over lines that don't match for good, so a later call
    // can't find them any more. Waits must therefore be made in the order in which the engine
    // sends its lines.
    return EventWait::until([&] {
        const QStringList& lines = main_.lines();
        for (; seen_ < lines.size(); ++seen_) {
            if (lines[seen_].startsWith(prefix)) {
                if (found) *found = lines[seen_];
                // The return skips the loop's own increment. Without this step the end line of one
                // round would also satisfy the wait of the next. A match at index 3 leaves seen_
                // at 4.
                ++seen_;
                return true;
            }
        }
        return false;
    }, timeoutMs);
}

bool Pop3Bench::setUp() {
    // The fixed seed gives the same bodies in each run with the same mail count, so runs can be
    // compared.
    QRandomGenerator random(2026);
    for (int n = 1; n <= kMails; ++n) {
        mails_ << oneMail(random, n);
        bytes_ += mails_.back().size();
    }
    dovecot_.addUser(kUser, kPassword);
    for (const QByteArray& mail : mails_) dovecot_.addMail(kUser, mail);
    if (!dovecot_.start()) {
        std::printf("Dovecot did not start:\n%s\n", qPrintable(dovecot_.log()));
        return false;
    }
    workFolder_ = folder_.file(EngineWorkFolderName);
    // This program answers the engine in the main program's place, so it has to hold that slot
    // before the engine starts.
    if (!main_.holdsSlot()) {
        std::printf("the main program's slot is taken\n");
        return false;
    }
    if (!engine_.start(QStringLiteral("KivoSock")) || !engineLine(QStringLiteral("Active\t3"), 10000)) {
        std::printf("KivoSock did not start\n");
        return false;
    }
    std::printf("%d mails, %.1f MB, median of %d rounds, %ld cores\n", kMails, bytes_ / 1e6, kRounds,
                ::sysconf(_SC_NPROCESSORS_ONLN));
    return true;
}

bool Pop3Bench::clearWorkFolder() {
    QDir dir(workFolder_);
    // The engine round counts the files in this folder. Files left from the round before would
    // make a fetch that stored nothing look complete.
    for (const QString& name : dir.entryList(QDir::Files))
        if (!dir.remove(name)) return false;
    return true;
}

bool Pop3Bench::fetchmailRound() {
    const QString rc = work_.filePath(QStringLiteral("fetchmailrc"));
    const QString out = work_.filePath(QStringLiteral("fetched.bsmtp"));
    // The old output goes first, so the size check below can only be met by this run.
    QFile::remove(out);
    // The mails are kept on the server for the next round, and --all fetches them although they
    // are already marked as seen.
    const bool done = runPumping(
        QStringLiteral("fetchmail"),
        {QStringLiteral("-f"), rc, QStringLiteral("--keep"), QStringLiteral("--all"), QStringLiteral("--nosyslog"),
         QStringLiteral("--invisible"), QStringLiteral("--idfile"), work_.filePath(QStringLiteral("fetchids")),
         QStringLiteral("--pidfile"), work_.filePath(QStringLiteral("fetchmail.pid")), QStringLiteral("--bsmtp"),
         out});
    // The batch file holds SMTP commands beside the mails, so the total of the mails serves as a
    // lower bound and not as an exact size.
    return done && QFile(out).size() >= bytes_;
}

void Pop3Bench::fetch() {
    const QString rc = work_.filePath(QStringLiteral("fetchmailrc"));
    {
        // The inner block closes the file, and so flushes it, before fetchmail reads it.
        QFile file(rc);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(QStringLiteral("poll 127.0.0.1 protocol pop3 port %1 user %2 password %3 sslproto ''\n")
                       .arg(dovecot_.port())
                       .arg(kUser, kPassword)
                       .toUtf8());
        // The file holds a password, and fetchmail refuses a control file that other users can
        // read.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    main_.setPolicy([](const QStringList& r) {
        // The answer names the file to store the mail in: a request with "7" in field 1 and "12"
        // in field 5 gets MAIL12. The count in engineRound relies on this MAIL prefix.
        if (r[0] == MailChk) return QStringLiteral("MAILCHK\t%1\tGET\tMAIL%2").arg(r.value(1), r.value(5));
        return QStringLiteral("RES\t%1\tOK").arg(r.value(1));
    });
    // The fields are told apart by position, so empty ones are kept as place holders between the
    // tabs.
    const QString command = QStringList{CPOP3, QStringLiteral("7"), QString::number(dovecot_.port()), workFolder_,
                                        QStringLiteral("0"), QString(), QStringLiteral("0001"),
                                        QStringLiteral("127.0.0.1"), kUser, kPassword, QString()}
                                .join(QLatin1Char('\t'));
    const auto engineRound = [&] {
        main_.send(command);
        QString end;
        if (!engineLine(CPOP3 + QLatin1Char('\t') + SingleEnd + QLatin1Char('\t'), kRoundTimeoutMs, &end))
            return false;
        // Sections count from 0, so this is the fifth field of the end line. A missing or
        // non-numeric field reads as 0.
        const int status = end.section(QLatin1Char('\t'), 4, 4).toInt();
        // The status alone doesn't show that each mail reached the disk, so the stored files are
        // counted too.
        const qsizetype stored = QDir(workFolder_).entryList({QStringLiteral("MAIL*")}, QDir::Files).size();
        if (status != kStatusLoggedIn || stored != kMails) {
            std::printf("  the engine ended with %d and %lld mails\n", status, qlonglong(stored));
            return false;
        }
        return true;
    };
    // Dovecot marks the mails seen on their first fetch: one round untimed.
    if (!fetchmailRound()) {
        std::printf("fetch  fetchmail failed\n");
        return;
    }
    std::printf("fetch from Dovecot: KivoSock\n");
    const double ours = BenchRounds::Median(kRounds, [&] { return clearWorkFolder(); }, engineRound, true);
    std::printf("fetch from Dovecot: fetchmail --bsmtp\n");
    const double theirs = BenchRounds::Median(kRounds, nothingToPrepare, [&] { return fetchmailRound(); }, true);
    report("fetch", "fetchmail", ours, theirs, kFetchGoal);
}

bool Pop3Bench::poplibRound(int port) {
    QByteArray output;
    if (!runPumping(QStringLiteral("python3"), {QStringLiteral(POPLIB_FETCH), QString::number(port), kUser, kPassword},
                    &output))
        return false;
    // The space ends the number: with 200 mails, "200 " doesn't accept an output that starts with
    // "2000".
    const QByteArray expected = QByteArray::number(kMails) + ' ';
    if (!output.startsWith(expected)) {
        std::printf("  poplib got %s\n", output.constData());
        return false;
    }
    return true;
}

void Pop3Bench::serve() {
    if (!clearWorkFolder()) return;
    QVector<ListSnapshot::Item> maildrop;
    for (int n = 0; n < kMails; ++n) {
        const QString name = QStringLiteral("M%1").arg(n + 1);
        QFile file(workFolder_ + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(mails_[n]) != mails_[n].size()) return;
        // The snapshot lists each file under the name and size just written, so the list and the
        // folder agree.
        maildrop.push_back({name, mails_[n].size()});
    }
    // The snapshot's path and the login answer below are both made from this id. If they differed,
    // the answer would point to another list than the one written here.
    const qint64 listId = 4242;
    if (!ListSnapshot::Write(ListSnapshot::FilePath(workFolder_, listId), maildrop)) return;
    main_.setPolicy([listId](const QStringList& r) {
        if (r[0] == UserChk || r[0] == APOPChk) return QStringLiteral("RES\t%1\tOK\t%2").arg(r.value(1)).arg(listId);
        return QStringLiteral("RES\t%1\tOK").arg(r.value(1));
    });
    const int port = kivotest::FreeLoopbackPort();
    // Eleven fields as in the fetch command. The snapshot and the policy must be in place by now,
    // since clients may log in once the server listens.
    main_.send(QStringList{SPOP3, QStringLiteral("7"), QString::number(port), workFolder_, QString(), QString(),
                           QString(), QString(), QString(), QString(), QString()}
                   .join(QLatin1Char('\t')));
    if (!engineLine(SPOP3 + QStringLiteral("\tOK\t"), 10000)) {
        std::printf("serve  the local POP3 server did not start\n");
        return;
    }
    // The listener opens a moment after the answer: the first client may
    // have to try again.
    bool listening = false;
    // The pauses add up to at most 5 s. The attempt that succeeds is a whole fetch of the
    // maildrop, so it also warms up the server outside the timed rounds.
    for (int attempt = 0; attempt < 50 && !listening; ++attempt) {
        listening = poplibRound(port);
        if (!listening) EventWait::pumpFor(100);
    }
    if (!listening) {
        std::printf("serve  the local POP3 server did not serve\n");
        return;
    }
    std::printf("serve to poplib: KivoSock\n");
    const double ours = BenchRounds::Median(kRounds, nothingToPrepare, [&] { return poplibRound(port); }, true);
    std::printf("serve to poplib: Dovecot\n");
    // The same script and count check apply here, so the mailbox must still hold all the mails
    // after the fetch rounds.
    const double theirs =
        BenchRounds::Median(kRounds, nothingToPrepare, [&] { return poplibRound(dovecot_.port()); }, true);
    report("serve", "Dovecot", ours, theirs, kServeGoal);
}

}  // namespace

int main(int argc, char** argv) {
    // The channel's slots and the settings in folders of this run only.
    QTemporaryDir runtime;
    // Set before the bench exists, because the engine inherits the environment when it is started.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qputenv("KIVO_SETTINGS_DIR", runtime.path().toUtf8());
    qputenv("XDG_DATA_HOME", runtime.path().toUtf8());
    QCoreApplication app(argc, argv);
    // Text that is no number reads as 0 and leaves the default. The half to run is read from the
    // second argument only, so a count has to come before it, as in "2000 serve".
    if (argc > 1 && QByteArray(argv[1]).toInt() > 0) kMails = QByteArray(argv[1]).toInt();
    if (const QString why = kivotest::DovecotServer::unavailableReason(); !why.isEmpty()) {
        std::printf("%s: run this benchmark as root\n", qPrintable(why));
        return 1;
    }
    for (const char* tool : {"fetchmail", "python3"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            std::printf("%s is missing\n", tool);
            return 1;
        }
    }
    Pop3Bench bench;
    if (!bench.setUp()) return 1;
    // Only the exact words "fetch" and "serve" leave out the other half; a missing or different
    // word runs both.
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    if (only != "serve") bench.fetch();
    if (only != "fetch") bench.serve();
    return 0;
}
