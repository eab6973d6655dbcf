// The version stamp of a file and the local list of the station's files.
#include "tests/support/build_paths.h"
#include "tests/version/version_test_files.h"
#include "version/file_version.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using versiontest::put;
using versiontest::stamp;

TEST(FileVersionTest, StampsReadAsMajorMinorBuildInHex) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* version;  // null: no stamp
    };
    // The first literal is split after \x7f because E is a hex digit and would join the escape.
    // The bare mark gives its length, 18, by hand: it holds a zero byte, where a plain conversion
    // would stop.
    const Case cases[] = {
        {"a build of 12 is C", "\x7f" "ELF..." + stamp("4.1.0.12") + "tail", "4.1.C"},
        {"no leading zeros, words up to FFFF", stamp("10.0.0.65535"), "A.0.FFFF"},
        {"the third number is not shown", stamp("4.1.7.2"), "4.1.2"},
        {"a bare mark, then the stamp", QByteArray("KivoFileVersion=\0x", 18) + stamp("1.2.3.4"), "1.2.4"},
        {"three numbers", stamp("4.1.2"), nullptr},
        {"a number too large", stamp("4.1.0.65536"), nullptr},
        {"a signed number", stamp("4.+1.0.2"), nullptr},
        {"no end", QByteArray("KivoFileVersion=4.1.0.2"), nullptr},
        {"no mark", QByteArray("4.1.0.2"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed read must leave the caller's text alone, so the cases without a stamp expect
        // "before" to come back.
        QString version = QStringLiteral("before");
        EXPECT_EQ(FileVersion::StampVersionGet(version, c.bytes), c.version != nullptr);
        EXPECT_EQ(version, c.version ? QString::fromLatin1(c.version) : QStringLiteral("before"));
    }
}

// Every program of the station carries the one version its captions, menus
// and mails name.
TEST(FileVersionTest, TheBuildStampsEveryProgramWithTheStationsOneVersion) {
    for (const char* program : {"KivoMail", "KivoSock", "QOR_MailS", "QOR_MailH", "QOR_POPUP", "QOR_Speak", "QOR_Face",
                                "Mopsel", "Wandrel", "KivoVersion"}) {
        SCOPED_TRACE(program);
        const QString path = kivotest::StationFolder() + QLatin1String(program);
        QString version;
        ASSERT_TRUE(FileVersion::FileVersionGet(version, path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The raw bytes pin the third number too, which the version text leaves out. The build
        // number after it stays open.
        EXPECT_TRUE(file.readAll().contains("KivoFileVersion=4.1.0."));
    }
}

TEST(FileVersionTest, TheLocalListHasProgramsThenLibrariesThenIniFilesWithAStamp) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    ASSERT_TRUE(put(folder + "QOR_Face", "x" + stamp("1.0.0.3"), true));
    ASSERT_TRUE(put(folder + "KivoMail", stamp("4.1.0.12"), true));
    ASSERT_TRUE(put(folder + "libkivo.so.1", stamp("2.0.0.0"), true));
    ASSERT_TRUE(put(folder + "station.ini", stamp("1.0.0.1")));
    ASSERT_TRUE(put(folder + "plain.ini", "[x]\r\n"));
    ASSERT_TRUE(put(folder + "script", "#!/bin/sh\n", true));
    ASSERT_TRUE(put(folder + "data.txt", stamp("9.9.9.9")));
    ASSERT_TRUE(QDir(folder).mkdir("share"));
    EXPECT_EQ(FileVersion::VersionListAdd(folder),
              QStringList({"KivoMail\t4.1.C", "QOR_Face\t1.0.3", "libkivo.so.1\t2.0.0", "station.ini\t1.0.1"}));
}

}  // namespace
