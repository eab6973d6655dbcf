// The temporary files of whole-file writes: named for their program and
// process, so that a program takes away only its own leftovers whose writer
// has ended; and a file of the longest name still gets one.
#include "platform/atomic_file.h"
#include "platform/temp_files.h"
#include "tests/platform/ended_process.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// A copy of this program that keeps running until the guard goes.
struct RunningCopy {
    RunningCopy() : pid(::fork()) {
        if (pid == 0) {
            ::pause();
            ::_exit(0);
        }
    }
    ~RunningCopy() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    const pid_t pid;
};

QString Own() { return QString::fromLocal8Bit(program_invocation_short_name); }

TEST(TempFiles, AFolderLosesOnlyThisProgramsEndedWritersFiles) {
    QTemporaryDir dir;
    RunningCopy copy;
    ASSERT_GT(copy.pid, 0);
    const qint64 ended = platformtest::EndedProcess();
    const struct {
        const char* what;
        QString name;
        bool taken;
    } cases[] = {
        {"this program's, its writer ended", QStringLiteral(".a.ini.%1-%2.aB3dE9").arg(Own()).arg(ended), true},
        {"this program's, a long name", QStringLiteral(".日本語の名前.dat.%1-%2.Zz0Yy1").arg(Own()).arg(ended), true},
        {"this process's own, being written", QStringLiteral(".b.ini.%1-%2.aB3dE9").arg(Own()).arg(::getpid()), false},
        {"a running copy's", QStringLiteral(".c.ini.%1-%2.aB3dE9").arg(Own()).arg(copy.pid), false},
        {"another program's", QStringLiteral(".d.ini.KivoSock-%1.aB3dE9").arg(ended), false},
        {"a name of no writer", QStringLiteral(".e.ini.aB3dE9"), false},
        {"no temporary name", QStringLiteral(".hidden"), false},
    };
    for (const auto& c : cases) {
        QFile file(dir.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.what;
    }
    const QString folderLike = QStringLiteral(".f.ini.%1-%2.aB3dE9").arg(Own()).arg(ended);
    ASSERT_TRUE(QDir(dir.path()).mkdir(folderLike));

    EXPECT_EQ(TempFiles::RemoveLeftovers(dir.path()), 2);
    for (const auto& c : cases) EXPECT_EQ(QFileInfo::exists(dir.filePath(c.name)), !c.taken) << c.what;
    EXPECT_TRUE(QFileInfo(dir.filePath(folderLike)).isDir()) << "a folder is never taken";
}

// A file of a 250-byte name: the temporary name is cut to fit, never the
// write refused for a name too long, and no half character is left in it.
TEST(TempFiles, TheLongestNameStillGetsATemporaryFile) {
    QTemporaryDir dir;
    const QString name = QString(83, QChar(u'字')) + QStringLiteral(".t");  // 3 bytes each: 251 bytes
    ASSERT_EQ(QFile::encodeName(name).size(), 251);
    ASSERT_TRUE(AtomicFile::write(dir.filePath(name), "content"));
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("content"));
    const QByteArray stem = TempFiles::Stem(QFile::encodeName(name));
    EXPECT_LE(stem.size() + 6, 255);
    EXPECT_FALSE(QString::fromUtf8(stem).contains(QChar::ReplacementCharacter));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name}) << "no temporary file is left";
}

}  // namespace
