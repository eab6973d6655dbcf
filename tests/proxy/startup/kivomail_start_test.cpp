// The first start of the real KivoMail as a new user meets it: a channel
// folder another user made or left open, no account yet, the account row the
// README gives, and SIGTERM or SIGINT while the start-up's message is open.
#include "foundation/ui/msg_box_texts.h"
#include "platform/data_protection.h"
#include "platform/x11_windows.h"
#include "tests/proxy/kivomail_station.h"
#include "tests/support/station_process.h"
#include "tests/support/xvfb_display.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kChannelFolderRefused = 78;  // EX_CONFIG
inline const QString kNoAccount = QStringLiteral("アカウントが登録されていません！");
inline const QString kNoAccountSecond = QStringLiteral("メーラーの設定を参考に設定してください。");
inline const QString kAlreadyRunning = QStringLiteral("既にKivoMailが起動しています。");

QString UserName(uid_t uid) {
    const passwd* entry = ::getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

class KivoMailStartTest : public kivotest::KivoMailStation {
protected:
    // Runs KivoMail to its end without a display; its exit code (-1 when it
    // did not end by itself), what it said on standard error in *said.
    int RunWithoutDisplay(QString* said, int timeoutMs = 30000) {
        kivotest::ScopedEnvironment platform("QT_QPA_PLATFORM"), display("DISPLAY"), wayland("WAYLAND_DISPLAY");
        platform.unset();
        display.unset();
        wayland.unset();
        return kivotest::runStationProgram(QStringLiteral("KivoMail"), {}, timeoutMs, said);
    }
};

// A channel folder made first by another user, or open to others, is refused
// with its name and owner: never taken for a running KivoMail.
TEST_F(KivoMailStartTest, AChannelFolderNotOursOrOpenIsRefusedByNameAndOwner) {
    struct Case {
        const char* name;
        mode_t mode;
        uid_t owner;
    };
    const Case cases[] = {
        {"open to others", 0755, ::getuid()},
        {"made by another user", 0700, 65534},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owner != ::getuid() && ::getuid() != 0) continue;  // only root can give a folder away
        QTemporaryDir runtime;
        kivotest::ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR");
        runtimeDir.set(runtime.path());
        const QString channel = runtime.path() + QStringLiteral("/kivomail");
        const QByteArray native = QFile::encodeName(channel);
        ASSERT_EQ(::mkdir(native.constData(), c.mode), 0);
        ASSERT_EQ(::chmod(native.constData(), c.mode), 0);
        ASSERT_EQ(::chown(native.constData(), c.owner, c.owner), 0);
        QString said;
        EXPECT_EQ(RunWithoutDisplay(&said, 20000), kChannelFolderRefused) << said.toStdString();
        EXPECT_TRUE(said.contains(channel)) << said.toStdString();
        EXPECT_TRUE(said.contains(UserName(c.owner))) << said.toStdString();
        EXPECT_FALSE(said.contains(kAlreadyRunning)) << said.toStdString();
        EXPECT_FALSE(EngineHeld(true, 0));
    }
}

// Without a runtime folder the channel lies in the user's own home: a folder
// another user made under the old name in /tmp stops nothing.
TEST_F(KivoMailStartTest, WithoutARuntimeFolderAFolderMadeInTmpByAnotherUserStopsNothing) {
    if (::getuid() != 0) GTEST_SKIP() << "only root can make a folder for another user";
    const QByteArray taken = QFile::encodeName(QStringLiteral("/tmp/kivomail-%1").arg(::getuid()));
    if (::mkdir(taken.constData(), 0700) != 0) GTEST_SKIP() << "/tmp/kivomail-" << ::getuid() << " is there already";
    ASSERT_EQ(::chown(taken.constData(), 65534, 65534), 0);
    QTemporaryDir home;
    kivotest::ScopedEnvironment homeDir("HOME"), runtimeDir("XDG_RUNTIME_DIR");
    homeDir.set(home.path());
    runtimeDir.unset();
    {
        kivotest::StationProcess main;
        ASSERT_TRUE(main.start(QStringLiteral("KivoMail")));
        EXPECT_TRUE(ServersAnswer());
        ::kill(pid_t(main.processId()), SIGTERM);
        EXPECT_TRUE(main.waitForExit(30000));
        EXPECT_EQ(main.exitCode(), 0);
    }
    ::rmdir(taken.constData());
}

// Headless nobody can press OK: the message goes to standard error, tells how
// to add an account after the words it always had, and the start ends.
TEST_F(KivoMailStartTest, WithoutAnAccountTheStartSaysHowToAddOneAndEndsWithoutADisplay) {
    QFile::remove(folder.file(QStringLiteral("acount.ini")));
    QString said;
    EXPECT_EQ(RunWithoutDisplay(&said), 0) << "it did not end by itself: " << said.toStdString();
    const qsizetype message = said.indexOf(kNoAccount + QLatin1Char('\n') + kNoAccountSecond);
    EXPECT_GE(message, 0) << said.toStdString();
    const qsizetype howTo = said.indexOf(folder.file(QStringLiteral("acount.ini")));
    EXPECT_GT(howTo, message) << said.toStdString();
    for (const QString& key : {ProxySettings::kCheckAccounts, ProxySettings::kStandardAccount})
        EXPECT_TRUE(said.contains(key)) << key.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("README")));
}

// Headless, a standard account that no master account has would wait in a
// settings dialog nobody sees: the start says which key to mend and ends.
TEST_F(KivoMailStartTest, WithoutADisplayAMissingStandardAccountIsNamedAndTheStartEnds) {
    Save(ProxySettings::kStandardAccount, QStringLiteral("9999"));
    QString said;
    EXPECT_EQ(RunWithoutDisplay(&said), 0) << "it did not end by itself: " << said.toStdString();
    EXPECT_TRUE(said.contains(ProxySettings::kStandardAccount + QStringLiteral("」（今は \"9999\"）")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(folder.file(QStringLiteral("acount.ini")))) << said.toStdString();
    EXPECT_FALSE(EngineHeld(true, 0));
}

// A port setting outside 1 to 65535 is refused by its key, never used cut to
// 16 bits; the other server serves on its own port.
TEST_F(KivoMailStartTest, APortSettingOutOfRangeIsRefusedByItsKey) {
    Save(ProxySettings::kSmtpPort, QStringLiteral("99999"));
    kivotest::ScopedEnvironment platform("QT_QPA_PLATFORM"), display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    platform.unset();
    display.unset();
    wayland.unset();
    kivotest::StationProcess main;
    main.keepStandardError();
    ASSERT_TRUE(main.start(QStringLiteral("KivoMail")));
    QString said;
    EXPECT_TRUE(EventWait::until(
        [&] {
            said = main.standardError();
            return kivotest::Greeting(pop3Port).startsWith("+OK");
        },
        30000))
        << said.toStdString();
    EXPECT_TRUE(kivotest::Greeting(99999 & 0xFFFF).isEmpty()) << "the port cut to 16 bits serves";
    const qint64 pid = main.processId();
    ASSERT_GT(pid, 0) << "KivoMail ended by itself: " << main.standardError().toStdString();
    ::kill(pid_t(pid), SIGTERM);
    ASSERT_TRUE(main.waitForExit(30000));
    said = main.standardError();
    EXPECT_TRUE(said.contains(ProxySettings::kSmtpPort + QStringLiteral("」= \"99999\""))) << said.toStdString();
}

// The row the README gives a new user makes a working station, and the
// password written there in clear is protected by its first save.
TEST_F(KivoMailStartTest, TheReadmeAccountRowStartsTheStationAndItsPasswordIsProtected) {
    QFile readme(QStringLiteral(KIVO_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    QString row;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.trimmed().startsWith(QLatin1Char('"')) && line.count(QLatin1Char('"')) == 36) row = line.trimmed();
    ASSERT_FALSE(row.isEmpty()) << "the README shows no row of \"acount.ini\"";
    for (const QString& key : {ProxySettings::kCheckAccounts, ProxySettings::kStandardAccount})
        EXPECT_TRUE(text.contains(key)) << key.toStdString();
    const QString password = row.section(QLatin1Char(','), 4, 4).remove(QLatin1Char('"'));
    ASSERT_FALSE(password.isEmpty());
    folder.put(QStringLiteral("acount.ini"), Cp932::encode(row + QStringLiteral("\r\n")));
    const QByteArray file = QFile::encodeName(folder.file(QStringLiteral("acount.ini")));
    ASSERT_EQ(::chmod(file.constData(), 0644), 0);

    kivotest::StationProcess main;
    ASSERT_TRUE(main.start(QStringLiteral("KivoMail")));
    ASSERT_TRUE(ServersAnswer());
    ::kill(pid_t(main.processId()), SIGTERM);
    ASSERT_TRUE(main.waitForExit(30000));
    const QByteArray saved = folder.get(QStringLiteral("acount.ini"));
    EXPECT_FALSE(saved.contains('"' + password.toUtf8() + '"')) << saved.constData();
    EXPECT_TRUE(saved.contains(DataProtection::kMark)) << saved.constData();
    struct stat st {};
    ASSERT_EQ(::stat(file.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A kept password whose key others may read: the start says which file is
// refused and the command that makes it private; re-entering the password,
// which the refused key cannot keep, is not what it asks.
TEST_F(KivoMailStartTest, AKeyOthersMayReadIsNamedWithTheCommandThatMakesItPrivate) {
    const std::optional<QString> kept = DataProtection::protect(QStringLiteral("pw"));
    ASSERT_TRUE(kept);
    folder.put("acount.ini", kivotest::AccountRowLine({"taro", "smtp.example.jp", "pop.example.jp", "example.jp", *kept,
                                                       "25", "110", "", "0000", "0001", "", "", "0", "0", "", "15", "",
                                                       ""}));
    const QString key = DataProtection::keyFilePath();
    const QByteArray keyName = QFile::encodeName(key);
    ASSERT_EQ(::chmod(keyName.constData(), 0644), 0);
    const auto keyPrivateAgain = qScopeGuard([&] { ::chmod(keyName.constData(), 0600); });

    kivotest::StationProcess main;
    main.keepStandardError();
    ASSERT_TRUE(main.start(QStringLiteral("KivoMail")));
    const QString unopened = QStringLiteral("保存されているパスワードを開けません");
    const bool told = EventWait::until([&] { return main.standardError().contains(unopened); }, 60000);
    ::kill(pid_t(main.processId()), SIGTERM);
    EXPECT_TRUE(main.waitForExit(30000));
    const QString said = main.standardError();
    ASSERT_TRUE(told) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("[") + key + QStringLiteral("]"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("chmod 600 ") + key)) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("入れ直して"))) << said.toStdString();
}

// On a display the message waits for its OK; SIGTERM and SIGINT end the
// program all the same.
TEST_F(KivoMailStartTest, SignalsEndTheProgramWhileTheStartUpMessageIsOpen) {
    if (!kivotest::XvfbDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    QFile::remove(folder.file(QStringLiteral("acount.ini")));
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        kivotest::XvfbDisplay x;
        ASSERT_FALSE(x.name().isEmpty()) << "Xvfb gave no display number";
        kivotest::ScopedEnvironment display("DISPLAY"), platform("QT_QPA_PLATFORM");
        display.set(x.name());
        platform.set(QStringLiteral("xcb"));
        kivotest::StationProcess main;
        ASSERT_TRUE(main.start(QStringLiteral("KivoMail")));
        const auto shown = [] {
            for (const X11Windows::TopWindow& w : X11Windows::ListWindows().windows)
                if (w.visible && w.title == MsgBoxTexts::kDefaultTitle) return true;
            return false;
        };
        EventWait::until([&] { return shown() || !main.running(); }, 30000);
        ASSERT_TRUE(main.running()) << "KivoMail ended on the display " << qPrintable(x.name());
        ASSERT_TRUE(shown()) << "the message did not show";
        ::kill(pid_t(main.processId()), signal);
        EXPECT_TRUE(main.waitForExit(15000)) << "the signal was not heard";
    }
}

}  // namespace
