// A process is this desktop's when it is ours and shows on our display: a
// mail client on another display (another session, another copy of a test)
// is not the one "ﾒｰﾗｰ起動" would find running.
#include "platform/event_wait.h"
#include "platform/process_list.h"
#include "tests/support/temp_program_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct DesktopCase {
    const char* name;
    const char* ours;    // our DISPLAY; nullptr: none
    const char* theirs;  // the process's; nullptr: none
    bool ofThisDesktop;
};

TEST(ProcessListDesktop, AProcessOnAnotherDisplayIsNotOurs) {
    const DesktopCase cases[] = {
        {"the same display", ":41", ":41", true},
        {"the same display, a screen named", ":41", ":41.0", true},
        {"another display", ":41", ":42", false},
        {"another display sharing a prefix", ":4", ":41", false},
        {"a process without a display", ":41", nullptr, true},
        {"we have no display", nullptr, ":42", true},
    };
    for (const DesktopCase& c : cases) {
        SCOPED_TRACE(c.name);
        kivotest::ScopedEnvironment display("DISPLAY");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        if (c.theirs) env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.theirs));
        QProcess sleeper;
        sleeper.setProcessEnvironment(env);
        sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        ASSERT_TRUE(sleeper.waitForStarted(10000));
        // The start is told before the exec has put the new environment in
        // place: until then the process tells no display.
        QFile environ(QStringLiteral("/proc/%1/environ").arg(sleeper.processId()));
        ASSERT_TRUE(EventWait::until(
            [&] {
                environ.close();
                return environ.open(QIODevice::ReadOnly) && !environ.read(1).isEmpty();
            },
            60000));
        if (c.ours)
            display.set(QString::fromLatin1(c.ours));
        else
            display.unset();
        EXPECT_EQ(ProcessList::OfThisDesktop(sleeper.processId()), c.ofThisDesktop);
        sleeper.kill();
        sleeper.waitForFinished(10000);
    }
}

// A client killed a moment ago whose parent has not reaped it yet keeps its
// name in the list (another copy's, killed as "ﾒｰﾗｰ起動" looked, kept ours
// from starting).
TEST(ProcessListDesktop, AnEndedProcessNotYetReapedRunsNoMore) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    const auto state = [child] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        const QByteArray line = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
        return line.mid(line.lastIndexOf(')') + 2, 1);
    };
    EXPECT_TRUE(EventWait::until([&] { return state() == "Z"; }, 60000));
    EXPECT_FALSE(ProcessList::OfThisDesktop(child));
    ::waitpid(child, nullptr, 0);
}

// The status line tells a process that has ended from one in its exec, whose
// environment reads empty for a moment after its parent saw it start.
TEST(ProcessListDesktop, TheStatusLineTellsAnEndedProcess) {
    const struct {
        const char* name;
        const char* line;
        bool ended;
    } cases[] = {
        {"running", "412 (sleep) R 1 412 412 0 -1 4194304 90 0 0 0", false},
        {"asleep", "412 (sleep) S 1 412 412 0 -1 4194560 90 0 0 0", false},
        {"in its exec", "412 (kivo) D 1 412 412 0 -1 4194304 0 0 0 0", false},
        {"a zombie", "412 (sleep) Z 1 412 412 0 -1 4227084 90 0 0 0", true},
        {"dead", "412 (sleep) X 1 412 412 0 -1 4227084 90 0 0 0", true},
        {"on its way out", "412 (sleep) R 1 412 412 0 -1 4194308 90 0 0 0", true},
        {"gone", "", true},
        {"a name with a parenthesis and a zombie's letter", "412 (a) Z (b) S 1 412 412 0 -1 4194304 9 0", false},
        {"a name with spaces", "412 (Web Content) Z 1 412 412 0 -1 4194304 9 0", true},
        {"cut short", "412 (sleep) S 1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProcessList::StatSaysEnded(c.line), c.ended);
    }
}

TEST(ProcessListDesktop, AnotherAccountsProcessIsNotOurs) {
    if (::getuid() == 0) GTEST_SKIP() << "the first process is our own account's";
    EXPECT_FALSE(ProcessList::OfThisDesktop(1));
    EXPECT_TRUE(ProcessList::OfThisDesktop(::getpid()));
}

// A hung program is ended by its process id only while that id is still the
// program's: a stopped one takes the kill, another program under the name
// asked for, or an id the program went with, does not.
TEST(ProcessListKill, EndsOnlyTheProgramNamed) {
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(sleeper.waitForStarted(10000));
    const qint64 pid = sleeper.processId();
    // Its exec done: the process's executable is sleep's.
    ASSERT_TRUE(EventWait::until(
        [&] { return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget().endsWith("/sleep"); }, 60000));
    ASSERT_EQ(::kill(pid_t(pid), SIGSTOP), 0);
    EXPECT_FALSE(ProcessList::KillProgram(pid, QStringLiteral("KivoSock")));
    EXPECT_TRUE(ProcessList::KillProgram(pid, QStringLiteral("sleep")));
    ASSERT_TRUE(sleeper.waitForFinished(10000));
    EXPECT_EQ(sleeper.exitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(ProcessList::KillProgram(pid, QStringLiteral("sleep"))) << "gone";
    EXPECT_FALSE(ProcessList::KillProgram(0, QStringLiteral("sleep")));
}

}  // namespace
