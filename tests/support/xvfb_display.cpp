#include "tests/support/xvfb_display.h"

#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace kivotest {

XvfbDisplay::XvfbDisplay(const QString& screen) {
    if (!Installed()) return;
    xvfb_.setChildProcessModifier([] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() == 1) ::_exit(127);
    });
    xvfb_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                         QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"), screen});
    if (!xvfb_.waitForStarted(10000)) return;
    while (!xvfb_.canReadLine() && xvfb_.waitForReadyRead(20000)) {
    }
    const QByteArray number = xvfb_.readLine().trimmed();
    if (!number.isEmpty()) name_ = QStringLiteral(":") + QString::fromLatin1(number);
}

XvfbDisplay::~XvfbDisplay() {
    if (xvfb_.state() == QProcess::NotRunning) return;
    xvfb_.kill();
    xvfb_.waitForFinished(5000);
}

bool XvfbDisplay::Installed() { return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty(); }

QProcessEnvironment XvfbDisplay::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), name_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

}  // namespace kivotest
