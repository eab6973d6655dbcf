// Every program of the station outlives a write to a peer that has gone, and
// none of them uses a data folder that is not private to us.
#include "platform/event_wait.h"
#include "platform/program_start.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

#include <sys/stat.h>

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

TEST_P(StationProgramStart, DataFolderOpenToOthersIsRefused) {
    // The refusal names the variable only when the variable named the folder.
    for (const bool named : {false, true}) {
        kivotest::TempDataHome home;
        kivotest::ScopedEnvironment variable("KIVO_PROGRAM_FOLDER");
        if (named) variable.set(home.dataFolder());
        QDir().mkpath(home.dataFolder());
        ::chmod(QFile::encodeName(home.dataFolder()).constData(), 0755);
        QString errors;
        EXPECT_EQ(kivotest::runStationProgram(QString::fromUtf8(GetParam().program), GetParam().arguments, 10000,
                                              &errors),
                  ProgramStart::kDataFolderRefused);
        EXPECT_TRUE(errors.contains(QStringLiteral("is open to others"))) << errors.toStdString();
        EXPECT_EQ(errors.contains(QStringLiteral("KIVO_PROGRAM_FOLDER")), named) << errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(home.dataFolder() + QStringLiteral("KivoSock"))) << "nothing is made in it";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, StationProgramStart,
    ::testing::Values(ProgramCase{"KivoSock", {}},
                      ProgramCase{"kivochan", {QStringLiteral("listen"), QStringLiteral("9")}}),
    [](const auto& info) { return std::string(info.param.program); });

}  // namespace
