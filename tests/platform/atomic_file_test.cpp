#include "platform/atomic_file.h"
#include "platform/file_sync.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(AtomicFile, ReplacesWholeContent) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("受信.inf"));
    ASSERT_TRUE(AtomicFile::write(path, "a long first content"));
    ASSERT_TRUE(AtomicFile::write(path, "short"));
    EXPECT_EQ(readAll(path), QByteArray("short"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary left
}

TEST(AtomicFile, FailureReportsFalseWithItsCause) {
    QTemporaryDir dir;
    EXPECT_EQ(AtomicFile::write(dir.filePath(QStringLiteral("missing/a.ini")), "x").error(), ENOENT);
    // A folder in the way of the rename stays a folder.
    QDir(dir.path()).mkdir(QStringLiteral("box"));
    EXPECT_EQ(AtomicFile::write(dir.filePath(QStringLiteral("box")), "x").error(), EISDIR);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("box"))).isDir());
    EXPECT_EQ(AtomicFile::write(dir.filePath(QStringLiteral("new")), "x").error(), 0);
}

// The new file has the mode the umask gives a new file; a replaced file
// keeps its own mode whatever the umask. A private write gives 0600 always.
struct ModeCase {
    const char* name;
    mode_t umask;
    int oldMode;  // -1: no file before the write
    mode_t expected;
    bool privateWrite = false;
};

class AtomicFileModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(AtomicFileModes, FollowTheUmaskOrTheOldFile) {
    const ModeCase& c = GetParam();
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("acount.ini")));
    if (c.oldMode >= 0) {
        ASSERT_TRUE(AtomicFile::write(QString::fromLocal8Bit(path), "old"));
        ASSERT_EQ(::chmod(path.constData(), static_cast<mode_t>(c.oldMode)), 0);
    }
    const mode_t before = ::umask(c.umask);
    const bool written = bool(c.privateWrite ? AtomicFile::writePrivate(QString::fromLocal8Bit(path), "new")
                                             : AtomicFile::write(QString::fromLocal8Bit(path), "new"));
    ::umask(before);
    ASSERT_TRUE(written);
    struct stat st {};
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.expected);
    EXPECT_EQ(readAll(QString::fromLocal8Bit(path)), QByteArray("new"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, AtomicFileModes,
    ::testing::Values(ModeCase{"new_file_default_umask", 022, -1, 0644},
                      ModeCase{"new_file_strict_umask", 077, -1, 0600},
                      ModeCase{"new_file_group_umask", 027, -1, 0640},
                      ModeCase{"private_file_stays_private", 022, 0600, 0600},
                      ModeCase{"shared_file_stays_shared", 077, 0664, 0664},
                      ModeCase{"read_only_file_stays_read_only", 022, 0444, 0444},
                      ModeCase{"private_new_file", 022, -1, 0600, true},
                      ModeCase{"private_write_closes_a_shared_file", 022, 0644, 0600, true},
                      ModeCase{"private_write_closes_an_open_file", 0, 0666, 0600, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A new file is made whole with its times and the umask's mode; a name
// already taken is left as it was. Waiting for the disk later changes none
// of that.
class AtomicCreate : public ::testing::TestWithParam<AtomicFile::Sync> {};

TEST_P(AtomicCreate, MakesOnlyNewFiles) {
    const AtomicFile::Sync sync = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("受信/1f2e"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("受信")));
    const struct timespec times[2] = {{1500000000, 0}, {1600000000, 500}};
    const mode_t before = ::umask(027);
    const AtomicFile::Created made = AtomicFile::create(path, "mail", times, sync);
    ::umask(before);
    ASSERT_EQ(made, AtomicFile::Created::Yes);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1600000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 500);
    EXPECT_EQ(st.st_atim.tv_sec, 1500000000);
    EXPECT_EQ(readAll(path), QByteArray("mail"));

    EXPECT_EQ(AtomicFile::create(path, "other", times, sync), AtomicFile::Created::Taken);
    EXPECT_EQ(readAll(path), QByteArray("mail"));
    EXPECT_EQ(AtomicFile::create(dir.filePath(QStringLiteral("missing/a")), "x", times, sync),
              AtomicFile::Created::Failed);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("受信"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_TRUE(FileSync::Settle());
}

INSTANTIATE_TEST_SUITE_P(Sync, AtomicCreate, ::testing::Values(AtomicFile::Sync::Now, AtomicFile::Sync::Later),
                         [](const auto& info) { return info.param == AtomicFile::Sync::Now ? "now" : "later"; });

// A file made without waiting leaves its folder owed until one settling:
// a folder gone meanwhile cannot be synced, and is owed no longer after.
TEST(AtomicCreate, LaterOwesItsFolderOnce) {
    QTemporaryDir dir;
    const QString box = dir.filePath(QStringLiteral("box"));
    ASSERT_TRUE(QDir().mkpath(box));
    const struct timespec times[2] = {{1500000000, 0}, {1600000000, 0}};
    ASSERT_EQ(AtomicFile::create(box + QStringLiteral("/m"), "mail", times, AtomicFile::Sync::Later),
              AtomicFile::Created::Yes);
    ASSERT_TRUE(QDir(box).removeRecursively());
    EXPECT_FALSE(FileSync::Settle());
    EXPECT_TRUE(FileSync::Settle());
}

}  // namespace
