/*
 * Finds an outside program, runs it with QProcess under a time limit and turns a failed run into a
 * text that says why. RunTool hands the work to runOnce, whose empty string means success, then
 * either gives the output or reports the command line with the reason. The calls block the calling
 * thread.
 */
#include "tests/support/outside_tool.h"

#include <QProcess>
#include <QStandardPaths>

namespace kivotest {

QString ToolPath(const QString& program) {
    const QString debians = QStandardPaths::findExecutable(program, {QStringLiteral("/usr/bin")});
    return debians.isEmpty() ? QStandardPaths::findExecutable(program) : debians;
}

bool ToolInstalled(const QString& program) { return !ToolPath(program).isEmpty(); }

namespace {

QString commandLine(const QString& program, const QStringList& args) {
    return (QStringList{program} + args).join(u' ');
}

// Why the run failed, or empty when it succeeded.
QString runOnce(const QString& program, const QStringList& args, const QByteArray& input, int timeoutMs,
                QByteArray& out) {
    const QString path = ToolPath(program);
    if (path.isEmpty()) return QStringLiteral("not installed");
    QProcess process;
    process.start(path, args);
    if (!process.waitForStarted(10000)) return QStringLiteral("could not start: ") + process.errorString();
    process.write(input);
    // Closing the channel gives the program end of file once the input is written; one that reads
    // to the end would otherwise wait until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        return QStringLiteral("still running after %1 ms; its errors:\n").arg(timeoutMs) +
               QString::fromLocal8Bit(process.readAllStandardError());
    }
    out = process.readAllStandardOutput();
    // Asked before the exit code, which means something only after a normal exit.
    if (process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("crashed; its errors:\n") + QString::fromLocal8Bit(process.readAllStandardError());
    if (process.exitCode() != 0)
        return QStringLiteral("ended with code %1; its errors:\n").arg(process.exitCode()) +
               QString::fromLocal8Bit(process.readAllStandardError());
    return {};
}

}  // namespace

std::optional<QByteArray> RunTool(const QString& program, const QStringList& args, const QByteArray& input,
                                  QString* failure, int timeoutMs) {
    QByteArray out;
    const QString why = runOnce(program, args, input, timeoutMs, out);
    if (why.isEmpty()) return out;
    const QString text = commandLine(program, args) + QStringLiteral(": ") + why;
    // ADD_FAILURE does not stop the test, so the caller still has to check for nullopt.
    if (failure) *failure = text;
    else ADD_FAILURE() << text.toStdString();
    return std::nullopt;
}

}  // namespace kivotest
