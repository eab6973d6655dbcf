/*
 * Checks how a path is cut into folder, file name and extension. Each table row drives one run of
 * the parameterised test, which makes the three cuts from the same string. The folder keeps its
 * closing slash, so folder plus file gives the whole path back.
 */
#include "foundation/files/base_paths.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* path;
    const char* folder;
    const char* file;
    const char* ext;
};

class PathSplit : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathSplit, FolderFileAndExtension) {
    const PathCase& c = GetParam();
    const QString path = QString::fromUtf8(c.path);
    EXPECT_EQ(BaseModule::PathFolderGet(path), QString::fromUtf8(c.folder)) << c.path;
    EXPECT_EQ(BaseModule::PathFileGet(path), QString::fromUtf8(c.file)) << c.path;
    EXPECT_EQ(BaseModule::PathExtGet(path), QString::fromUtf8(c.ext)) << c.path;
}

// The extension follows the last dot of the file name: b.tar.gz gives gz, while the dot in /a.b/c
// belongs to the folder and gives none.
INSTANTIATE_TEST_SUITE_P(BaseModule, PathSplit,
                         ::testing::Values(PathCase{"/a/b.txt", "/a/", "b.txt", "txt"},
                                           PathCase{"b.txt", "", "b.txt", "txt"},
                                           PathCase{"/a/", "", "", ""},
                                           PathCase{"/a.b/c", "/a.b/", "c", ""},
                                           PathCase{"/a/b.tar.gz", "/a/", "b.tar.gz", "gz"},
                                           PathCase{"/a/b.", "/a/", "b.", ""},
                                           PathCase{"", "", "", ""},
                                           PathCase{"/受信/メール.eml", "/受信/", "メール.eml", "eml"}));

}  // namespace
