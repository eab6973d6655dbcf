// A program of the station started for a test; killed when the test ends.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kivotest {

class StationProcess {
public:
    StationProcess() = default;
    ~StationProcess();
    StationProcess(const StationProcess&) = delete;
    StationProcess& operator=(const StationProcess&) = delete;

    // Starts build/station/<program> with the arguments; the test's
    // environment (data folder: TempProgramFolder or TempDataHome, runtime
    // folder) is inherited.
    bool start(const QString& program, const QStringList& arguments = {});
    // SIGKILL and reap.
    void kill();
    // Waits (pumping events) for the program to end by itself.
    bool waitForExit(int timeoutMs);
    int exitCode() const { return process_.exitCode(); }
    // Ended by a signal (an abort, a fault) rather than by its own exit.
    bool crashed() const { return process_.exitStatus() == QProcess::CrashExit; }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    qint64 processId() const { return process_.processId(); }
    // Whole lines written to stdout so far, read as UTF-8.
    QStringList outputLines();
    // Called before start(): standard error is kept for standardError()
    // instead of going to the test's own.
    void keepStandardError() { keepErrors_ = true; }
    // Called before start(): the program runs without the rights that let
    // root read and enter any file and folder, so their modes hold for it as
    // for a family member's program.
    void withoutFileRights() { withoutFileRights_ = true; }
    // Whether a program started so could still read the file (a machine
    // that keeps those rights another way): then a test of unreadable files
    // cannot be made here.
    static bool ReadableWithoutFileRights(const QString& path);
    // What the program wrote to standard error so far, read as UTF-8.
    QString standardError();
    // Waits until a line equal to `line` has been written.
    bool waitForLine(const QString& line, int timeoutMs);

private:
    QProcess process_;
    QByteArray pending_;
    QStringList lines_;
    bool keepErrors_ = false;
    bool withoutFileRights_ = false;
    QByteArray errors_;
};

// Runs a station program (or the program at that whole path) to its end and
// gives its exit code (-1 when it could not run or did not end within the
// time); what it wrote to standard error goes to *standardError when given.
int runStationProgram(const QString& program, const QStringList& arguments, int timeoutMs = 30000,
                      QString* standardError = nullptr);

// The staged program of that name running for this test's station (its
// KIVO_PROGRAM_FOLDER, or the variable named, is ours), 0 when none: a
// program the station started itself, such as the engine.
qint64 StationProgramProcess(const QString& program, const char* stationVariable = "KIVO_PROGRAM_FOLDER");

// The end of a test that ran KivoMail: SIGTERM to the program when it still
// runs (waiting for its end), SIGKILL to the engine it left.
void EndStationAndEngine(StationProcess& station);

}  // namespace kivotest
