#include "foundation/settings/settings_store.h"
#include "proxy/core/proxy_settings_names.h"
#include "proxy/default_mailer/default_mailer.h"
#include "proxy/default_mailer/mailer_registry.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <map>

namespace {

namespace S = ProxySettings;

class FakeRegistry : public MailerRegistry {
public:
    std::map<MailerKey, QString> values;
    bool readable = true;
    QStringList writes;
    std::optional<QString> read(MailerKey key) override {
        if (!readable) return std::nullopt;
        return values[key];
    }
    bool write(MailerKey key, const QString& value) override {
        writes << value;
        values[key] = value;
        return true;
    }
    bool remove(MailerKey key) override {
        writes << "-";
        values[key].clear();
        return true;
    }
};

class DefaultMailerTest : public ::testing::Test {
protected:
    void SetUp() override {
        DefaultMailer::RegistrySet(&fake);
        for (const QString& k : {S::kDefaultWinMailer, S::kDefaultWinEml})
            SettingsStore::DeleteSetting(S::kApp, S::kSection, k);
    }
    void TearDown() override { DefaultMailer::RegistrySet(nullptr); }
    QString Saved(const QString& key) { return SettingsStore::GetSetting(S::kApp, S::kSection, key); }
    FakeRegistry fake;
};

TEST_F(DefaultMailerTest, SetWritesOnlyWhatIsNotThereAlready) {
    fake.values[MailerKey::Mailto] = "Kivomail.desktop";
    EXPECT_EQ(DefaultMailer::DefaultMailerSet("kivomail.desktop", 0), "Kivomail.desktop");
    EXPECT_TRUE(fake.writes.isEmpty());
    EXPECT_EQ(DefaultMailer::DefaultMailerSet("", 0), "Kivomail.desktop");  // empty counts as held
    EXPECT_TRUE(fake.writes.isEmpty());
    EXPECT_EQ(DefaultMailer::DefaultEMLSet("kivomail-eml.desktop", 2), "");
    EXPECT_TRUE(fake.writes.isEmpty());
    fake.readable = false;
    EXPECT_EQ(DefaultMailer::DefaultEMLSet("kivomail-eml.desktop", 0), "");
    EXPECT_TRUE(fake.writes.isEmpty());
}

TEST_F(DefaultMailerTest, StartTakesOverAndTheEndGivesBack) {
    fake.values[MailerKey::Mailto] = "thunderbird.desktop";
    fake.values[MailerKey::MailMessage] = "";
    const DefaultMailer::Previous p = DefaultMailer::AtStartup(1, 0, 0);
    EXPECT_EQ(p.mailto, "thunderbird.desktop");
    EXPECT_EQ(Saved(S::kDefaultWinMailer), "thunderbird.desktop");
    EXPECT_EQ(fake.values[MailerKey::Mailto], DefaultMailer::kOwnMailto);
    EXPECT_EQ(fake.values[MailerKey::MailMessage], DefaultMailer::kOwnMailMessage);
    fake.writes.clear();
    DefaultMailer::AtShutdown(1, 0, p);
    EXPECT_EQ(fake.values[MailerKey::Mailto], "thunderbird.desktop");
    // An empty previous is never written: ours is taken away instead.
    EXPECT_EQ(fake.values[MailerKey::MailMessage], "");
    EXPECT_EQ(fake.writes, QStringList({"thunderbird.desktop", "-"}));
}

TEST_F(DefaultMailerTest, WithNoPreviousHandlerOnlyOursIsTakenAway) {
    const DefaultMailer::Previous none;
    fake.values[MailerKey::Mailto] = "other.desktop";  // chosen by the user meanwhile
    fake.values[MailerKey::MailMessage] = DefaultMailer::kOwnMailMessage;
    DefaultMailer::AtSettingsConfirmed(0, 0, none);
    EXPECT_EQ(fake.values[MailerKey::Mailto], "other.desktop");
    EXPECT_EQ(fake.values[MailerKey::MailMessage], "");
    fake.readable = false;
    fake.writes.clear();
    DefaultMailer::AtShutdown(1, 0, none);
    EXPECT_TRUE(fake.writes.isEmpty()) << "what cannot be read is left alone";
}

TEST_F(DefaultMailerTest, AfterAnUncleanEndThePreviousComesFromTheSettings) {
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kDefaultWinMailer, "thunderbird.desktop");
    fake.values[MailerKey::Mailto] = DefaultMailer::kOwnMailto;
    const DefaultMailer::Previous p = DefaultMailer::AtStartup(1, 0, 1);
    EXPECT_EQ(p.mailto, "thunderbird.desktop");
    EXPECT_EQ(Saved(S::kDefaultWinMailer), "thunderbird.desktop");
}

TEST_F(DefaultMailerTest, BothModesOffRegisterNothingAndConfirmingGivesBack) {
    fake.values[MailerKey::Mailto] = "thunderbird.desktop";
    const DefaultMailer::Previous p = DefaultMailer::AtStartup(0, 0, 0);
    EXPECT_TRUE(fake.writes.isEmpty());
    fake.values[MailerKey::Mailto] = DefaultMailer::kOwnMailto;
    DefaultMailer::AtSettingsConfirmed(0, 0, p);
    EXPECT_EQ(fake.values[MailerKey::Mailto], "thunderbird.desktop");
    DefaultMailer::AtShutdown(0, 1, p);  // kept for good: nothing given back
    DefaultMailer::AtSettingsConfirmed(0, 1, p);
    EXPECT_EQ(fake.values[MailerKey::Mailto], DefaultMailer::kOwnMailto);
}

TEST(XdgMailerRegistryTest, RegistersAndGivesBackThroughXdgMime) {
    if (QStandardPaths::findExecutable("xdg-mime").isEmpty()) GTEST_SKIP() << "xdg-mime (xdg-utils) is missing";
    QTemporaryDir config, data;
    kivotest::ScopedEnvironment c("XDG_CONFIG_HOME"), d("XDG_DATA_HOME");
    c.set(config.path());
    d.set(data.path());
    XdgMailerRegistry xdg;
    DefaultMailer::RegistrySet(&xdg);
    ASSERT_TRUE(xdg.write(MailerKey::Mailto, DefaultMailer::kOwnMailto));
    EXPECT_EQ(xdg.read(MailerKey::Mailto).value_or("?"), DefaultMailer::kOwnMailto);
    QFile entry(data.path() + "/applications/kivomail.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains("MimeType=x-scheme-handler/mailto;"));
    EXPECT_TRUE(text.contains("KivoMail %u"));
    ASSERT_TRUE(xdg.write(MailerKey::MailMessage, DefaultMailer::kOwnMailMessage));
    QFile eml(data.path() + "/applications/kivomail-eml.desktop");
    ASSERT_TRUE(eml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(eml.readAll()).contains("KivoMail /eml:%f"));
    // Giving the handler back to another installed program.
    QFile other(data.path() + "/applications/other-mailer.desktop");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %u\n"
                "MimeType=x-scheme-handler/mailto;\n");
    other.close();
    ASSERT_TRUE(xdg.write(MailerKey::Mailto, "other-mailer.desktop"));
    EXPECT_EQ(xdg.read(MailerKey::Mailto).value_or("?"), "other-mailer.desktop");
    // Taking ours away: the message type is left with no handler, the other
    // program keeps mailto.
    ASSERT_TRUE(xdg.remove(MailerKey::MailMessage));
    EXPECT_EQ(xdg.read(MailerKey::MailMessage).value_or("?"), "");
    EXPECT_FALSE(eml.exists());
    ASSERT_TRUE(xdg.remove(MailerKey::Mailto));
    EXPECT_EQ(xdg.read(MailerKey::Mailto).value_or("?"), "other-mailer.desktop");
    DefaultMailer::RegistrySet(nullptr);
}

TEST(XdgMailerRegistryTest, ExecKeepsAFolderWithBlanksAndQuotesOneArgument) {
    EXPECT_EQ(XdgMailerRegistry::DesktopEntryText(MailerKey::Mailto, "/opt/my \"st\" 100%/KivoMail")
                  .section('\n', 3, 3),
              "Exec=\"/opt/my \\\"st\\\" 100%%/KivoMail\" %u");
}

// The entry as the station writes it, opened by the desktop's real xdg-open:
// in its generic mode (no desktop named, as on a plain window manager) and
// in a desktop's own mode (GNOME's, through gio), the registered program is
// started with the link, wherever the station was unpacked: a folder whose
// name holds a blank too.
TEST(XdgMailerRegistryTest, XdgOpenStartsTheRegisteredProgramInBothModes) {
    const QString xdgOpen = QStandardPaths::findExecutable("xdg-open");
    const QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
    if (xdgOpen.isEmpty() || xdgMime.isEmpty()) GTEST_SKIP() << "xdg-utils is missing";
    const QString link = QStringLiteral("mailto:taro@example.jp?subject=%E4%BC%9A%E8%AD%B0&body=hi");
    struct Mode {
        const char* desktop;  // nullptr: XDG_CURRENT_DESKTOP unset
        const char* tool;     // what that mode needs
    };
    for (const char* stationFolder : {"station", "Kivo Mail 4", "Tom's \"mail\""}) {
        for (const Mode& mode : {Mode{nullptr, "xdg-open"}, Mode{"GNOME", "gio"}}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(stationFolder, mode.desktop ? mode.desktop : "generic").toStdString());
            if (QStandardPaths::findExecutable(QString::fromLatin1(mode.tool)).isEmpty()) continue;
            QTemporaryDir config, bin;
            kivotest::TempDataHome data;
            ASSERT_TRUE(QDir().mkpath(data.dataFolder()));
            // A stand-in for KivoMail that notes what it was started with.
            const QString folder = bin.path() + "/" + stationFolder;
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString program = folder + "/KivoMail";
            const QString noted = bin.path() + "/args";
            QFile script(program);
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > " + noted.toUtf8() + ".part && mv " + noted.toUtf8() +
                         ".part " + noted.toUtf8() + "\n");
            script.close();
            script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
            ASSERT_TRUE(XdgMailerRegistry::OwnEntryWrite(MailerKey::Mailto, program));

            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_CONFIG_HOME", config.path());
            // xdg-open looks for a handler only where a display is named; it is
            // not opened.
            env.insert("DISPLAY", ":97");
            for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                     "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "XDG_SESSION_DESKTOP",
                                     "BROWSER"})
                env.remove(name);
            if (mode.desktop) env.insert("XDG_CURRENT_DESKTOP", mode.desktop);
            QProcess mime;
            mime.setProcessEnvironment(env);
            mime.start(xdgMime, {"default", "kivomail.desktop", "x-scheme-handler/mailto"});
            ASSERT_TRUE(mime.waitForFinished(20000));
            ASSERT_EQ(mime.exitCode(), 0);

            QProcess open;
            open.setProcessEnvironment(env);
            open.setProcessChannelMode(QProcess::MergedChannels);
            open.start(xdgOpen, {link});
            ASSERT_TRUE(open.waitForFinished(30000));
            const QString said = QString::fromUtf8(open.readAll());
            EXPECT_EQ(open.exitCode(), 0) << said.toStdString();
            EXPECT_FALSE(said.contains("Permission denied")) << said.toStdString();
            QFile args(noted);
            for (int i = 0; i < 100 && !args.exists(); ++i) QThread::msleep(100);
            ASSERT_TRUE(args.open(QIODevice::ReadOnly)) << "the program was not started: " << said.toStdString();
            EXPECT_EQ(QString::fromUtf8(args.readAll()), link + "\n");
        }
    }
}

}  // namespace
