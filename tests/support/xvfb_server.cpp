#include "tests/support/xvfb_server.h"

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

bool XvfbServer::Installed() { return !program().isEmpty(); }

XvfbServer::XvfbServer(const QString& screen) {
    process_.setChildProcessModifier([] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() == 1) ::_exit(127);
    });
    // -displayfd: the server picks a free display and writes its number.
    process_.start(program(), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"), screen});
    if (!process_.waitForStarted(10000)) return;
    while (!process_.canReadLine() && process_.waitForReadyRead(20000)) {
    }
    const QByteArray number = process_.readLine().trimmed();
    if (!number.isEmpty()) display_ = ':' + number;
}

XvfbServer::~XvfbServer() {
    // Asked to end, the server takes its lock file and socket with it; a
    // killed one leaves them for the next server to take over, which two
    // servers starting side by side may both try.
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

}  // namespace kivotest
