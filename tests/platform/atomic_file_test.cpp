#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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

TEST(AtomicFile, FailureReportsFalse) {
    QTemporaryDir dir;
    EXPECT_FALSE(AtomicFile::write(dir.filePath(QStringLiteral("missing/a.ini")), "x"));
    // A folder in the way of the rename stays a folder.
    QDir(dir.path()).mkdir(QStringLiteral("box"));
    EXPECT_FALSE(AtomicFile::write(dir.filePath(QStringLiteral("box")), "x"));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("box"))).isDir());
}

}  // namespace
