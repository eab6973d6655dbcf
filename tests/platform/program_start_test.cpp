// What each program of the station does first (ProgramStart::Prepare): all
// eleven refuse a data folder open to others before they touch it; the two
// that stay running without a main program (the engine and kivochan) are
// seen ignoring SIGPIPE, so a write to a peer that has gone fails where its
// caller sees it; and a start takes away the temporary files a killed run of
// the same program left, and nothing else.
#include "platform/event_wait.h"
#include "platform/program_start.h"
#include "platform/settings_folder.h"
#include "tests/platform/ended_process.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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

// The programs that keep running on their own: the engine waits for its
// main program, kivochan listens.
const ProgramCase kStaying[] = {{"KivoSock", {}}, {"kivochan", {QStringLiteral("listen"), QStringLiteral("9")}}};

class StayingProgramStart : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(StayingProgramStart, BrokenPipeIsIgnored) {
    kivotest::TempProgramFolder folder;
    kivotest::StationProcess process;
    ASSERT_TRUE(process.start(QString::fromUtf8(GetParam().program), GetParam().arguments));
    EXPECT_TRUE(EventWait::until([&] { return ignoresBrokenPipe(process.processId()); }, 10000))
        << GetParam().program << " did not show SIGPIPE ignored in /proc/" << process.processId()
        << "/status within 10 s";
}

INSTANTIATE_TEST_SUITE_P(Programs, StayingProgramStart, ::testing::ValuesIn(kStaying),
                         [](const auto& info) { return std::string(info.param.program); });

// Ends the program within 20 s with the refusal's exit code and message.
::testing::AssertionResult RefusesTheOpenFolder(const QString& program, const QStringList& arguments,
                                               const QString& folder, bool named) {
    QString errors;
    const int code = kivotest::runStationProgram(program, arguments, 20000, &errors);
    if (code != ProgramStart::kDataFolderRefused)
        return ::testing::AssertionFailure() << program.toStdString() << " ended with " << code << " (-1: not within 20 s), not "
                                             << ProgramStart::kDataFolderRefused << "; it wrote: " << errors.toStdString();
    if (!errors.contains(QStringLiteral("is open to others")))
        return ::testing::AssertionFailure() << program.toStdString() << " gave no reason: " << errors.toStdString();
    if (errors.contains(QStringLiteral("KIVO_PROGRAM_FOLDER")) != named)
        return ::testing::AssertionFailure() << program.toStdString() << " named the variable "
                                             << (named ? "not " : "") << "as it should: " << errors.toStdString();
    if (!QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return ::testing::AssertionFailure() << program.toStdString() << " made something in the refused folder";
    return ::testing::AssertionSuccess();
}

class EveryProgramStart : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(EveryProgramStart, RefusesADataFolderOpenToOthers) {
    kivotest::TempDataHome home;
    QDir().mkpath(home.dataFolder());
    ::chmod(QFile::encodeName(home.dataFolder()).constData(), 0755);
    EXPECT_TRUE(RefusesTheOpenFolder(QString::fromUtf8(GetParam().program), GetParam().arguments, home.dataFolder(),
                                     false));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, EveryProgramStart,
    ::testing::Values(ProgramCase{"KivoMail", {}}, ProgramCase{"KivoSock", {}}, ProgramCase{"QOR_MailS", {}},
                      ProgramCase{"QOR_MailH", {}}, ProgramCase{"QOR_POPUP", {}}, ProgramCase{"QOR_Speak", {}},
                      ProgramCase{"QOR_Face", {}}, ProgramCase{"Mopsel", {}}, ProgramCase{"Wandrel", {}},
                      ProgramCase{"KivoVersion", {}},
                      ProgramCase{"kivochan", {QStringLiteral("listen"), QStringLiteral("9")}}),
    [](const auto& info) { return std::string(info.param.program); });

// The refusal names the variable only when the variable named the folder.
TEST(ProgramStartRefusal, NamesTheVariableOnlyWhenItNamedTheFolder) {
    kivotest::TempDataHome home;
    kivotest::ScopedEnvironment variable("KIVO_PROGRAM_FOLDER");
    variable.set(home.dataFolder());
    QDir().mkpath(home.dataFolder());
    ::chmod(QFile::encodeName(home.dataFolder()).constData(), 0755);
    EXPECT_TRUE(RefusesTheOpenFolder(QStringLiteral("KivoSock"), {}, home.dataFolder(), true));
}

// What a writer killed while it wrote its settings file and a table leaves
// beside them, and what other writers leave: the engine's next start takes
// away its own ended writer's files and keeps another program's, a running
// engine's and a name of no writer at all.
TEST(ProgramStartLeftovers, AStartTakesAwayOnlyItsOwnEndedWritersFiles) {
    kivotest::TempProgramFolder folder;
    QDir().mkpath(SettingsFolder());
    // A running engine of another station (its own data and settings
    // folders) is a live writer of its files, wherever they lie.
    QTemporaryDir otherStation;
    kivotest::StationProcess running;
    {
        kivotest::ScopedEnvironment station("KIVO_PROGRAM_FOLDER");
        kivotest::ScopedEnvironment settings("KIVO_SETTINGS_DIR");
        station.set(otherStation.filePath(QStringLiteral("data")));
        settings.set(otherStation.filePath(QStringLiteral("settings")));
        ASSERT_TRUE(running.start(QStringLiteral("KivoSock")));
    }
    const qint64 ended = platformtest::EndedProcess();
    const QString ownEnded = QStringLiteral(".KivoSock.ini.KivoSock-%1.aB3dE9").arg(ended);
    const QString ownTable = QStringLiteral(".tables.dat.KivoSock-%1.Zz0Yy1").arg(ended);
    const struct {
        QString path;
        bool taken;
    } files[] = {
        {SettingsFolder() + ownEnded, true},
        {folder.path() + ownTable, true},
        {SettingsFolder() + QStringLiteral(".kivochan.ini.kivochan-%1.aB3dE9").arg(ended), false},
        {SettingsFolder() + QStringLiteral(".KivoSock.ini.KivoSock-%1.qQ7wW8").arg(running.processId()), false},
        {SettingsFolder() + QStringLiteral(".KivoSock.ini.Ab12Cd"), false},
    };
    for (const auto& f : files) {
        QFile file(f.path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << f.path.toStdString();
        file.write("[half a file");
    }
    kivotest::StationProcess engine;
    ASSERT_TRUE(engine.start(QStringLiteral("KivoSock")));
    EXPECT_TRUE(EventWait::until([&] {
        return !QFileInfo::exists(files[0].path) && !QFileInfo::exists(files[1].path);
    }, 20000)) << "the engine's start did not take away its ended writer's files within 20 s";
    EXPECT_TRUE(engine.running()) << "the engine ended";
    for (const auto& f : files) EXPECT_EQ(QFileInfo::exists(f.path), !f.taken) << f.path.toStdString();
}

}  // namespace
