/*
 * Starts station programs as children of the test, collects what they print and ends them by a
 * kill, on a time-out or with the test's own death. Names are resolved by stationPath and children
 * prepared by dieWithTheTest before they start. A process the test holds no handle to, such as the
 * engine, is found through /proc by its executable and environment.
 */
#include "tests/support/station_process.h"

#include "platform/event_wait.h"
#include "tests/support/build_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace kivotest {

namespace {

// A program named by its whole path runs from there (a station folder of
// the test's own).
QString stationPath(const QString& program) {
    return QFileInfo(program).isAbsolute() ? program : StationFolder() + program;
}

// A test program that is killed (a ctest time-out, a crash) takes the
// programs it started with it: the engine, for one, never ends by itself.
// Without file rights, root's overriding of modes is gone from what the
// program may ever hold.
void dieWithTheTest(QProcess& process, bool withoutFileRights = false) {
    process.setChildProcessModifier([withoutFileRights] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The test may have died before the death signal was set, and then no signal would come; a
        // parent of 1 shows that the child is already orphaned.
        if (::getppid() == 1) ::_exit(127);
        // The bounding set limits what root gains when the program is executed. For another user
        // the drops fail, and there is nothing to lose.
        if (withoutFileRights) {
            ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
            ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
        }
    });
}

}  // namespace

StationProcess::~StationProcess() { kill(); }

bool StationProcess::start(const QString& program, const QStringList& arguments) {
    // With the errors forwarded they go to the test's own output, and standardError() stays empty.
    process_.setProcessChannelMode(keepErrors_ ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    dieWithTheTest(process_, withoutFileRights_);
    process_.start(stationPath(program), arguments);
    return process_.waitForStarted(10000);
}

// Lets head open the file in a child without the overriding rights. An empty file counts as
// readable too, since head still ends with 0.
bool StationProcess::ReadableWithoutFileRights(const QString& path) {
    QProcess reader;
    dieWithTheTest(reader, true);
    reader.start(QStringLiteral("head"), {QStringLiteral("-c1"), path});
    return reader.waitForFinished(10000) && reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0;
}

void StationProcess::kill() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(10000);
}

bool StationProcess::waitForExit(int timeoutMs) {
    return EventWait::until([this] { return process_.state() == QProcess::NotRunning; },
                            timeoutMs);
}

// Returns all whole lines since the start. An unfinished one waits in pending_: "ab\ncd" adds "ab"
// and keeps "cd" until its line break comes.
QStringList StationProcess::outputLines() {
    pending_ += process_.readAllStandardOutput();
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
        lines_ << QString::fromUtf8(pending_.left(end));
        pending_.remove(0, end + 1);
    }
    return lines_;
}

QString StationProcess::standardError() {
    errors_ += process_.readAllStandardError();
    return QString::fromUtf8(errors_);
}

// Matches a whole line, and one printed before the call counts as well.
bool StationProcess::waitForLine(const QString& line, int timeoutMs) {
    return EventWait::until([&] { return outputLines().contains(line); }, timeoutMs);
}

// Gives -1 for a time-out, a crash or a program that did not start, otherwise its exit code.
int runStationProgram(const QString& program, const QStringList& arguments, int timeoutMs,
                      QString* standardError) {
    QProcess p;
    dieWithTheTest(p);
    p.start(stationPath(program), arguments);
    const bool ended = p.waitForFinished(timeoutMs);
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    if (standardError) *standardError = QString::fromLocal8Bit(p.readAllStandardError());
    if (!ended) return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

qint64 StationProgramProcess(const QString& program, const char* stationVariable) {
    // Compared with whole entries of the process's environment, so the same program started for
    // another station's folder is not taken for this one.
    const QByteArray mark = QByteArray(stationVariable) + '=' + qgetenv(stationVariable);
    // Links are resolved because /proc names the real file.
    const QString target = QFileInfo(stationPath(program)).canonicalFilePath();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || QFileInfo("/proc/" + entry + "/exe").symLinkTarget() != target) continue;
        QFile environ("/proc/" + entry + "/environ");
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(mark)) return pid;
    }
    return 0;
}

void EndStationAndEngine(StationProcess& station) {
    if (station.running()) {
        ::kill(pid_t(station.processId()), SIGTERM);
        station.waitForExit(30000);
    }
    // Looked for even when the station had already ended. The test for 0 matters: a kill of
    // process 0 would hit the test's own process group.
    if (const pid_t engine = pid_t(StationProgramProcess(QStringLiteral("KivoSock")))) ::kill(engine, SIGKILL);
}

}  // namespace kivotest
