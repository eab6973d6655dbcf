/*
 * Checks reading registry values as text, and the checks of the environment built on such values.
 * Values are written through RegistryStore, which keeps each root in an ini file of its own, and
 * read back through DTalkerModule. The fixture deletes these files before and after each test, so
 * no value passes from one test to the next. The speech check looks for a program in the companion
 * folder instead, so its test needs no fixture and sets that folder itself.
 */
#include "foundation/settings/dtalker_module.h"
#include "foundation/files/program_folder.h"
#include "foundation/settings/registry_names.h"
#include "platform/registry_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace RegistryStore;

const QString kKey = QStringLiteral("Software\\Kivo\\Test");

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    // Removing a root's file drops all its keys at once; a file that does not exist is no error
    // here.
    static void clear() {
        for (quint32 root : {kCurrentUser, kLocalMachine, kClassesRoot}) QFile::remove(RootFilePath(root));
    }
};

TEST_F(RegistryTest, RootsLiveInTheirOwnFiles) {
    const QString folder = qEnvironmentVariable("KIVO_SETTINGS_DIR") + QLatin1Char('/');
    EXPECT_EQ(RootFilePath(kCurrentUser), folder + QStringLiteral("registry-HKCU.ini"));
    EXPECT_EQ(RootFilePath(kLocalMachine), folder + QStringLiteral("registry-HKLM.ini"));
    EXPECT_EQ(RootFilePath(kClassesRoot), folder + QStringLiteral("registry-HKCR.ini"));
    // A root without a file of its own gives an empty path.
    EXPECT_EQ(RootFilePath(0x80000003u), QString());
}

// What a stored value reads as.
TEST_F(RegistryTest, ValuesReadAsText) {
    // The result is the value's type number when it could be read, and -1 when it could not.
    // Numbers read as &H and eight hex digits, so 256 gives &H00000100. Length counts in bytes of
    // the code page: 128 double-byte characters make 256 bytes, one more than the 255 that fit.
    struct Case {
        const char* name;
        Value value;
        int result;
        QString text;
    } cases[] = {
        {"number 256", NumberValue(256), 4, QStringLiteral("&H00000100")},
        {"number 1", NumberValue(1), 4, QStringLiteral("&H00000001")},
        {"large number", NumberValue(0xDEADBEEF), 4, QStringLiteral("&HDEADBEEF")},
        {"text", TextValue(QStringLiteral("C:\\Program Files\\受信")), 1, QStringLiteral("C:\\Program Files\\受信")},
        {"text with env", TextValue(QStringLiteral("%HOME%"), kExpandText), 2, QStringLiteral("%HOME%")},
        {"text outside the code page", TextValue(QStringLiteral("a\U0001F600")), 1, QStringLiteral("a?")},
        {"text up to its NUL", Value{1, QByteArray("ab\0cd\0", 6)}, 1, QStringLiteral("ab")},
        {"binary", BinaryValue(QByteArray("\x01\x02", 2)), 3, RegistryNames::kUnknownType},
        {"other type", Value{7, QByteArray("a\0\0", 3)}, 7, RegistryNames::kUnknownType},
        {"text of 255 bytes fits", TextValue(QString(255, QLatin1Char('x'))), 1, QString(255, QLatin1Char('x'))},
        {"text of 256 bytes is too long", TextValue(QString(256, QLatin1Char('x'))), -1, QString()},
        {"double-byte text over 256 bytes", TextValue(QString(128, QChar(u'あ'))), -1, QString()},
        {"binary of 257 bytes", BinaryValue(QByteArray(257, 'b')), -1, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteValue(kCurrentUser, kKey, QStringLiteral("v"), c.value));
        // Filled beforehand, so that a value too long to read is seen to empty the text and not
        // merely to leave it alone.
        QString text = QStringLiteral("old");
        EXPECT_EQ(DTalkerModule::RegValueGet(kCurrentUser, kKey, QStringLiteral("v"), text), c.result);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(RegistryTest, MissingKeyLeavesTheTextMissingValueEmptiesIt) {
    QString text = QStringLiteral("old");
    EXPECT_EQ(DTalkerModule::RegValueGet(kCurrentUser, kKey, QStringLiteral("v"), text), -1);
    EXPECT_EQ(text, QStringLiteral("old"));
    // Writing another value creates the key, so the next read fails on the value alone. Both reads
    // return -1; just the text tells the two cases apart.
    ASSERT_TRUE(WriteValue(kCurrentUser, kKey, QStringLiteral("other"), TextValue(QStringLiteral("x"))));
    EXPECT_EQ(DTalkerModule::RegValueGet(kCurrentUser, kKey, QStringLiteral("v"), text), -1);
    EXPECT_EQ(text, QString());
    // The parent of a written key exists too, and names match without case.
    EXPECT_TRUE(KeyExists(kCurrentUser, QStringLiteral("SOFTWARE\\kivo")));
    // A key must match by its whole name; the beginning of one is not enough.
    EXPECT_FALSE(KeyExists(kCurrentUser, QStringLiteral("Software\\Kiv")));
}

// Relies on SetUp having removed the registry files; 0 stands for no.
TEST_F(RegistryTest, EnvironmentChecksAreOffOnANewMachine) {
    EXPECT_EQ(DTalkerModule::DTalkerChk(), 0);
    EXPECT_EQ(DTalkerModule::RasApiChk(), 0);
    EXPECT_EQ(DTalkerModule::MailScanChk(), 0);
    EXPECT_EQ(DTalkerModule::MailScanOnChk(), 0);
}

TEST(SpeechCheck, AnswersYesWhereTheReaderIsInstalledAmongTheCompanions) {
    const struct {
        const char* name;
        bool file;
        bool executable;
        int result;
    } cases[] = {
        {"installed", true, true, -1},
        {"a file that cannot run", true, false, 0},
        {"a folder of that name", false, false, 0},
    };
    // The reader counts as installed when it is a file with the right to execute, which gives -1
    // for yes. The folder of the same name shows that existing is not enough.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString reader = folder.filePath(RegistryNames::kSpeechReaderProgram);
        if (c.file) {
            QFile f(reader);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            if (c.executable) f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else {
            ASSERT_TRUE(QDir().mkpath(reader));
        }
        // Set after the fatal assertions, so that a failure in the preparation cannot leave the
        // override behind for later tests.
        SetCompanionFolder(folder.path() + QLatin1Char('/'));
        EXPECT_EQ(DTalkerModule::DTalkerChk(), c.result);
        // Ends the override before the temporary folder is deleted at the end of this round.
        SetCompanionFolder({});
    }
    EXPECT_EQ(DTalkerModule::DTalkerChk(), 0) << "the tests' own folder has no reader";
}

TEST_F(RegistryTest, EnvironmentChecksFollowTheRegistry) {
    using namespace RegistryNames;
    ASSERT_TRUE(WriteValue(kLocalMachine, kKnownDllsKey, kRasApiValue, TextValue(QStringLiteral("rasapi32.dll"))));
    EXPECT_EQ(DTalkerModule::RasApiChk(), -1);

    // Installed depends on the value being there, whatever it holds; on depends on its content.
    // The number 1 and text beginning with 1 count as on, but 256 does not, nor does a binary byte
    // of 1.
    struct Case {
        const char* name;
        Value value;
        int installed, on;
    } scans[] = {
        {"number 1", NumberValue(1), -1, -1},
        {"number 0", NumberValue(0), -1, 0},
        {"number 256", NumberValue(256), -1, 0},
        {"text 1", TextValue(QStringLiteral("1")), -1, -1},
        {"text with more", TextValue(QStringLiteral("1 on")), -1, -1},
        {"text off", TextValue(QStringLiteral("off")), -1, 0},
        {"binary", BinaryValue(QByteArray("\x01", 1)), -1, 0},
    };
    for (const Case& c : scans) {
        SCOPED_TRACE(c.name);
        // Replaces the value of the round before, so the order of the cases does not matter.
        ASSERT_TRUE(WriteValue(kLocalMachine, kMailScanKey, kMailScanValue, c.value));
        EXPECT_EQ(DTalkerModule::MailScanChk(), c.installed);
        EXPECT_EQ(DTalkerModule::MailScanOnChk(), c.on);
    }
    // With the files gone the answer must fall back to 0, which shows that the earlier yes was not
    // remembered.
    clear();
    EXPECT_EQ(DTalkerModule::MailScanChk(), 0);
}

}  // namespace
