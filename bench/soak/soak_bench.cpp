// The whole station left to itself for minutes of real time: KivoMail and
// KivoSock in a station folder of their own (a private data home), the
// schedule in automatic mode with interval 1 receiving every minute from
// Dovecot, new mail put into the Dovecot mailbox every minute, and a family
// member's client (Python's smtplib) handing a mail to the local SMTP server
// every few seconds; the provider's SMTP server (aiosmtpd) takes whatever is
// sent on. Prints each program's resident memory (VmRSS, the median of five
// readings a second apart) after the first minute and at the end, and their
// ratio (goal: at most 1.10). Dovecot is started as root only.
// Usage: bench_soak [seconds, 600 by default].
#include "foundation/settings/settings_store.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "proxy/core/proxy_settings_names.h"
#include "tests/support/dovecot_server.h"
#include "tests/support/loopback_port.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

namespace S = ProxySettings;

int kSeconds = 600;
constexpr int kSubmitEverySeconds = 5;
constexpr int kFirstMinuteSeconds = 60;

// The resident memory of a process in kB (0 when it is gone).
long ResidentKb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (pid <= 0 || !status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The engine that KivoMail started for this station (found by its data home).
qint64 Engine() { return kivotest::StationProgramProcess(QStringLiteral("KivoSock"), "XDG_DATA_HOME"); }

struct Memory {
    long main = 0;
    long engine = 0;
};

class SoakBench {
public:
    ~SoakBench();
    bool setUp();
    bool run();

private:
    QString station(const QString& relative) const { return dataHome_.dataFolder() + relative; }
    bool startProviderSmtp();
    void putIntoDovecot(int count);
    // Hands the next mail to the local SMTP server; false when the client failed.
    bool submit();
    // The median of five readings a second apart.
    Memory measure();
    int storedCount(const QString& box) const;

    kivotest::TempDataHome dataHome_;
    QTemporaryDir settings_;
    QTemporaryDir emptyBin_;
    QTemporaryDir work_;
    QTemporaryDir providerFolder_;
    kivotest::DovecotServer dovecot_;
    kivotest::StationProcess main_;
    QProcess providerSmtp_;
    QString python_;
    int smtpPort_ = 0;
    int providerPort_ = 0;
    int putMails_ = 0;
    int submitted_ = 0;
    int submitFailures_ = 0;
};

SoakBench::~SoakBench() {
    if (main_.running()) {
        ::kill(pid_t(main_.processId()), SIGTERM);
        main_.waitForExit(30000);
    }
    if (const qint64 engine = Engine()) ::kill(pid_t(engine), SIGKILL);
    providerSmtp_.closeWriteChannel();
    if (!providerSmtp_.waitForFinished(5000)) providerSmtp_.kill();
}

bool SoakBench::startProviderSmtp() {
    providerSmtp_.start(python_, {QStringLiteral(SMTP_PEER), providerFolder_.path(), QStringLiteral("take")});
    if (!providerSmtp_.waitForStarted(5000)) return false;
    EventWait::until([&] { return providerSmtp_.canReadLine() || providerSmtp_.state() == QProcess::NotRunning; },
                     10000);
    const QByteArray line = providerSmtp_.readLine().trimmed();
    if (line.startsWith("PORT ")) providerPort_ = line.mid(5).toInt();
    return providerPort_ > 0;
}

void SoakBench::putIntoDovecot(int count) {
    for (int i = 0; i < count; ++i, ++putMails_) {
        const QByteArray n = QByteArray::number(putMails_);
        dovecot_.addMail(QStringLiteral("taro"),
                         "From: friend@example.org\r\nTo: taro@example.jp\r\nSubject: soak " + n +
                             "\r\nMessage-ID: <soak" + n + "@example.org>\r\n\r\n" +
                             QByteArray("a line of the family's daily mail\r\n").repeated(40));
    }
}

bool SoakBench::setUp() {
    // Debian's own Python: a version manager's shim costs seconds a start.
    python_ = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python_.isEmpty()) python_ = QStandardPaths::findExecutable(QStringLiteral("python3"));
    qputenv("KIVO_SETTINGS_DIR", settings_.path().toUtf8());
    if (!startProviderSmtp()) {
        std::printf("the provider's SMTP server (aiosmtpd) did not start\n");
        return false;
    }
    dovecot_.addUser(QStringLiteral("taro"), QStringLiteral("secret"));
    putIntoDovecot(3);
    if (!dovecot_.start()) {
        std::printf("Dovecot did not start:\n%s\n", qPrintable(dovecot_.log()));
        return false;
    }
    // The station uses only a data folder that is private to its user.
    if (!QDir().mkpath(station(QString())) ||
        !QFile::setPermissions(station(QString()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    QStringList quoted;
    for (const QString& c : QStringList{"taro", "127.0.0.1", "127.0.0.1", "example.jp", "secret",
                                        QString::number(providerPort_), QString::number(dovecot_.port()), "", "0000",
                                        "0001", "", "", "2", "0", "", "15", "1", ""})
        quoted << '"' + c + '"';
    QFile accounts(station(QStringLiteral("acount.ini")));
    if (!accounts.open(QIODevice::WriteOnly) || accounts.write(Cp932::encode(quoted.join(',') + "\r\n")) <= 0)
        return false;
    accounts.close();

    smtpPort_ = kivotest::FreeLoopbackPort();
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kSmtpPort, QString::number(smtpPort_));
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kPop3Port, QString::number(kivotest::FreeLoopbackPort()));
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kProgramState, QStringLiteral("0"));
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kIntervalMode, QStringLiteral("11"));
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kIntervalTime, QStringLiteral("1"));
    // No desktop tools for the main program: it registers no mail handler.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", emptyBin_.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool started = main_.start(QStringLiteral("KivoMail"));
    qputenv("PATH", path);
    // The first mail handed in shows the local SMTP server is up.
    if (!started || !EventWait::until([&] { return submit(); }, 30000) ||
        !EventWait::until([] { return Engine() != 0; }, 30000)) {
        std::printf("KivoMail and KivoSock did not start (%d mails handed in):\n%s\n", submitted_,
                    qPrintable(main_.outputLines().join(QLatin1Char('\n'))));
        return false;
    }
    std::printf("%d s of the whole station (%s), %ld cores\n", kSeconds,
                qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : qPrintable("display " + qEnvironmentVariable("DISPLAY")),
                ::sysconf(_SC_NPROCESSORS_ONLN));
    std::fflush(stdout);
    return true;
}

bool SoakBench::submit() {
    const QString file = work_.filePath(QStringLiteral("mail.eml"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray n = QByteArray::number(submitted_ + 1);
    f.write("From: Taro <taro@example.jp>\r\nTo: friend@example.org\r\nSubject: handed in " + n +
            "\r\nMessage-Id: <handed" + n + "@example.jp>\r\n\r\n" + QByteArray("see you at seven\r\n").repeated(20));
    f.close();
    QProcess client;
    client.setStandardErrorFile(QProcess::nullDevice());
    client.start(python_, {QStringLiteral(LOCAL_CLIENTS), QStringLiteral("send"), QString::number(smtpPort_),
                           QStringLiteral("taro@example.jp"), file, QStringLiteral("friend@example.org")});
    EventWait::until([&] { return client.state() == QProcess::NotRunning; }, 30000);
    if (client.state() != QProcess::NotRunning) client.kill();
    client.waitForFinished(5000);
    if (client.exitCode() != 0 || !client.readAllStandardOutput().startsWith("sent 0 refused")) return false;
    ++submitted_;
    return true;
}

Memory SoakBench::measure() {
    std::vector<long> main, engine;
    for (int i = 0; i < 5; ++i) {
        if (i) EventWait::until([] { return false; }, 1000);
        main.push_back(ResidentKb(main_.processId()));
        engine.push_back(ResidentKb(Engine()));
    }
    std::sort(main.begin(), main.end());
    std::sort(engine.begin(), engine.end());
    return {main[2], engine[2]};
}

int SoakBench::storedCount(const QString& box) const {
    int n = 0;
    for (const QString& name : QDir(station(box)).entryList(QDir::Files))
        if (!name.endsWith(QLatin1String(".inf")) && !name.endsWith(QLatin1String(".rcpt"))) ++n;
    return n;
}

bool SoakBench::run() {
    QElapsedTimer clock;
    clock.start();
    const auto seconds = [&] { return int(clock.elapsed() / 1000); };
    Memory first;
    bool firstTaken = false;
    int nextSubmit = kSubmitEverySeconds;
    int nextPut = 30;  // mid-minute, between the schedule's checks
    while (seconds() < kSeconds) {
        if (!main_.running()) {
            std::printf("KivoMail ended at %d s\n", seconds());
            return false;
        }
        if (seconds() >= nextSubmit) {
            if (!submit()) ++submitFailures_;
            nextSubmit += kSubmitEverySeconds;
        }
        if (seconds() >= nextPut) {
            putIntoDovecot(2);
            nextPut += 60;
        }
        if (!firstTaken && seconds() >= kFirstMinuteSeconds) {
            first = measure();
            firstTaken = true;
            std::printf("after the first minute: KivoMail %ld kB, KivoSock %ld kB\n", first.main, first.engine);
            std::fflush(stdout);
        }
        EventWait::until([] { return false; }, 200);
    }
    const Memory end = measure();
    if (!firstTaken || first.main <= 0 || first.engine <= 0 || end.main <= 0 || end.engine <= 0) {
        std::printf("a program was gone when its memory was read\n");
        return false;
    }
    std::printf("mails: %d put into Dovecot, %d stored in 受信, %d left on Dovecot, %d POP3 logins; %d handed in "
                "(%d failed), %d in 送信\n",
                putMails_, storedCount(QStringLiteral("受信")), int(dovecot_.mailsOf(QStringLiteral("taro")).size()),
                int(dovecot_.log().count(QStringLiteral("Login: user=<taro>"))),
                submitted_, submitFailures_, storedCount(QStringLiteral("送信")));
    std::printf("KivoMail  first minute %7ld kB  end %7ld kB  ratio %.3f (goal <= 1.10)\n", first.main, end.main,
                double(end.main) / double(first.main));
    std::printf("KivoSock  first minute %7ld kB  end %7ld kB  ratio %.3f (goal <= 1.10)\n", first.engine, end.engine,
                double(end.engine) / double(first.engine));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1) kSeconds = std::max(kFirstMinuteSeconds + 10, QString::fromLocal8Bit(argv[1]).toInt());
    if (!kivotest::DovecotServer::unavailableReason().isEmpty()) {
        std::printf("skipped: %s\n", qPrintable(kivotest::DovecotServer::unavailableReason()));
        return 0;
    }
    SoakBench bench;
    if (!bench.setUp()) return 1;
    return bench.run() ? 0 : 1;
}
