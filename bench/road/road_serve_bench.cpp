// The serving half of the station's road: 2,000 mails of about 20 KB in 受信
// for four family members, each member's client (bench/pop3's poplib
// script, writing a maildir) fetching its 500 mails from the local POP3
// server of the real KivoMail and KivoSock, all four at once; beside it the
// same four clients fetching the same mails from Dovecot. Prints the median of the
// rounds of both times and of their ratio (goal: at most 1.5). Dovecot is
// started as root only. Filing the mails, starting the servers and emptying
// the maildirs stay outside the timed part.
// Usage: bench_road_serve [mail count, 2000 by default].
#include "bench/bench_mails.h"
#include "bench/bench_rounds.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/truth.h"
#include "maillib/regist/mail_file_regist.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "proxy/core/proxy_settings_names.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/support/dovecot_server.h"
#include "tests/support/loopback_port.h"
#include "tests/support/station_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

namespace S = ProxySettings;

constexpr int kMembers = 4;
constexpr int kRounds = 5;
constexpr int kRoundTimeoutMs = 600000;
int kMails = 2000;

QString member(int m) { return QStringLiteral("user%1").arg(m); }
QString password(int m) { return QStringLiteral("Pass-%1").arg(m); }
QString id(int m) { return QStringLiteral("%1").arg(m, 4, 10, QLatin1Char('0')); }

QByteArray tableLine(const QStringList& cells) {
    QStringList quoted;
    for (const QString& c : cells) quoted << '"' + c + '"';
    return Cp932::encode(quoted.join(',') + "\r\n");
}

// A mail of 18 to 22 KB from member m's correspondent, with its own
// Message-Id and Date, so that filing adds nothing to it.
QByteArray oneMail(QRandomGenerator& random, int m, int number) {
    return BenchMails::WithBody(
        random, "From: Friend <friend" + QByteArray::number(m) + "@example.org>\r\nTo: " + member(m).toLatin1() +
                    "@example.jp\r\nSubject: Report " + QByteArray::number(number) +
                    "\r\nDate: Mon, 14 Dec 2026 10:00:00 +0900\r\nMessage-ID: <" + QByteArray::number(number) +
                    ".road@example.org>\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\n");
}

// The server on the loopback port greets with "+OK".
bool answers(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval limit{3, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    char greeting[3] = {};
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    ::recv(fd, greeting, sizeof greeting, MSG_WAITALL) == 3 && QByteArray(greeting, 3) == "+OK";
    ::close(fd);
    return ok;
}

class RoadServeBench {
public:
    ~RoadServeBench() {
        if (!main_.running()) return;
        ::kill(pid_t(main_.processId()), SIGTERM);
        main_.waitForExit(30000);
    }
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
        accounts += tableLine({member(m), "smtp.example.jp", "pop.example.jp", "example.jp", password(m), "25", "110",
                               "N", "0000", id(m), "", "", "0", "0", member(m), "15", "", ""});
        QStringList user(20);
        user[0] = user[1] = QStringLiteral("friend%1@example.org").arg(m);
        user[3] = member(m) + QStringLiteral("@example.jp");
        user[8] = id(m);
        user[10] = id(m);
        users += tableLine(user);
        dovecot_.addUser(member(m), password(m));
    }
    station_.folder().put("acount.ini", accounts);
    station_.folder().put("user.ini", users);
    QRandomGenerator random(2026);
    Table& box = station_.box(0);
    const QString source = station_.folder().file("incoming.eml");
    for (int n = 1; n <= kMails; ++n) {
        const int m = 1 + (n - 1) % kMembers;
        const QByteArray mail = oneMail(random, m, n);
        bytes_ += mail.size();
        dovecot_.addMail(member(m), mail);
        station_.folder().put("incoming.eml", mail);
        MailRegistRecord record;
        std::int32_t answer = 11;
        if (MailModule::MailFileRegist(box, 0, record, source, kFalse, kTrue, kFalse, QString(), answer) != kTrue)
            return false;
        box.setCell(record.Row, MailRow::kUserInfo, id(m));
        box.setCell(record.Row, MailRow::kMasterAcountId, id(m));
    }
    return LVBaseModule::SaveTableFile(box, TableFileName(0), 1, -1);
}

bool RoadServeBench::setUp() {
    // The system's own Python: a version manager's shim costs seconds a start.
    python_ = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python_.isEmpty()) python_ = QStandardPaths::findExecutable(QStringLiteral("python3"));
    qputenv("KIVO_SETTINGS_DIR", settings_.path().toUtf8());
    if (!fileMails()) {
        std::printf("the mails could not be filed\n");
        return false;
    }
    if (!dovecot_.start()) {
        std::printf("Dovecot did not start:\n%s\n", qPrintable(dovecot_.log()));
        return false;
    }
    pop3Port_ = kivotest::FreeLoopbackPort();
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kSmtpPort, QString::number(kivotest::FreeLoopbackPort()));
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kPop3Port, QString::number(pop3Port_));
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kProgramState, QStringLiteral("0"));
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kUnreadRule, QStringLiteral("130"));
    // No desktop tools for the main program: it registers no mail handler.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", emptyBin_.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool started = main_.start(QStringLiteral("KivoMail"));
    qputenv("PATH", path);
    if (!started || !EventWait::until([&] { return answers(pop3Port_); }, 30000)) {
        std::printf("KivoMail did not start its local POP3 server\n");
        return false;
    }
    std::printf("%d mails for %d members, %.1f MB, median of %d rounds, %ld cores\n", kMails, kMembers, bytes_ / 1e6,
                kRounds, ::sysconf(_SC_NPROCESSORS_ONLN));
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
        clients[m].start(python_, {QStringLiteral(POPLIB_FETCH), QString::number(port), member(m + 1),
                                   password(m + 1), maildirs_.filePath(member(m + 1))});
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
    const Rounds ratio = ours.over(theirs);
    std::printf("serve  ours %7.3f s  Dovecot %7.3f s  ratio %.2f (%.2f..%.2f; goal <= 1.5)\n", ours.median(),
                theirs.median(), ratio.median(), ratio.min(), ratio.max());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1) kMails = std::max(kMembers, QString::fromLocal8Bit(argv[1]).toInt());
    if (!kivotest::DovecotServer::unavailableReason().isEmpty()) {
        std::printf("skipped: %s\n", qPrintable(kivotest::DovecotServer::unavailableReason()));
        return 0;
    }
    RoadServeBench bench;
    if (!bench.setUp()) return 1;
    bench.run();
    return 0;
}
