// The lasting marks of mails a provider took: what lies in the marks'
// folder besides them is no mark, and a mark that cannot be written says why.
#include "foundation/channel/sent_marks.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

TEST(SentMarks, OnlyMarksWrittenWholeAreListed) {
    kivotest::TempProgramFolder station;
    const QString folder = SentMarks::FolderIn(station.path());
    EXPECT_TRUE(SentMarks::List(folder).isEmpty()) << "no folder yet: no marks";
    ASSERT_TRUE(SentMarks::Put(folder, QStringLiteral("B2"), QStringLiteral("0001")));
    ASSERT_TRUE(SentMarks::Put(folder, QStringLiteral("A1-002"), QStringLiteral("0003")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the marks are the station's account's alone";
    // A writer killed before its rename, and a folder of a mark's name.
    station.put(QStringLiteral("SentMarks/.C3.KivoSock-99.abcdef"), "0001");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("D4")));

    EXPECT_EQ(SentMarks::List(folder), (QStringList{"A1-002", "B2"}));
    EXPECT_EQ(station.get(QStringLiteral("SentMarks/A1-002")), "0003");
    EXPECT_TRUE(SentMarks::Remove(folder, QStringLiteral("B2")));
    EXPECT_TRUE(SentMarks::Remove(folder, QStringLiteral("B2"))) << "a mark gone is no failure";
    EXPECT_EQ(SentMarks::List(folder), QStringList{"A1-002"});
}

// A mark made ready before a mail's end line is no mark: it becomes one only
// when put (the provider's "250"), keeping what it holds, and goes when the
// provider did not take the mail or its mail is forgotten.
TEST(SentMarks, AReadyMarkCountsOnlyOncePut) {
    kivotest::TempProgramFolder station;
    const QString folder = SentMarks::FolderIn(station.path());
    ASSERT_TRUE(SentMarks::Prepare(folder, QStringLiteral("M1"), QStringLiteral("0002")));
    ASSERT_TRUE(SentMarks::Prepare(folder, QStringLiteral("M2"), QStringLiteral("0002")));
    ASSERT_TRUE(SentMarks::Prepare(folder, QStringLiteral("M3"), QStringLiteral("0002")));
    EXPECT_TRUE(SentMarks::List(folder).isEmpty());
    EXPECT_FALSE(SentMarks::Marked(folder, QStringLiteral("M1")));
    EXPECT_EQ(SentMarks::ListReady(folder), (QStringList{"M1", "M2", "M3"}));

    ASSERT_TRUE(SentMarks::Put(folder, QStringLiteral("M1"), QStringLiteral("0002")));
    SentMarks::Unprepare(folder, QStringLiteral("M2"));
    EXPECT_EQ(SentMarks::List(folder), QStringList{"M1"});
    EXPECT_TRUE(SentMarks::Marked(folder, QStringLiteral("M1")));
    EXPECT_EQ(station.get(QStringLiteral("SentMarks/M1")), "0002");
    EXPECT_EQ(SentMarks::ListReady(folder), QStringList{"M3"});
    EXPECT_TRUE(SentMarks::Remove(folder, QStringLiteral("M3")));
    EXPECT_TRUE(SentMarks::ListReady(folder).isEmpty());
    // Put without a ready mark writes the mark whole.
    ASSERT_TRUE(SentMarks::Put(folder, QStringLiteral("M4"), QStringLiteral("0001")));
    EXPECT_EQ(station.get(QStringLiteral("SentMarks/M4")), "0001");
}

TEST(SentMarks, AMarkThatCannotBeWrittenSaysWhy) {
    kivotest::TempProgramFolder station;
    const QString folder = SentMarks::FolderIn(station.path());
    EXPECT_EQ(SentMarks::Put(folder, QStringLiteral("../acount.ini"), QStringLiteral("0001")).error(), EINVAL);
    EXPECT_FALSE(QFile::exists(station.file(QStringLiteral("acount.ini"))));
    // A file where the folder should be.
    station.put(QStringLiteral("SentMarks"), "x");
    EXPECT_NE(SentMarks::Prepare(folder, QStringLiteral("M1"), QStringLiteral("0001")).error(), 0);
    EXPECT_NE(SentMarks::Put(folder, QStringLiteral("M1"), QStringLiteral("0001")).error(), 0);
}

}  // namespace
