// The receiving half of the station's road: 2,000 mails of about 20 KB for
// four family members, mixed in one provider mailbox on Dovecot. The real
// KivoMail and KivoSock of a fresh station receive them all (UIDL on, mail
// deleted on the provider once filed), timed from the receive command until
// every mail lies in 受信 with its row in "RecvMail.inf". Beside it fetchmail
// fetches the same mails from the same mailbox and hands each to safecat,
// which writes a maildir, deleting them on the provider as the station does.
// Prints each round's times, then the median of the rounds of both times and
// of their ratio (goal: at most 1.5). Dovecot is started as root only.
// Filling the mailbox and starting the programs stay outside the timed part.
// Usage: bench_road_recv [mail count, 2000 by default].
#include "bench/bench_rounds.h"
#include "bench/road/road_station.h"
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/channel/sock_protocol.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "platform/event_wait.h"
#include "proxy/core/proxy_settings_names.h"
#include "tests/support/dovecot_server.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>

#include <unistd.h>

namespace {

using namespace RoadStation;
namespace S = ProxySettings;

int kMails = 2000;
const QString kFamily = QStringLiteral("family");
const QString kFamilyPassword = QStringLiteral("Family-1");
const QString kAccountId = QStringLiteral("0001");

// Asks done() every few milliseconds, pumping events meanwhile (the output
// of the programs started here is read).
bool PollUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (done()) return true;
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

int FilesIn(const QString& folder) { return int(QDir(folder).entryList(QDir::Files).size()); }

// A fresh station folder and settings with the family's account and users,
// KivoMail ended (and its engine with it) when the round ends.
class StationRound {
public:
    StationRound(int providerPort, const QString& emptyBin) : emptyBin_(emptyBin) {
        qputenv("KIVO_SETTINGS_DIR", settings_.path().toUtf8());
        folder_.put(QStringLiteral("acount.ini"), AccountLine(kFamily, kFamilyPassword, kAccountId,
                                                              QStringLiteral("127.0.0.1"), providerPort,
                                                              SockProtocol::kOptionUidl));
        QByteArray users;
        for (int m = 1; m <= kMembers; ++m) users += UserLine(m, kAccountId);
        folder_.put(QStringLiteral("user.ini"), users);
        pop3Port_ = SaveStationSettings();
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kCheckAccounts, kAccountId);
    }
    ~StationRound() { StopMain(main_); }

    bool start() { return StartMain(main_, emptyBin_, pop3Port_); }
    void receive() const { QOR_Module::ChannelDataSet(SlotMailS, QStringLiteral("Command\tRECV"), SlotMain); }
    // Mail files in 受信, the index left out.
    int stored() const {
        const int files = FilesIn(folder_.file(QStringLiteral("受信")));
        return QFile::exists(index()) ? files - 1 : files;
    }
    int rows() const {
        Table table;
        AllDEF::SetTableColumns(TableKinds::kMail, table);
        LVBaseModule::LoadTableFile(table, index(), 100, 0);
        return table.rowCount();
    }

private:
    QString index() const { return folder_.file(QStringLiteral("受信/RecvMail.inf")); }

    QString emptyBin_;
    kivotest::TempProgramFolder folder_;
    QTemporaryDir settings_;
    kivotest::StationProcess main_;
    int pop3Port_ = 0;
};

class RoadRecvBench {
public:
    bool setUp();
    void run();

private:
    void fillProvider();
    int onProvider() const { return int(dovecot_.mailsOf(kFamily).size()); }
    // Each gives the round's seconds, negative when it failed.
    double stationRound();
    double fetchmailRound();

    QTemporaryDir work_;  // fetchmail's files and maildir
    QTemporaryDir emptyBin_;
    QTemporaryDir runtime_;
    kivotest::DovecotServer dovecot_;
    QList<QByteArray> mails_;
    qint64 bytes_ = 0;
};

void RoadRecvBench::fillProvider() {
    for (const QByteArray& mail : mails_) dovecot_.addMail(kFamily, mail);
}

bool RoadRecvBench::setUp() {
    // The channel's slots of this run only.
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    QRandomGenerator random(2026);
    for (int n = 1; n <= kMails; ++n) {
        mails_ << Mail(random, 1 + (n - 1) % kMembers, n);
        bytes_ += mails_.back().size();
    }
    dovecot_.addUser(kFamily, kFamilyPassword);
    if (!dovecot_.start()) {
        std::printf("Dovecot did not start:\n%s\n", qPrintable(dovecot_.log()));
        return false;
    }
    const QString maildir = work_.filePath(QStringLiteral("maildir"));
    QFile rc(work_.filePath(QStringLiteral("fetchmailrc")));
    if (!rc.open(QIODevice::WriteOnly)) return false;
    rc.write(QStringLiteral("poll 127.0.0.1 protocol pop3 port %1 user \"%2\" password \"%3\" sslproto '' "
                            "fetchall no keep mda \"safecat %4/tmp %4/new\"\n")
                 .arg(dovecot_.port())
                 .arg(kFamily, kFamilyPassword, maildir)
                 .toUtf8());
    rc.close();
    rc.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    std::printf("%d mails for %d members in one mailbox, %.1f MB, median of %d rounds, %ld cores\n", kMails,
                kMembers, bytes_ / 1e6, kRounds, ::sysconf(_SC_NPROCESSORS_ONLN));
    return true;
}

double RoadRecvBench::stationRound() {
    StationRound station(dovecot_.port(), emptyBin_.path());
    fillProvider();
    if (!station.start()) {
        std::printf("  KivoMail did not start its local POP3 server\n");
        return -1;
    }
    QElapsedTimer timer;
    timer.start();
    station.receive();
    // The last row is appended after its mail's file: wait for both.
    const bool filed = PollUntil([&] { return station.stored() >= kMails && station.rows() >= kMails; },
                                 kRoundTimeoutMs);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const bool deleted = EventWait::until([&] { return onProvider() == 0; }, 60000);
    if (filed && deleted && station.stored() == kMails && station.rows() == kMails) return seconds;
    std::printf("  the station filed %d mails with %d rows of %d; %d left on the provider\n", station.stored(),
                station.rows(), kMails, onProvider());
    return -1;
}

double RoadRecvBench::fetchmailRound() {
    const QString maildir = work_.filePath(QStringLiteral("maildir"));
    if (!QDir(maildir).removeRecursively()) return -1;
    for (const char* sub : {"tmp", "new", "cur"}) QDir().mkpath(maildir + QLatin1Char('/') + QLatin1String(sub));
    fillProvider();
    QProcess fetchmail;
    fetchmail.setStandardOutputFile(QProcess::nullDevice());
    fetchmail.setStandardErrorFile(work_.filePath(QStringLiteral("fetchmail.log")));
    QElapsedTimer timer;
    timer.start();
    fetchmail.start(QStringLiteral("fetchmail"),
                    {QStringLiteral("-f"), work_.filePath(QStringLiteral("fetchmailrc")), QStringLiteral("--nosyslog"),
                     QStringLiteral("--invisible"), QStringLiteral("--idfile"), work_.filePath(QStringLiteral("fetchids")),
                     QStringLiteral("--pidfile"), work_.filePath(QStringLiteral("fetchmail.pid"))});
    const bool ended = PollUntil([&] { return fetchmail.state() == QProcess::NotRunning; }, kRoundTimeoutMs);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!ended) {
        fetchmail.kill();
        fetchmail.waitForFinished(5000);
    }
    const int delivered = FilesIn(maildir + QStringLiteral("/new"));
    if (ended && fetchmail.exitCode() == 0 && delivered == kMails && onProvider() == 0) return seconds;
    std::printf("  fetchmail (exit %d) delivered %d mails of %d; %d left on the provider; see %s\n",
                fetchmail.exitCode(), delivered, kMails, onProvider(),
                qPrintable(work_.filePath(QStringLiteral("fetchmail.log"))));
    work_.setAutoRemove(false);
    return -1;
}

void RoadRecvBench::run() {
    Rounds ours, theirs;
    for (int r = 0; r < kRounds; ++r) {
        const double station = stationRound();
        if (station < 0) return;
        const double peer = fetchmailRound();
        if (peer < 0) return;
        ours.add(station);
        theirs.add(peer);
        std::printf("  round %d: ours %.3f s  fetchmail %.3f s\n", r + 1, station, peer);
        std::fflush(stdout);
    }
    PrintRatio("recv", "fetchmail", ours, theirs, 1.5);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    kMails = MailCount(argc, argv);
    if (!DovecotRuns()) return 0;
    for (const char* tool : {"fetchmail", "safecat"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            std::printf("%s is missing\n", tool);
            return 1;
        }
    }
    RoadRecvBench bench;
    if (!bench.setUp()) return 1;
    bench.run();
    return 0;
}
