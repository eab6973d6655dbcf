/*
 * Checks that settings are saved as text in one ini file for an application and read back by
 * section and key. The tests share one application name, and the fixture removes its file before
 * and after each of them, so each starts without stored settings. Numbers pass through the same
 * text, which lets the tests write one with the text call and read it with the number call, and
 * the other way round.
 */
#include "foundation/settings/settings_store.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

const QString kApp = QStringLiteral("StoreTest");

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(SettingsStore::SettingsFilePath(kApp)); }
    void TearDown() override { QFile::remove(SettingsStore::SettingsFilePath(kApp)); }
};

TEST_F(SettingsStoreTest, ReadingGivesTheDefaultAndCreatesNothing) {
    EXPECT_EQ(SettingsStore::GetSetting(kApp, QStringLiteral("ProxyForm"), QStringLiteral("x"),
                                        QStringLiteral("def")),
              QStringLiteral("def"));
    // A read must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(SettingsStore::SettingsFilePath(kApp)));
}

TEST_F(SettingsStoreTest, OneFilePerApplicationInTheSettingsFolder) {
    ASSERT_TRUE(SettingsStore::SaveSetting(kApp, QStringLiteral("PexoForm"), QStringLiteral("ペット実行"),
                                           QStringLiteral("1")));
    const QString path = SettingsStore::SettingsFilePath(kApp);
    EXPECT_EQ(path, qEnvironmentVariable("KIVO_SETTINGS_DIR") + QStringLiteral("/StoreTest.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compares the raw bytes: section and key stand in the file as plain UTF-8, without escapes.
    EXPECT_EQ(f.readAll(), QStringLiteral("[PexoForm]\nペット実行=1\n").toUtf8());
    EXPECT_EQ(SettingsStore::GetSetting(kApp, QStringLiteral("PexoForm"), QStringLiteral("ペット実行")),
              QStringLiteral("1"));
}

TEST_F(SettingsStoreTest, LastWriteWins) {
    SettingsStore::SaveSetting(kApp, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("first"));
    SettingsStore::SaveSetting(kApp, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("second"));
    EXPECT_EQ(SettingsStore::GetSetting(kApp, QStringLiteral("S"), QStringLiteral("k")),
              QStringLiteral("second"));
}

// Numbers are decimal text; anything else reads as missing.
TEST_F(SettingsStoreTest, NumbersReadBack) {
    // 99 is the default passed below, so it marks text that is no number. Spaces around a number
    // and a zero fraction are accepted, but 12px gives 99 and not 12.
    struct Case {
        const char* stored;
        qint64 expected;
    } cases[] = {{"1500", 1500}, {"-300", -300}, {" 7 ", 7}, {"2.0", 2},
                 {"abc", 99},    {"", 99},       {"12px", 99}};
    for (const Case& c : cases) {
        SettingsStore::SaveSetting(kApp, QStringLiteral("S"), QStringLiteral("n"), QString::fromUtf8(c.stored));
        EXPECT_EQ(SettingsStore::GetNumberSetting(kApp, QStringLiteral("S"), QStringLiteral("n"), 99), c.expected)
            << c.stored;
    }
    SettingsStore::SaveNumberSetting(kApp, QStringLiteral("S"), QStringLiteral("n"), 4500);
    EXPECT_EQ(SettingsStore::GetSetting(kApp, QStringLiteral("S"), QStringLiteral("n")), QStringLiteral("4500"));
}

TEST_F(SettingsStoreTest, ApplicationNameCannotLeaveTheFolder) {
    // The slash becomes an underscore, so ../x names a file inside the settings folder.
    EXPECT_TRUE(SettingsStore::SettingsFilePath(QStringLiteral("../x")).endsWith(QStringLiteral("/.._x.ini")));
    // Without an application name there is no file to write, and the save reports failure.
    EXPECT_FALSE(SettingsStore::SaveSetting(QString(), QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
}

}  // namespace
