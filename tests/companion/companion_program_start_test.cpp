// The start every companion program makes, through the real programs: what
// a companion says when it cannot join the station, and the language of
// Qt's own dialogs and buttons.
#include "foundation/channel/channel_words.h"
#include "foundation/settings/settings_store.h"
#include "platform/event_wait.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/support/build_paths.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

const QString kMainNotRunning = QStringLiteral("KivoMialが起動していません！");

struct Program {
    const char* name;
    int slot;  // -1: holds none
};

// Started with no main program, a companion that joins the main program's
// channel says so and ends at once.
TEST(CompanionProgramStart, WithoutTheMainProgramACompanionSaysSoAndEnds) {
    const Program programs[] = {{"QOR_MailH", SlotMailH}, {"QOR_POPUP", SlotPopUp}, {"QOR_Speak", SlotSpeak},
                                {"Wandrel", SlotWandrel}, {"QOR_MailS", SlotMailS}};
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        QString said;
        EXPECT_EQ(kivotest::runStationProgram(QString::fromLatin1(p.name), {}, 20000, &said), 0) << "it sits idle";
        EXPECT_TRUE(said.contains(kMainNotRunning)) << said.toStdString();
        EXPECT_EQ(KivoMapActiveChk(p.slot), 0);
    }
}

// A channel folder open to others is never used: the companion names it and
// what is wrong with it instead of blaming the main program, also the ones
// that make the channel themselves.
TEST(CompanionProgramStart, ARefusedChannelFolderIsNamed) {
    QTemporaryDir runtime;
    kivotest::ScopedEnvironment folder{"XDG_RUNTIME_DIR"};
    folder.set(runtime.path());
    const QString channel = runtime.path() + QStringLiteral("/kivomail");
    ASSERT_TRUE(QDir().mkpath(channel));
    ASSERT_EQ(::chmod(QFile::encodeName(channel).constData(), 0755), 0);
    for (const char* name : {"QOR_MailH", "QOR_Face"}) {
        SCOPED_TRACE(name);
        QString said;
        EXPECT_EQ(kivotest::runStationProgram(QString::fromLatin1(name), {}, 20000, &said), 0);
        EXPECT_TRUE(said.contains(QStringLiteral("通信フォルダ「%1」").arg(channel))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("ほかのユーザーにも開いている（モード 0755"))) << said.toStdString();
        EXPECT_FALSE(said.contains(kMainNotRunning)) << said.toStdString();
    }
}

// Whether the process has Qt's Japanese catalogue of its base module loaded
// (a translation is mapped into memory while it is installed).
bool LoadsJapaneseTexts(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/qtbase_ja.qm");
}

TEST(CompanionProgramStart, EveryProgramWithWindowsSpeaksJapaneseInQtsDialogs) {
    if (!QFile::exists(QStringLiteral("/usr/share/qt6/translations/qtbase_ja.qm")))
        GTEST_SKIP() << "Qt's translations are not installed (qt6-translations-l10n)";
    kivotest::ScopedEnvironment language{"LANG"}, all{"LC_ALL"}, messages{"LC_MESSAGES"};
    language.set(QStringLiteral("ja_JP.UTF-8"));
    all.unset();
    messages.unset();
    // The pet switcher stays only where it finds the family's PostPet.
    QTemporaryDir postPet;
    const QString program = postPet.filePath(QStringLiteral("PostPet20.exe"));
    QFile exe(program);
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.write("program");
    exe.close();
    SettingsStore::SaveSetting(QStringLiteral("Mopsel"), QStringLiteral("PexoForm"), QStringLiteral("ペット実行"), program);

    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    const Program programs[] = {{"QOR_MailH", SlotMailH}, {"QOR_MailS", SlotMailS}, {"QOR_POPUP", SlotPopUp},
                                {"QOR_Speak", SlotSpeak}, {"QOR_Face", SlotFace},   {"Mopsel", SlotMopsel},
                                {"Wandrel", SlotWandrel}, {"KivoVersion", -1}};
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        kivotest::StationProcess process;
        process.keepStandardError();
        ASSERT_TRUE(process.start(QString::fromLatin1(p.name)));
        // A companion installs the texts before it announces itself.
        const QString active = QStringLiteral("Active\t%1").arg(p.slot, 4, 10, QLatin1Char('0'));
        if (p.slot >= 0) {
            ASSERT_TRUE(EventWait::until([&] { return main.count(p.slot, active) > 0; }, 20000))
                << process.standardError().toStdString();
        }
        EXPECT_TRUE(EventWait::until([&] { return LoadsJapaneseTexts(process.processId()); }, 20000))
            << process.standardError().toStdString();
        process.kill();
    }
}

}  // namespace
