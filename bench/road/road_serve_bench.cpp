// The serving half of the station's road: 2,000 mails of about 20 KB in 受信
// for four family members, each member's client (bench/pop3's poplib
// script, writing a maildir) fetching its 500 mails from the local POP3
// server of the real KivoMail and KivoSock, all four at once; beside it the
// same four clients fetching the same mails from Dovecot. Prints the median of the
// rounds of both times and of their ratio (goal: at most 1.3). Dovecot is
// started as root only. Filing the mails, starting the servers and emptying
// the maildirs stay outside the timed part.
// Usage: bench_road_serve [mail count, 2000 by default].
#include "bench/bench_rounds.h"
#include "bench/road/road_station.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/truth.h"
#include "maillib/regist/mail_file_regist.h"
#include "platform/event_wait.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/support/dovecot_server.h"
#include "tests/support/station_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

using namespace RoadStation;

int kMails = 2000;

class RoadServeBench {
public:
    ~RoadServeBench() { StopMain(main_); }
    bool setUp();
    void run();

private:
    bool fileMails();
    bool emptyMaildirs();
    // The four clients at once against a port; true when each got its mails.
    bool fetchRound(int port);

    kivotest::StationBoxes station_;
    QTemporaryDir settings_;
    QTemporaryDir maildirs_;
    QTemporaryDir emptyBin_;
    kivotest::DovecotServer dovecot_;
    kivotest::StationProcess main_;
    QString python_;
    int pop3Port_ = 0;
    qint64 bytes_ = 0;
};

bool RoadServeBench::fileMails() {
    QByteArray accounts, users;
    for (int m = 1; m <= kMembers; ++m) {
        accounts += AccountLine(Member(m), Password(m), Id(m), QStringLiteral("pop.example.jp"), 110, 0);
        users += UserLine(m, Id(m));
        dovecot_.addUser(Member(m), Password(m));
    }
    station_.folder().put("acount.ini", accounts);
    station_.folder().put("user.ini", users);
    QRandomGenerator random(2026);
    Table& box = station_.box(0);
    const QString source = station_.folder().file("incoming.eml");
    for (int n = 1; n <= kMails; ++n) {
        const int m = 1 + (n - 1) % kMembers;
        const QByteArray mail = Mail(random, m, n);
        bytes_ += mail.size();
        dovecot_.addMail(Member(m), mail);
        station_.folder().put("incoming.eml", mail);
        MailRegistRecord record;
        std::int32_t answer = 11;
        if (MailModule::MailFileRegist(box, 0, record, source, kFalse, kTrue, kFalse, QString(), answer) != kTrue)
            return false;
        box.setCell(record.Row, MailRow::kUserInfo, Id(m));
        box.setCell(record.Row, MailRow::kMasterAcountId, Id(m));
    }
    return LVBaseModule::SaveTableFile(box, TableFileName(0), 1, -1);
}

bool RoadServeBench::setUp() {
    python_ = SystemPython();
    qputenv("KIVO_SETTINGS_DIR", settings_.path().toUtf8());
    if (!fileMails()) {
        std::printf("the mails could not be filed\n");
        return false;
    }
    if (!dovecot_.start()) {
        std::printf("Dovecot did not start:\n%s\n", qPrintable(dovecot_.log()));
        return false;
    }
    pop3Port_ = SaveStationSettings();
    if (!StartMain(main_, emptyBin_.path(), pop3Port_)) {
        std::printf("KivoMail did not start its local POP3 server\n");
        return false;
    }
    // A busy machine slows the two sides unevenly: the load is printed beside the figures.
    double load[1] = {-1};
    ::getloadavg(load, 1);
    std::printf("%d mails for %d members, %.1f MB, median of %d rounds, %ld cores, load average %.2f\n", kMails,
                kMembers, bytes_ / 1e6, kRounds, ::sysconf(_SC_NPROCESSORS_ONLN), load[0]);
    return true;
}

bool RoadServeBench::emptyMaildirs() {
    QDir dir(maildirs_.path());
    return dir.removeRecursively() && dir.mkpath(maildirs_.path());
}

bool RoadServeBench::fetchRound(int port) {
    QProcess clients[kMembers];
    for (int m = 0; m < kMembers; ++m) {
        clients[m].setStandardErrorFile(QProcess::nullDevice());
        clients[m].start(python_, {QStringLiteral(POPLIB_FETCH), QString::number(port), Member(m + 1),
                                   Password(m + 1), maildirs_.filePath(Member(m + 1))});
    }
    const bool ended = EventWait::until([&] {
        for (const QProcess& c : clients)
            if (c.state() != QProcess::NotRunning) return false;
        return true;
    }, kRoundTimeoutMs);
    int mails = 0;
    for (QProcess& c : clients) {
        if (!ended) c.kill();
        c.waitForFinished(5000);
        mails += QString::fromLatin1(c.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0).toInt();
    }
    if (ended && mails == kMails) return true;
    std::printf("  a round ended with %d of %d mails\n", mails, kMails);
    return false;
}

void RoadServeBench::run() {
    Rounds ours, theirs;
    for (int r = 0; r < kRounds; ++r) {
        for (int side = 0; side < 2; ++side) {
            if (!emptyMaildirs()) return;
            QElapsedTimer timer;
            timer.start();
            if (!fetchRound(side == 0 ? pop3Port_ : dovecot_.port())) return;
            (side == 0 ? ours : theirs).add(timer.nsecsElapsed() / 1e9);
        }
    }
    PrintRatio("serve", "Dovecot", ours, theirs, 1.3);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    kMails = MailCount(argc, argv);
    if (!DovecotRuns()) return 0;
    RoadServeBench bench;
    if (!bench.setUp()) return 1;
    bench.run();
    return 0;
}
