/*
 * Exercises IniFile's static functions on a file in a temporary folder, comparing both the values
 * read back and the exact bytes left on disk. Writes must keep what they were not asked to change,
 * reads must notice outside changes even when size and times are the same, and parallel writers
 * must not drop each other's keys. A table of odd hand-made files checks that whatever the reader
 * accepts survives being written back. The last test covers how SettingsFolder picks its path from
 * the environment.
 */
#include "platform/ini_file.h"
#include "platform/settings_folder.h"
#include "tests/support/ini_contents.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives a marker instead of empty bytes when the file cannot be opened, so a failed comparison
// tells a missing file from an empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// WriteOnly truncates, so the old content is gone, and the file is closed on return: whoever reads
// next sees all the bytes.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class IniFileTest : public ::testing::Test {
protected:
    // Must be declared before path, whose initialiser uses it.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Ostrel.ini"));
};

TEST_F(IniFileTest, MissingFileReadsNothingAndCreatesNothing) {
    EXPECT_FALSE(IniFile::read(path, QStringLiteral("ProxyForm"), QStringLiteral("left")));
    EXPECT_TRUE(IniFile::sections(path).isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

// Names and values go out as plain UTF-8 without escapes. A new key joins the end of its own
// section, not of the file: left is written last, yet lands before [TreeForm].
TEST_F(IniFileTest, WritesJapaneseKeysAsTheyAre) {
    ASSERT_TRUE(IniFile::write(path, QStringLiteral("ProxyForm"), QStringLiteral("インターバルタイム"),
                               QStringLiteral("10")));
    ASSERT_TRUE(IniFile::write(path, QStringLiteral("TreeForm"), QStringLiteral("検索文字"),
                               QStringLiteral("abc;受信;")));
    ASSERT_TRUE(IniFile::write(path, QStringLiteral("ProxyForm"), QStringLiteral("left"),
                               QStringLiteral("300")));
    EXPECT_EQ(readAll(path), QStringLiteral("[ProxyForm]\nインターバルタイム=10\nleft=300\n"
                                            "[TreeForm]\n検索文字=abc;受信;\n")
                                 .toUtf8());
}

// Values come back exactly, blanks and line breaks included.
TEST_F(IniFileTest, ValuesRoundTrip) {
    // Each value overwrites the one before under the same key. The empty one must come back as a
    // present, empty value and not as no value at all.
    const QString values[] = {
        QStringLiteral("2> "),          QStringLiteral(" lead"),
        QStringLiteral("C:\\Mail\\n"), QStringLiteral("line1\r\nline2"),
        QStringLiteral("a=b=c"),        QString(),
        QStringLiteral("[x]"),          QStringLiteral("\"quoted\""),
        QStringLiteral("\""),          QStringLiteral("a\\n\nb"),
    };
    for (const QString& v : values) {
        ASSERT_TRUE(IniFile::write(path, QStringLiteral("S"), QStringLiteral("k"), v));
        EXPECT_EQ(IniFile::read(path, QStringLiteral("S"), QStringLiteral("k")), v) << v.toStdString();
    }
}

// The second write finds the first entry despite the other case, and the spelling first stored is
// the one that stays.
TEST_F(IniFileTest, NamesMatchWithoutCase) {
    ASSERT_TRUE(IniFile::write(path, QStringLiteral("MsgForm"), QStringLiteral("Left"), QStringLiteral("1")));
    ASSERT_TRUE(IniFile::write(path, QStringLiteral("MSGFORM"), QStringLiteral("LEFT"), QStringLiteral("2")));
    EXPECT_EQ(IniFile::read(path, QStringLiteral("msgform"), QStringLiteral("left")), QStringLiteral("2"));
    EXPECT_EQ(readAll(path), QByteArray("[MsgForm]\nLeft=2\n"));
}

// A write puts the whole file into one form: CRLF becomes LF and the blanks around "=" go, while
// comments and empty lines stay. The new key y goes right after root, ahead of the empty line that
// closes the section. The backslash in the unquoted path is no escape, so \new is not read as a
// line break.
TEST_F(IniFileTest, HandEditedFileKeepsItsOtherLines) {
    writeAll(path, "; comment\r\n[Paths]\r\nroot = C:\\Mail\\new\r\n\r\n[Other]\r\nx=1\r\n");
    EXPECT_EQ(IniFile::read(path, QStringLiteral("Paths"), QStringLiteral("root")),
              QStringLiteral("C:\\Mail\\new"));
    ASSERT_TRUE(IniFile::write(path, QStringLiteral("Paths"), QStringLiteral("y"), QStringLiteral("2")));
    EXPECT_EQ(readAll(path),
              QByteArray("; comment\n[Paths]\nroot=C:\\Mail\\new\ny=2\n\n[Other]\nx=1\n"));
}

// Inside quotes a backslash is doubled and CR and LF become \r and \n, so the value stays on one
// line. A trailing blank also calls for quotes, or it would be lost to trimming. In the
// hand-written line the blanks outside the quotes are dropped.
TEST_F(IniFileTest, LineBreaksAreWrittenInQuotes) {
    ASSERT_TRUE(IniFile::write(path, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("C:\\a\r\nb")));
    EXPECT_EQ(readAll(path), QByteArray("[S]\nk=\"C:\\\\a\\r\\nb\"\n"));
    ASSERT_TRUE(IniFile::write(path, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2> ")));
    EXPECT_EQ(readAll(path), QByteArray("[S]\nk=\"2> \"\n"));
    writeAll(path, "[S]\nk= \"hand quoted\" \n");
    EXPECT_EQ(IniFile::read(path, QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("hand quoted"));
}

// An empty name, "=" or a line break in a key, "]" in a section and a key that starts like a
// comment are refused before anything is written, so no file appears.
TEST_F(IniFileTest, RefusesNamesItCannotStore) {
    const QString bad[][2] = {
        {QString(), QStringLiteral("k")},           {QStringLiteral("S"), QString()},
        {QStringLiteral("S"), QStringLiteral("a=b")}, {QStringLiteral("S"), QStringLiteral("a\nb")},
        {QStringLiteral("a]b"), QStringLiteral("k")}, {QStringLiteral("S"), QStringLiteral(";k")},
    };
    for (const auto& names : bad)
        EXPECT_FALSE(IniFile::write(path, names[0], names[1], QStringLiteral("v")))
            << names[0].toStdString() << " / " << names[1].toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(IniFileTest, RemovesKeys) {
    ASSERT_TRUE(IniFile::write(path, QStringLiteral("A"), QStringLiteral("k1"), QStringLiteral("1")));
    ASSERT_TRUE(IniFile::write(path, QStringLiteral("A"), QStringLiteral("k2"), QStringLiteral("2")));
    // The section is named in the other case on purpose: removal matches names as reading and
    // writing do.
    ASSERT_TRUE(IniFile::removeKey(path, QStringLiteral("a"), QStringLiteral("k1")));
    EXPECT_EQ(IniFile::keys(path, QStringLiteral("A")), QStringList{QStringLiteral("k2")});
    EXPECT_TRUE(IniFile::removeKey(path, QStringLiteral("A"), QStringLiteral("gone"))) << "a missing key is no failure";
}


// A hand-made file that the reader accepts reads the same after a write of
// another key has made the writer write all of it back.
struct RewriteCase {
    // Used as the test's name suffix, so letters, digits and underscores only.
    const char* name;
    QByteArray file;
};

class IniRewrite : public ::testing::TestWithParam<RewriteCase> {};

// Expects the old contents in their old order, followed by the new section. The added section is
// one that no case contains, so nothing of the original is overwritten.
TEST_P(IniRewrite, ReadsTheSameAfterAnotherKeyIsWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Ostrel.ini"));
    writeAll(path, GetParam().file);
    const QStringList before = IniContents(path);
    ASSERT_TRUE(IniFile::write(path, QStringLiteral("Zz"), QStringLiteral("added"), QStringLiteral("1")));
    const QStringList expected = before + QStringList{QStringLiteral("[Zz]"), QStringLiteral("added=1")};
    EXPECT_EQ(IniContents(path), expected)
        << readAll(path).toStdString();
}

// In the first case the quotes have to survive: without them the line would be [k=v], which has
// the shape of a section header, and later=1 would move to another section. The bracket case uses
// a section line with an inner "]", which write() refuses in a name it is given but has to carry
// along here.
INSTANTIATE_TEST_SUITE_P(
    Table, IniRewrite,
    ::testing::Values(RewriteCase{"key_like_a_section_start", "[S]\n[k=\"v]\"\nlater=1\n"},
                      RewriteCase{"blank_key_name", "[S]\n =v\nlater=1\n"},
                      RewriteCase{"section_name_with_bracket", "[a]b]\nk=v\n"},
                      RewriteCase{"quoted_values", "[S]\na=\" x \"\nb=\"\"\"\nc=\"\\q\"\nd=\"\\\"\n"},
                      RewriteCase{"value_with_inner_cr", "[S]\nk=a\rb\r\n"},
                      RewriteCase{"equals_in_value", "[S]\nk==x\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A read after any change on disk sees it, however the change was made and
// however little it altered the file's size and times.
TEST_F(IniFileTest, AChangeOnDiskIsSeenByTheNextRead) {
    const QString section = QStringLiteral("S");
    const QString key = QStringLiteral("k");
    struct Case {
        const char* what;
        std::function<void(const QString&)> change;
        std::optional<QString> seen;
    };
    // Runs the change and then puts the old access and modification times back. Setting them still
    // moves the inode's change time, which a caller cannot set, so that remains as a trace of a
    // rewrite in place.
    const auto sameTimes = [](const QString& path, const std::function<void()>& change) {
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
        change();
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    };
    const Case cases[] = {
        {"rewritten in place, same size, same modification time",
         [&](const QString& p) { sameTimes(p, [&] { writeAll(p, "[S]\nk=2\n"); }); }, QStringLiteral("2")},
        {"replaced by another file of the same size and times",
         [&](const QString& p) {
             sameTimes(p, [&] {
                 // The new content is written beside the file and renamed over it, so the path
                 // leads to a different inode of the same size.
                 writeAll(p + QStringLiteral(".new"), "[S]\nk=3\n");
                 ASSERT_EQ(::rename(QFile::encodeName(p + QStringLiteral(".new")).constData(),
                                    QFile::encodeName(p).constData()), 0);
             });
         },
         QStringLiteral("3")},
        {"removed", [](const QString& p) { QFile::remove(p); }, std::nullopt},
    };
    for (const Case& c : cases) {
        writeAll(path, "[S]\nk=1\n");
        // Past the file system clock's tick, the parsed file is kept.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // The first read may parse the file and the second may be answered from what was kept, so
        // the change that follows meets a filled cache.
        ASSERT_EQ(IniFile::read(path, section, key), QStringLiteral("1")) << c.what;
        ASSERT_EQ(IniFile::read(path, section, key), QStringLiteral("1")) << c.what;
        c.change(path);
        EXPECT_EQ(IniFile::read(path, section, key), c.seen) << c.what;
    }
    // Writes in quick succession, of one size, within one tick of the clock.
    for (int i = 10; i < 40; ++i) {
        ASSERT_TRUE(IniFile::write(path, section, key, QString::number(i)));
        EXPECT_EQ(IniFile::read(path, section, key), QString::number(i));
    }
}

// Two writers of different keys of one file both keep their change.
TEST_F(IniFileTest, ConcurrentWritersLoseNothing) {
    // Each write has to read the file, change it and store it as one step. If two threads could
    // interleave, the later one would store a copy without the other's key; with a0 to a39 and b0
    // to b39, fewer than 80 keys would be left.
    auto writer = [this](const QString& prefix) {
        for (int i = 0; i < 40; ++i)
            EXPECT_TRUE(IniFile::write(path, QStringLiteral("S"), prefix + QString::number(i), QStringLiteral("v")));
    };
    std::thread a(writer, QStringLiteral("a"));
    std::thread b(writer, QStringLiteral("b"));
    a.join();
    b.join();
    EXPECT_EQ(IniFile::keys(path, QStringLiteral("S")).size(), 80);
}

// KIVO_SETTINGS_DIR is taken as it stands, while the other two get the kivomail folder appended;
// an empty variable falls through to the next. The result ends in one slash whether or not the
// variable had one. The environment belongs to the whole process, so the loop uses EXPECT, which
// lets a failing case still reach the restoring lines.
TEST(SettingsFolder, FollowsTheEnvironment) {
    const QByteArray saved[] = {qgetenv("KIVO_SETTINGS_DIR"), qgetenv("XDG_CONFIG_HOME"), qgetenv("HOME")};
    struct Case {
        const char* kivo;
        const char* xdg;
        const char* home;
        QString expected;
    } cases[] = {
        {"/k/set", "/x", "/h", QStringLiteral("/k/set/")},
        {"", "/x/cfg/", "/h", QStringLiteral("/x/cfg/kivomail/")},
        {"", "", "/h", QStringLiteral("/h/.config/kivomail/")},
    };
    for (const Case& c : cases) {
        qputenv("KIVO_SETTINGS_DIR", c.kivo);
        qputenv("XDG_CONFIG_HOME", c.xdg);
        qputenv("HOME", c.home);
        EXPECT_EQ(SettingsFolder(), c.expected);
    }
    qputenv("KIVO_SETTINGS_DIR", saved[0]);
    qputenv("XDG_CONFIG_HOME", saved[1]);
    qputenv("HOME", saved[2]);
}

}  // namespace
