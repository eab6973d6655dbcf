/*
 * Runs Xvfb as a child process that picks its own display number and prints it. start() blocks
 * until that number arrives and makes the display name from it; stop(), which the destructor also
 * calls, kills the child.
 */
#include "tests/support/xvfb_server.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace kivotest {

XvfbServer::~XvfbServer() { stop(); }

bool XvfbServer::start(const QString& screen) {
    process_.setChildProcessModifier([] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A parent that died before the prctl call triggers no signal any more, so a child already
        // adopted by process 1 has to leave by itself.
        if (::getppid() == 1) ::_exit(127);
    });
    // The number comes once the server accepts connections.
    process_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"), screen});
    if (!process_.waitForStarted(10000)) {
        why_ = QStringLiteral("Xvfb did not start: ") + process_.errorString();
        return false;
    }
    while (!process_.canReadLine() && process_.waitForReadyRead(30000)) {
    }
    const QByteArray number = process_.readLine().trimmed();
    if (number.isEmpty()) {
        why_ = QStringLiteral("Xvfb gave no display number: ") + QString::fromLocal8Bit(process_.readAllStandardError());
        return false;
    }
    display_ = QStringLiteral(":") + QString::fromLatin1(number);
    return true;
}

void XvfbServer::stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(5000);
}

}  // namespace kivotest
