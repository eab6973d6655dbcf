// A write that fails says why: the cause travels from the failed call to the
// family's message, in their words, and the old file stays as it was. The
// troubles are real: a small disk filled to the last byte, the same disk
// made read-only (root), or a folder and files the user may not write
// (anyone else).
#include "foundation/files/base_file_data.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/files/write_cause.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_texts.h"
#include "foundation/text/base_module_texts.h"
#include "foundation/truth.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

enum class Trouble { FullDisk, ReadOnlyDisk, ReadOnlyFolder };

struct Case {
    const char* name;
    Trouble trouble;
    int error;
    const char16_t* words;
};

QStringList& told() {
    static QStringList lines;
    return lines;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class WriteCauses : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        const Case& c = GetParam();
        if (c.trouble == Trouble::ReadOnlyFolder) {
            if (::getuid() == 0) GTEST_SKIP() << "root writes into any folder";
        } else if (!disk.skip().isEmpty()) {
            GTEST_SKIP() << disk.skip().toStdString();
        }
        folder = disk.path() + QStringLiteral("/data/");
        ASSERT_TRUE(QDir().mkpath(folder));
        // A page's worth, so that an append needs a new page of the disk.
        ASSERT_EQ(BaseModule::MyFileWrite(folder + "old.txt", kOld), kTrue);
        ASSERT_EQ(BaseModule::MyFileWrite(folder + "t.inf", kOld), kTrue);
        ASSERT_EQ(BaseModule::MyFileWrite(folder + "u.inf", kOld), kTrue);
        ASSERT_EQ(BaseModule::MyFileWrite(folder + "App.ini", "[S]\nk=old\n"), kTrue);
        switch (c.trouble) {
        case Trouble::FullDisk: ASSERT_TRUE(disk.fill()); break;
        case Trouble::ReadOnlyDisk: ASSERT_TRUE(disk.readOnly()); break;
        case Trouble::ReadOnlyFolder:
            for (const QString& name : QDir(folder).entryList(QDir::Files))
                ASSERT_EQ(::chmod(QFile::encodeName(folder + name).constData(), 0444), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
            break;
        }
        told().clear();
        InstallFileFailureTeller([](const QString& text) { told() << text; });
    }
    void TearDown() override {
        InstallFileFailureTeller(nullptr);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
    QString withCause(const QString& message) const {
        return message + u'（' + QString::fromUtf16(GetParam().words) + u'）';
    }

    const QByteArray kOld = QByteArray(4096, 'o');
    kivotest::SmallDisk disk;
    QString folder;
};

TEST_P(WriteCauses, AWholeWriteAndAnAppendGiveTheirCauseAndLeaveTheOldFile) {
    int error = 0;
    EXPECT_EQ(BaseModule::MyFileWrite(folder + "old.txt", "new", 0, &error), kFalse);
    EXPECT_EQ(error, GetParam().error);
    error = 0;
    EXPECT_EQ(BaseModule::MyFileAppend(folder + "old.txt", "more", 0, &error), kFalse);
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(contentOf(folder + "old.txt"), kOld);
    EXPECT_EQ(WriteCause::Words(error), QString::fromUtf16(GetParam().words));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 4) << "no temporary file left";
}

// A table save, an append and a settings save are told with their cause, each
// file once; a caller that asks for the append's cause tells it itself.
TEST_P(WriteCauses, ATableSaveAnAppendAndASettingsSaveAreToldWithTheirCause) {
    Table table;
    table.addColumn(QStringLiteral("c0"));
    table.addRow(QStringLiteral("row"));
    EXPECT_FALSE(LVBaseModule::SaveTableFile(table, folder + "t.inf", 1, -1));
    EXPECT_FALSE(LVModule::AppendTableRow(table, 1, folder + "u.inf"));
    EXPECT_FALSE(LVModule::AppendTableRow(table, 1, folder + "u.inf"));
    EXPECT_EQ(contentOf(folder + "t.inf"), kOld);
    EXPECT_EQ(contentOf(folder + "u.inf"), kOld);
    const QStringList tables = {withCause(QString::fromUtf16(TableTexts::kNotSaved) + folder + "t.inf"),
                                withCause(QString::fromUtf16(TableTexts::kNotSaved) + folder + "u.inf")};
    EXPECT_EQ(told(), tables);
    int error = 0;
    EXPECT_FALSE(LVModule::AppendTableRow(table, 1, folder + "old.txt", &error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(told(), tables) << "told by the caller who asked for the cause";

    kivotest::ScopedEnvironment settings("KIVO_SETTINGS_DIR");
    settings.set(folder);
    EXPECT_FALSE(SettingsStore::SaveSetting(QStringLiteral("App"), QStringLiteral("S"), QStringLiteral("k"),
                                            QStringLiteral("new")));
    EXPECT_EQ(SettingsStore::GetSetting(QStringLiteral("App"), QStringLiteral("S"), QStringLiteral("k")), "old");
    // A value the file holds already is no write: the next key's failure is
    // not told a second time (the options are saved a key at a time).
    EXPECT_TRUE(SettingsStore::SaveSetting(QStringLiteral("App"), QStringLiteral("S"), QStringLiteral("k"),
                                           QStringLiteral("old")));
    EXPECT_FALSE(SettingsStore::SaveSetting(QStringLiteral("App"), QStringLiteral("S"), QStringLiteral("k2"),
                                            QStringLiteral("new")));
    EXPECT_EQ(told(), tables + QStringList{withCause(QString::fromUtf16(BaseModule::Texts::kSettingsNotSaved) +
                                                     folder + "App.ini")});
}

INSTANTIATE_TEST_SUITE_P(
    Table, WriteCauses,
    ::testing::Values(Case{"full_disk", Trouble::FullDisk, ENOSPC, u"ディスクがいっぱいです"},
                      Case{"read_only_disk", Trouble::ReadOnlyDisk, EROFS, u"読み取り専用のディスクです"},
                      Case{"read_only_folder", Trouble::ReadOnlyFolder, EACCES, u"書き込みの権限がありません"}),
    [](const auto& info) { return std::string(info.param.name); });

// A cause without words of its own is still named, so that it can be looked up.
TEST(WriteCause, AnErrorWithoutWordsIsNamedByItsNumberAndSymbol) {
    EXPECT_EQ(WriteCause::Words(EXDEV), QStringLiteral("エラー番号 %1 EXDEV").arg(EXDEV));
    EXPECT_EQ(WriteCause::Told(QStringLiteral("保存できません"), 0), QStringLiteral("保存できません"));
}

}  // namespace
