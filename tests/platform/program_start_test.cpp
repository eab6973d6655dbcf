// Every program of the station outlives a write to a peer that has gone.
#include "platform/event_wait.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <csignal>

namespace {

// Whether the process has SIGPIPE among its ignored signals.
bool ignoresBrokenPipe(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigIgn:")) continue;
        bool ok = false;
        const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
        return ok && (mask & (1ULL << (SIGPIPE - 1)));
    }
    return false;
}

struct ProgramCase {
    const char* program;
    QStringList arguments;
};

class StationProgramStart : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(StationProgramStart, BrokenPipeIsIgnored) {
    kivotest::TempProgramFolder folder;
    kivotest::StationProcess process;
    ASSERT_TRUE(process.start(QString::fromUtf8(GetParam().program), GetParam().arguments));
    EXPECT_TRUE(EventWait::until([&] { return ignoresBrokenPipe(process.processId()); }, 10000));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, StationProgramStart,
    ::testing::Values(ProgramCase{"KivoSock", {}},
                      ProgramCase{"kivochan", {QStringLiteral("listen"), QStringLiteral("9")}}),
    [](const auto& info) { return std::string(info.param.program); });

}  // namespace
