/*
 * Checks the rules for paths, program lookup and window titles with tables of inputs and expected
 * results. The path tests split a program path, derive PostPet's folders from it and turn Windows
 * paths into files under Wine's prefix. The registry test finds the program through its App Paths
 * entries and removes the registry file before and after, so no entry leaks in or out. The last
 * test picks windows by title and mask.
 */
#include "petswitch/pet_windows.h"
#include "petswitch/pexo_paths.h"
#include "platform/registry_store.h"
#include "tests/support/temp_program_folder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace PexoPaths;

TEST(PexoPathParts, FoldersFilesAndPetNames) {
    // Both parts are filled only when the path has a slash and a file name after it. "/pp/sub/"
    // ends in a slash and "PostPet.exe" has none, so each gives two empty strings.
    struct Case {
        const char* path;
        const char* folder;
        const char* file;
    } parts[] = {{"/pp/PostPet20.exe", "/pp/", "PostPet20.exe"},
                 {"/pp/sub/", "", ""},
                 {"PostPet.exe", "", ""},
                 {"/a", "/", "a"}};
    for (const Case& c : parts) {
        EXPECT_EQ(FolderPartGet(c.path), c.folder) << c.path;
        EXPECT_EQ(FilePartGet(c.path), c.file) << c.path;
    }
    // The name runs from the first opening parenthesis to the closing one, hence "b（c". A
    // full-width pair goes before a half-width one: "(（x）" gives "x" and not "（x".
    struct Name {
        const char* text;
        int flag;
        const char* name;
    } names[] = {{"PostPet（ミミ）", -1, "ミミ"},  {"ぽすぺ(ミミ)", -1, "ミミ"},      {"PostPet(ミミ)", -1, "ミミ"},
                 {"ぽすぺ", -1, ""},             {"a（b（c）", -1, "b（c"},       {"（ab）xyz", 0, "ab"},
                 {"(（x）", -1, "x"}};
    for (const Name& n : names) EXPECT_EQ(PetNameFromCaption(n.text, n.flag), n.name) << n.text;
}

TEST(PexoPathParts, EverythingFollowsTheProgramPath) {
    const Paths p = PostPetPathSet("/w/So-net/PostPet20.exe");
    EXPECT_EQ(p.postPet, "/w/So-net/");
    EXPECT_EQ(p.programName, "PostPet20.exe");
    EXPECT_EQ(p.petRoom, "/w/So-net/ペットの部屋/");
    EXPECT_EQ(p.shared, "/w/So-net/ペットの部屋/共有/");
    EXPECT_EQ(p.petList, "/w/So-net/ペットの部屋/Pexo.ini");
    EXPECT_EQ(p.awakeFile, "/w/So-net/ペットの部屋/PetExec.inf");
}

TEST(PexoPathParts, WindowsPathsNameFilesInWinesPrefix) {
    kivotest::ScopedEnvironment prefix("WINEPREFIX");
    // The prefix ends in a slash here, and the results must not double it. Drive C goes to drive_c
    // in either letter case, other drives to dosdevices with a small letter, and a path that is
    // already a Unix one stays as it is.
    prefix.set("/home/u/.wine/");
    EXPECT_EQ(WinePath("c:\\Program Files\\So-net\\PostPet20.exe"),
              "/home/u/.wine/drive_c/Program Files/So-net/PostPet20.exe");
    EXPECT_EQ(WinePath("D:\\pp\\PostPet.exe"), "/home/u/.wine/dosdevices/d:/pp/PostPet.exe");
    EXPECT_EQ(WinePath("/opt/pp/PostPet.exe"), "/opt/pp/PostPet.exe");
    EXPECT_EQ(ProgramPathOrDefault("/x/PostPet.exe"), "/x/PostPet.exe");
}

TEST(PexoPathParts, TheRegistryNamesTheProgram) {
    kivotest::ScopedEnvironment prefix("WINEPREFIX");
    prefix.set("/wp");
    const QString key = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
    QFile::remove(RegistryStore::RootFilePath(RegistryStore::kLocalMachine));
    EXPECT_EQ(PostPetExeFind(), QString());
    EXPECT_EQ(ProgramPathOrDefault(QString()), "/wp/drive_c/Program Files/So-net/PostPet20.exe");
    ASSERT_TRUE(RegistryStore::WriteValue(RegistryStore::kLocalMachine, key + "PostPet.exe", QString(),
                                          RegistryStore::TextValue("C:\\PP\\PostPet.exe")));
    EXPECT_EQ(PostPetExeFind(), "/wp/drive_c/PP/PostPet.exe");
    // Both entries exist from here on, and the one for PostPet20.exe wins over PostPet.exe.
    ASSERT_TRUE(RegistryStore::WriteValue(RegistryStore::kLocalMachine, key + "PostPet20.exe", QString(),
                                          RegistryStore::TextValue("C:\\PP2\\PostPet20.exe")));
    EXPECT_EQ(PostPetExeFind(), "/wp/drive_c/PP2/PostPet20.exe");
    QFile::remove(RegistryStore::RootFilePath(RegistryStore::kLocalMachine));
}

TEST(PostPetCaptions, MasksPickTheWindows) {
    using EmuWindowsModule::PostPetWindowTest;
    // Masks add up: 9 is 8 + 1, 6 is 4 + 2, and 15 sets all four bits. An expected {""} means one
    // window found without a pet's name, while {} means no window at all.
    struct Case {
        const char* title;
        bool visible;
        int mask;
        QStringList captions;
    } cases[] = {
        {"PostPet（ミミ）のお部屋", true, 9, {"PostPet（ミミ）"}},
        {"PostPet（ミミ）のお部屋", true, 6, {}},
        {"PostPet（ミミ）のお部屋", false, 9, {}},
        {"PostPet(ミミ)のお部屋", true, 1, {}},
        {"PostPet for Windows 2.0 Setup1", true, 3, {""}},
        {"PostPet for Windows 2.0 Setup2 ", true, 6, {""}},
        // The later masks test the caption as the earlier cut it.
        {"PostPet for Windows 2.0 Setup1", true, 15, {""}},
        {"PostPet for Windows 2.0", true, 8, {""}},
        {"PostPet for Windows 2.0", true, 1, {}},
        {"  ", true, 15, {}},
        {"postpet（ミミ）", true, 15, {}},
    };
    for (const Case& c : cases) {
        QStringList captions;
        for (const auto& row : PostPetWindowTest(7, c.title, c.visible, c.mask)) {
            EXPECT_EQ(row.handle, 7u);
            captions << row.caption;
        }
        EXPECT_EQ(captions, c.captions) << c.title << " mask " << c.mask;
    }
    // A title longer than the 127 characters read loses its end.
    const QString longTitle = "PostPet（ミミ）" + QString(130, 'x') + "END";
    EXPECT_EQ(PostPetWindowTest(1, longTitle, true, 1).size(), 1u);
    // 120 letters and the 11 of the pet's title make 131. Cut to 127, only "PostPet" is left after
    // the x's, without the name in parentheses.
    EXPECT_TRUE(PostPetWindowTest(1, QString(120, 'x') + "PostPet（ミミ）", true, 1).empty());
}
