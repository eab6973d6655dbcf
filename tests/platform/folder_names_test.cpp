/*
 * Fills a temporary folder with plain, hidden and non-ASCII files, subfolders and symbolic links,
 * then checks the sorted names NonFolderNames returns for it. The same expected list is held
 * against Qt's own listing, so the two must agree; a path that leads to no folder must give an
 * empty list.
 */
#include "platform/folder_names.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

void makeFile(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Every kind of entry a box folder may hold: what the listing keeps is what
// a listing of files, hidden and odd ones included, keeps.
TEST(FolderNames, KeepsAllButFoldersSortedByName) {
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    makeFile(root + QStringLiteral("b0c1"));
    makeFile(root + QStringLiteral("A0c1"));
    makeFile(root + QStringLiteral(".hidden"));
    makeFile(root + QStringLiteral("受信.idx"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("sub")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral(".subhidden")));
    // Link targets are relative, so they resolve inside root. A link is judged by what it leads
    // to: to-folder is absent from the expected list, while to-file and broken, whose target does
    // not exist, stay in.
    ASSERT_EQ(::symlink("b0c1", QFile::encodeName(root + QStringLiteral("to-file")).constData()), 0);
    ASSERT_EQ(::symlink("sub", QFile::encodeName(root + QStringLiteral("to-folder")).constData()), 0);
    ASSERT_EQ(::symlink("gone", QFile::encodeName(root + QStringLiteral("broken")).constData()), 0);

    const QStringList expected = {QStringLiteral(".hidden"), QStringLiteral("A0c1"), QStringLiteral("b0c1"),
                                  QStringLiteral("broken"), QStringLiteral("to-file"), QStringLiteral("受信.idx")};
    EXPECT_EQ(NonFolderNames(dir.path()), expected);
    EXPECT_EQ(NonFolderNames(root), expected);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), expected);
}

TEST(FolderNames, NoFolderNoNames) {
    QTemporaryDir dir;
    EXPECT_TRUE(NonFolderNames(dir.path() + QStringLiteral("/none")).isEmpty());
    makeFile(dir.path() + QStringLiteral("/file"));
    EXPECT_TRUE(NonFolderNames(dir.path() + QStringLiteral("/file")).isEmpty());
}

}  // namespace
