#include "tests/support/xvfb_display.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace kivotest {

namespace {

// Found on the PATH, or where Debian puts it (a test may have emptied the PATH).
QString program() {
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    return onPath.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("Xvfb"), {QStringLiteral("/usr/bin")}) : onPath;
}

}  // namespace

XvfbDisplay::XvfbDisplay(const QString& screen) {
    if (!Installed()) return;
    xvfb_.setChildProcessModifier([] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() == 1) ::_exit(127);
    });
    xvfb_.start(program(), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                         QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"), screen});
    if (!xvfb_.waitForStarted(10000)) return;
    while (!xvfb_.canReadLine() && xvfb_.waitForReadyRead(20000)) {
    }
    const QByteArray number = xvfb_.readLine().trimmed();
    if (!number.isEmpty()) name_ = QStringLiteral(":") + QString::fromLatin1(number);
}

XvfbDisplay::~XvfbDisplay() {
    if (xvfb_.state() == QProcess::NotRunning) return;
    // Asked to end, the server takes its lock file and socket with it; a
    // killed one leaves them for the next server to take over, which two
    // servers starting side by side may both try.
    xvfb_.terminate();
    if (!xvfb_.waitForFinished(5000)) {
        xvfb_.kill();
        xvfb_.waitForFinished(5000);
    }
}

bool XvfbDisplay::Installed() { return !program().isEmpty(); }

QProcessEnvironment XvfbDisplay::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), name_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

QString XvfbDisplay::runShotHelper(const QString& filter, const QString& png) const {
    QProcess shot;
    shot.setProcessEnvironment(environment());
    shot.setProcessChannelMode(QProcess::MergedChannels);
    shot.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filter, "--screenshot=" + png});
    if (!shot.waitForFinished(30000)) return QStringLiteral("the helper did not end");
    if (shot.exitStatus() == QProcess::NormalExit && shot.exitCode() == 0) return {};
    return QString::fromLocal8Bit(shot.readAll());
}

}  // namespace kivotest
