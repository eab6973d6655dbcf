/*
 * Runs a program to its end and hands back its standard output, or nothing unless it exits
 * normally with code 0.
 */
#include "tests/maillib/run_tool.h"

#include <QProcess>
#include <QStandardPaths>

std::optional<QByteArray> runTool(const QString& program, const QStringList& args, const QByteArray& input) {
    if (QStandardPaths::findExecutable(program).isEmpty()) return std::nullopt;
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(10000)) return std::nullopt;
    process.write(input);
    // Without this end of input, a program that reads until EOF would wait until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
    return process.readAllStandardOutput();
}
