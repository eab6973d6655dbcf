/*
 * Makes the rows, mails and settings of a small mail station, then starts, probes and stops the
 * real programs on it. Members are numbered from 1, and their names, passwords and ids are worked
 * out from that number, so table rows and clients agree without sharing any state. The order of
 * calls matters: SaveStationSettings stores a POP3 port, StartMain needs that same port to poll
 * through Answers, and StopMain comes last.
 */
#include "bench/road/road_station.h"

#include "bench/bench_mails.h"
#include "foundation/settings/settings_store.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "proxy/core/proxy_settings_names.h"
#include "tests/support/dovecot_server.h"
#include "tests/support/loopback_port.h"
#include "tests/support/station_process.h"

#include <QStandardPaths>

#include <csignal>
#include <cstdio>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace RoadStation {

namespace S = ProxySettings;

QString Member(int m) { return QStringLiteral("user%1").arg(m); }
QString Password(int m) { return QStringLiteral("Pass-%1").arg(m); }
// Padded to four digits: 3 gives "0003".
QString Id(int m) { return QStringLiteral("%1").arg(m, 4, 10, QLatin1Char('0')); }

QByteArray TableLine(const QStringList& cells) {
    QStringList quoted;
    // Quotes inside a cell are not escaped, so cells must hold none.
    for (const QString& c : cells) quoted << '"' + c + '"';
    return Cp932::encode(quoted.join(',') + "\r\n");
}

QByteArray AccountLine(const QString& name, const QString& password, const QString& id, const QString& pop3Host,
                       int pop3Port, int options) {
    return TableLine({name, "smtp.example.jp", pop3Host, "example.jp", password, "25", QString::number(pop3Port), "N",
                      "0000", id, "", "", QString::number(options), "0", name, "15", "", ""});
}

QByteArray UserLine(int m, const QString& accountId) {
    // Cells count by position: the ones left unset are still written as "", which keeps the later
    // ones in their columns.
    QStringList user(20);
    user[0] = user[1] = QStringLiteral("friend%1@example.org").arg(m);
    user[3] = Member(m) + QStringLiteral("@example.jp");
    user[8] = accountId;
    user[10] = Id(m);
    return TableLine(user);
}

QByteArray Mail(QRandomGenerator& random, int m, int number) {
    return BenchMails::WithBody(
        random, "From: Friend <friend" + QByteArray::number(m) + "@example.org>\r\nTo: " + Member(m).toLatin1() +
                    "@example.jp\r\nSubject: Report " + QByteArray::number(number) +
                    "\r\nDate: Mon, 14 Dec 2026 10:00:00 +0900\r\nMessage-ID: <" + QByteArray::number(number) +
                    ".road@example.org>\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\n");
}

bool Answers(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Without this limit a server that accepts but stays silent would block the probe; now it
    // counts as no answer after 3 seconds.
    timeval limit{3, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    char greeting[3] = {};
    // MSG_WAITALL gathers the three bytes even when they arrive in pieces; a failed connect skips
    // the read.
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    ::recv(fd, greeting, sizeof greeting, MSG_WAITALL) == 3 && QByteArray(greeting, 3) == "+OK";
    ::close(fd);
    return ok;
}

int SaveStationSettings() {
    const int pop3Port = kivotest::FreeLoopbackPort();
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kSmtpPort, QString::number(kivotest::FreeLoopbackPort()));
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kPop3Port, QString::number(pop3Port));
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kProgramState, QStringLiteral("0"));
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kUnreadRule, QStringLiteral("130"));
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kIntervalMode, QStringLiteral("00"));
    return pop3Port;
}

bool StartMain(kivotest::StationProcess& main, const QString& emptyBin, int pop3Port) {
    const QByteArray path = qgetenv("PATH");
    // The changed PATH is needed only while the program starts; it is put back at once for this
    // process's own later lookups.
    qputenv("PATH", emptyBin.toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool started = main.start(QStringLiteral("KivoMail"));
    qputenv("PATH", path);
    return started && EventWait::until([&] { return Answers(pop3Port); }, 30000);
}

void StopMain(kivotest::StationProcess& main) {
    // SIGTERM gives KivoMail up to 30 seconds to end by itself before it is killed.
    if (main.running()) {
        ::kill(pid_t(main.processId()), SIGTERM);
        if (!main.waitForExit(30000)) main.kill();
    }
    // Looked up even if KivoMail was no longer running. The test for 0 matters, as kill with
    // process id 0 would signal the benchmark's own process group.
    if (const pid_t engine = pid_t(kivotest::StationProgramProcess(QStringLiteral("KivoSock")))) ::kill(engine, SIGKILL);
}

int MailCount(int argc, char** argv) {
    // At least one mail per member: "2" gives 4, and so does a word that is no number.
    return argc > 1 ? std::max(kMembers, QString::fromLocal8Bit(argv[1]).toInt()) : 2000;
}

bool DovecotRuns() {
    const QString why = kivotest::DovecotServer::unavailableReason();
    if (!why.isEmpty()) std::printf("skipped: %s\n", qPrintable(why));
    return why.isEmpty();
}

void PrintRatio(const char* what, const char* peer, const Rounds& ours, const Rounds& theirs, double goal) {
    // Rounds are compared before the median is taken: ratios 0.5, 1 and 3 print 1.00, whatever the
    // two medians would give.
    const Rounds ratio = ours.over(theirs);
    std::printf("%-6s ours %7.3f s  %s %7.3f s  median ratio %.2f (%.2f..%.2f; goal <= %.1f)\n", what, ours.median(),
                peer, theirs.median(), ratio.median(), ratio.min(), ratio.max(), goal);
}

QString SystemPython() {
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    // Falls back on PATH; the result is empty if that fails too.
    if (python.isEmpty()) python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    return python;
}

}  // namespace RoadStation
