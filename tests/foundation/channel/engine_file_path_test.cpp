// Files named in engine lines are taken only inside the engine's work folder
// (and the send box where allowed), after resolving links and "..".
#include "foundation/channel/engine_file_path.h"
#include "foundation/channel/list_snapshot.h"
#include "foundation/channel/sock_protocol.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Checks which paths EngineFilePath::Accepted lets through, on real files and links laid out in a
// temporary program folder. The fixture makes the files, each row names a path under that folder
// and says whether the send box is allowed, and an empty result means refusal. The ListSnapshot
// test at the end is separate: it writes a list to a file and reads it back.
struct PathCase {
    const char* name;
    QString relative;  // under the program folder
    bool sendBox;
    bool accepted;
};

class EngineFilePathTest : public ::testing::TestWithParam<PathCase> {
protected:
    EngineFilePathTest() {
        folder.put(QStringLiteral("KivoSock/CPO1A.TMP"), "x");
        folder.put(SockProtocol::SendBoxFolderName + QStringLiteral("SSM2.TMP"), "x");
        folder.put(QStringLiteral("acount.ini"), "secret");
        // Both links lie inside KivoSock but lead out of it, one to a file and one to the program
        // folder itself, so comparing the start of the path text would not be enough to refuse
        // them.
        QFile::link(folder.file(QStringLiteral("acount.ini")), folder.file(QStringLiteral("KivoSock/link.TMP")));
        QFile::link(folder.path(), folder.file(QStringLiteral("KivoSock/up")));
    }
    kivotest::TempProgramFolder folder;
};

TEST_P(EngineFilePathTest, AcceptsOnlyFilesInsideTheAllowedFolders) {
    const QString path = folder.file(GetParam().relative);
    const QString got = EngineFilePath::Accepted(path, EngineFilePath::AllowedFolders(GetParam().sendBox));
    // Only emptiness is compared, so the rows do not fix how an accepted path is spelled.
    EXPECT_EQ(!got.isEmpty(), GetParam().accepted) << got.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineFilePathTest,
    ::testing::Values(
        PathCase{"work_file", "KivoSock/CPO1A.TMP", false, true},
        PathCase{"new_work_file", "KivoSock/0123abcd", false, true},
        PathCase{"dot_dot_escape", "KivoSock/../acount.ini", false, false},
        PathCase{"link_escape", "KivoSock/link.TMP", false, false},
        PathCase{"folder_link_escape", "KivoSock/up/acount.ini", false, false},
        PathCase{"other_file", "acount.ini", false, false},
        PathCase{"send_box_when_named", SockProtocol::SendBoxFolderName + "SSM2.TMP", true, true},
        PathCase{"send_box_when_not_named", SockProtocol::SendBoxFolderName + "SSM2.TMP", false, false},
        PathCase{"the_folder_itself", "KivoSock", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EngineFilePathTest, RelativePathsAreRefused) {
    // Refused even with the send box allowed, the widest setting used here.
    EXPECT_TRUE(EngineFilePath::Accepted(QStringLiteral("KivoSock/x"), EngineFilePath::AllowedFolders(true)).isEmpty());
}

TEST(ListSnapshotTest, ItemsComeBackAsTheyWent) {
    kivotest::TempProgramFolder folder;
    const QString path = ListSnapshot::FilePath(folder.path(), 42);
    EXPECT_TRUE(path.endsWith(QStringLiteral("/LB42.lst")));
    // The items cover text outside ASCII, an empty text between others, which must keep its place,
    // and a data value other than 0.
    const QVector<ListSnapshot::Item> items{{QStringLiteral("Helo station"), 0},
                                            {QStringLiteral("MAIL FROM:<太郎@example.jp>"), 0},
                                            {QString(), 0},
                                            {QStringLiteral("0123456789abcdef0123456789abcdef"), 2048}};
    ASSERT_TRUE(ListSnapshot::Write(path, items));
    const auto back = ListSnapshot::Read(path);
    // Must stop the test on a mismatch, since the loop indexes back by the size of items.
    ASSERT_EQ(back.size(), items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        EXPECT_EQ(back[i].text, items[i].text);
        EXPECT_EQ(back[i].data, items[i].data);
    }
    // One item with a line break makes the whole write fail. A missing file, by contrast, reads as
    // an empty list.
    EXPECT_FALSE(ListSnapshot::Write(path, {{QStringLiteral("two\r\nlines"), 0}}));
    EXPECT_TRUE(ListSnapshot::Read(folder.file(QStringLiteral("missing.lst"))).isEmpty());
}

}  // namespace
