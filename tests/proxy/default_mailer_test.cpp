/*
 * Checks how the program becomes the desktop's handler for mailto links and mail files, and how it
 * hands both back. The first half runs the decisions at start, at confirmed settings and at the
 * end against a registry kept in memory; the second half runs the real xdg tools in temporary
 * folders. What AtStartup returns is the previous handler, which the later calls need to give it
 * back, and a copy in the settings outlives an unclean end. The registry in use is a shared
 * pointer, so a test that sets one resets it to null at its end.
 */
#include "foundation/files/file_notice_hook.h"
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

#include <cerrno>
#include <functional>
#include <map>
#include <utility>

namespace {

namespace S = ProxySettings;

// Plays the desktop's list of handlers in memory. A test sets what the desktop holds, runs a step
// and then looks at both the new state and the changes that were tried.
class FakeRegistry : public MailerRegistry {
public:
    // A type that was never set reads as an empty string, which means no handler. That is
    // different from nullopt, which means the registry could not be read.
    std::map<MailerKey, QString> values;
    bool readable = true;
    // The value for a write and "-" for a removal, in order. It is noted before the failure is
    // looked at, so refused attempts are listed too.
    QStringList writes;
    int failure = 0;  // the errno every change fails with; 0: none fails
    // Handed back with each change; a failure message names this file.
    QString path = "/home/family/.config/mimeapps.list";
    std::optional<QString> read(MailerKey key) override {
        if (!readable) return std::nullopt;
        return values[key];
    }
    MailerChange write(MailerKey key, const QString& value) override {
        writes << value;
        // A refused change leaves values as it was, as a real desktop would keep its old handler.
        if (failure != 0) return {WriteResult::Failed(failure), path};
        values[key] = value;
        return {{}, path};
    }
    MailerChange remove(MailerKey key) override {
        writes << "-";
        if (failure != 0) return {WriteResult::Failed(failure), path};
        values[key].clear();
        return {{}, path};
    }
};

class DefaultMailerTest : public ::testing::Test {
protected:
    void SetUp() override {
        DefaultMailer::RegistrySet(&fake);
        // A previous handler saved by an earlier test would otherwise pass for one left by an
        // unclean end.
        for (const QString& k : {S::kDefaultWinMailer, S::kDefaultWinEml})
            SettingsStore::DeleteSetting(S::kApp, S::kSection, k);
    }
    // fake is destroyed with the fixture, so the shared pointer must not keep it.
    void TearDown() override { DefaultMailer::RegistrySet(nullptr); }
    QString Saved(const QString& key) { return SettingsStore::GetSetting(S::kApp, S::kSection, key); }
    FakeRegistry fake;
};

TEST_F(DefaultMailerTest, SetWritesOnlyWhatIsNotThereAlready) {
    // Differs from the name asked for below in its first letter's case: the comparison ignores
    // case, and the result is the text that was held.
    fake.values[MailerKey::Mailto] = "Kivomail.desktop";
    EXPECT_EQ(DefaultMailer::DefaultMailerSet("kivomail.desktop", 0), "Kivomail.desktop");
    EXPECT_TRUE(fake.writes.isEmpty());
    EXPECT_EQ(DefaultMailer::DefaultMailerSet("", 0), "Kivomail.desktop");  // empty counts as held
    EXPECT_TRUE(fake.writes.isEmpty());
    // With 2 as the second argument nothing is written, although the type has no handler and so
    // differs from the one asked for.
    EXPECT_EQ(DefaultMailer::DefaultEMLSet("kivomail-eml.desktop", 2), "");
    EXPECT_TRUE(fake.writes.isEmpty());
    // Unreadable is not the same as empty: when the present handler is unknown, nothing is written
    // over it.
    fake.readable = false;
    EXPECT_EQ(DefaultMailer::DefaultEMLSet("kivomail-eml.desktop", 0), "");
    EXPECT_TRUE(fake.writes.isEmpty());
}

TEST_F(DefaultMailerTest, StartTakesOverAndTheEndGivesBack) {
    fake.values[MailerKey::Mailto] = "thunderbird.desktop";
    fake.values[MailerKey::MailMessage] = "";
    // The 1 turns on the mode that registers for the length of a run; the handler found is
    // returned and also saved in the settings before the run goes on.
    const DefaultMailer::Previous p = DefaultMailer::AtStartup(1, 0, 0);
    EXPECT_EQ(p.mailto, "thunderbird.desktop");
    EXPECT_EQ(Saved(S::kDefaultWinMailer), "thunderbird.desktop");
    EXPECT_EQ(fake.values[MailerKey::Mailto], DefaultMailer::kOwnMailto);
    EXPECT_EQ(fake.values[MailerKey::MailMessage], DefaultMailer::kOwnMailMessage);
    // From here on the list shows just the changes of giving back, mailto first and then the
    // message type.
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
    // The two types are judged apart: mailto holds another program's entry and stays, while the
    // message type still holds ours and is cleared.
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
    // The state an unclean end leaves behind: the desktop still names us, and just the settings
    // know who was there before.
    fake.values[MailerKey::Mailto] = DefaultMailer::kOwnMailto;
    // The last argument, 1, tells of the unclean end. Without it the handler found now, our own,
    // would count as the previous one, and the real one could not be given back.
    const DefaultMailer::Previous p = DefaultMailer::AtStartup(1, 0, 1);
    EXPECT_EQ(p.mailto, "thunderbird.desktop");
    // The saved name must also survive this start, or a second unclean end would lose it.
    EXPECT_EQ(Saved(S::kDefaultWinMailer), "thunderbird.desktop");
}

TEST_F(DefaultMailerTest, BothModesOffRegisterNothingAndConfirmingGivesBack) {
    fake.values[MailerKey::Mailto] = "thunderbird.desktop";
    // Nothing is registered, but the handler is still noted: p must hold it for the confirmation
    // below to give it back.
    const DefaultMailer::Previous p = DefaultMailer::AtStartup(0, 0, 0);
    EXPECT_TRUE(fake.writes.isEmpty());
    // Puts ours in place by hand, as if it had been registered during the run.
    fake.values[MailerKey::Mailto] = DefaultMailer::kOwnMailto;
    DefaultMailer::AtSettingsConfirmed(0, 0, p);
    EXPECT_EQ(fake.values[MailerKey::Mailto], "thunderbird.desktop");
    DefaultMailer::AtShutdown(0, 1, p);  // kept for good: nothing given back
    // The registry holds "thunderbird.desktop" again at this point, so it is this call, with 1 for
    // the lasting mode, that brings ours back.
    DefaultMailer::AtSettingsConfirmed(0, 1, p);
    EXPECT_EQ(fake.values[MailerKey::Mailto], DefaultMailer::kOwnMailto);
}

// A change the desktop refused leaves the family's choice not taken: told
// with its cause at the start and when the settings are confirmed, only
// logged at the end, when nobody is left to act on it.
TEST_F(DefaultMailerTest, AChangeThatFailsIsToldWithItsCause) {
    // Static, so that the lambdas below can reach the lists without capturing anything.
    static QStringList told, logged;
    InstallFileFailureTeller([](const QString& text) { told << text; });
    InstallFileFailureLogger([](const QString& text) { logged << text; });
    // The first text says that registering as the default mail program failed, the second that
    // putting the old one back failed. The file's path and the cause in brackets follow them.
    const QString notRegistered = "既定のメールソフトとして登録できませんでした：";
    const QString notGivenBack = "既定のメールソフトを元に戻せませんでした：";
    const DefaultMailer::Previous none;
    const struct {
        const char* name;
        std::function<void()> run;
        QString message;  // the message told, "" when only logged
        QString loggedMessage;
    } cases[] = {
        {"the start takes over", [] { (void)DefaultMailer::AtStartup(1, 0, 0); }, notRegistered, {}},
        {"confirmed settings take over", [&] { DefaultMailer::AtSettingsConfirmed(0, 1, none); }, notRegistered, {}},
        {"confirmed settings give back",
         [&] {
             // The values are emptied before each case, so ours has to be put in first; with
             // nothing of ours there, no removal would be tried and none could fail. Setting the
             // map directly goes round the failure.
             fake.values[MailerKey::Mailto] = DefaultMailer::kOwnMailto;
             DefaultMailer::AtSettingsConfirmed(0, 0, none);
         },
         notGivenBack, {}},
        {"the end gives back",
         [&] {
             fake.values[MailerKey::Mailto] = DefaultMailer::kOwnMailto;
             DefaultMailer::AtShutdown(1, 0, none);
         },
         {}, notGivenBack},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.values.clear();
        fake.failure = EACCES;
        fake.path = QStringLiteral("/home/family%1/.config/mimeapps.list").arg(++n);  // each told afresh
        told.clear();
        logged.clear();
        c.run();
        const QString text = c.message + fake.path + "（書き込みの権限がありません）";
        if (!c.message.isEmpty()) {
            // The whole list is compared: taking over fails for mailto and for the message type
            // with the same file, and yet one message is expected.
            EXPECT_EQ(told, QStringList{text}) << "told once, for both types";
        } else {
            EXPECT_TRUE(told.isEmpty());
            EXPECT_TRUE(logged.contains(c.loggedMessage + fake.path + "（書き込みの権限がありません）"))
                << logged.join('\n').toStdString();
        }
    }
    // The hooks are shared by the process, so they are taken out again, or failures in later tests
    // would go on filling these lists.
    InstallFileFailureTeller(nullptr);
    InstallFileFailureLogger(nullptr);
}

TEST(XdgMailerRegistryTest, RegistersAndGivesBackThroughXdgMime) {
    if (QStandardPaths::findExecutable("xdg-mime").isEmpty()) GTEST_SKIP() << "xdg-mime (xdg-utils) is missing";
    QTemporaryDir config, data;
    // The xdg tools take their folders from these two variables, so the changes stay in temporary
    // folders and the user's own defaults are not touched.
    kivotest::ScopedEnvironment c("XDG_CONFIG_HOME"), d("XDG_DATA_HOME");
    c.set(config.path());
    d.set(data.path());
    XdgMailerRegistry xdg;
    DefaultMailer::RegistrySet(&xdg);
    ASSERT_TRUE(xdg.write(MailerKey::Mailto, DefaultMailer::kOwnMailto).result);
    // "?" is neither a handler nor empty, so a failed read cannot pass for either.
    EXPECT_EQ(xdg.read(MailerKey::Mailto).value_or("?"), DefaultMailer::kOwnMailto);
    // Registering does two things: it writes our desktop entry into the data folder and names that
    // entry as the default. The entry is checked here.
    QFile entry(data.path() + "/applications/kivomail.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains("MimeType=x-scheme-handler/mailto;"));
    // %u is replaced by the link when the entry is started; the mail file entry below uses %f,
    // which is replaced by a file path.
    EXPECT_TRUE(text.contains("KivoMail %u"));
    ASSERT_TRUE(xdg.write(MailerKey::MailMessage, DefaultMailer::kOwnMailMessage).result);
    QFile eml(data.path() + "/applications/kivomail-eml.desktop");
    ASSERT_TRUE(eml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(eml.readAll()).contains("KivoMail /eml:%f"));
    // Giving the handler back to another installed program.
    QFile other(data.path() + "/applications/other-mailer.desktop");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %u\n"
                "MimeType=x-scheme-handler/mailto;\n");
    // xdg-mime is a separate process and sees just what has reached the disk, so the entry is
    // closed before it is named.
    other.close();
    ASSERT_TRUE(xdg.write(MailerKey::Mailto, "other-mailer.desktop").result);
    EXPECT_EQ(xdg.read(MailerKey::Mailto).value_or("?"), "other-mailer.desktop");
    // Taking ours away: the message type is left with no handler, the other
    // program keeps mailto.
    ASSERT_TRUE(xdg.remove(MailerKey::MailMessage).result);
    EXPECT_EQ(xdg.read(MailerKey::MailMessage).value_or("?"), "");
    // Removing takes away our entry file as well as the registration.
    EXPECT_FALSE(eml.exists());
    // Mailto belongs to the other program now, so the removal succeeds without changing who
    // handles it.
    ASSERT_TRUE(xdg.remove(MailerKey::Mailto).result);
    EXPECT_EQ(xdg.read(MailerKey::Mailto).value_or("?"), "other-mailer.desktop");
    DefaultMailer::RegistrySet(nullptr);
}

// Where the desktop's files cannot be written the change says which file
// and why (xdg-mime itself ends well then).
TEST(XdgMailerRegistryTest, AFileThatCannotBeWrittenIsNamedWithItsCause) {
    if (QStandardPaths::findExecutable("xdg-mime").isEmpty()) GTEST_SKIP() << "xdg-mime (xdg-utils) is missing";
    // Each case blocks one of the two places a registration writes to and expects the answer to
    // name the file there.
    const struct {
        const char* name;
        // A plain file in a folder's place gives ENOTDIR for any user, while missing permissions
        // would not stop a test run as root.
        bool dataBlocked, configBlocked;  // a file where the folder should be
        const char* path;                 // the file named, under the blocked folder
    } cases[] = {
        {"our desktop entry", true, false, "data/applications/kivomail.desktop"},
        {"the list of defaults", false, true, "config/mimeapps.list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        kivotest::ScopedEnvironment config("XDG_CONFIG_HOME"), data("XDG_DATA_HOME");
        config.set(root.path() + "/config");
        data.set(root.path() + "/data");
        // Each of the two names becomes either an empty file, when blocked, or a proper folder.
        // With "data" blocked, data/applications cannot be made, so our desktop entry is the file
        // that fails.
        for (const auto& [blocked, name] : {std::pair{c.dataBlocked, "data"}, std::pair{c.configBlocked, "config"}}) {
            if (blocked) {
                QFile file(root.path() + "/" + name);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            } else {
                ASSERT_TRUE(QDir(root.path()).mkpath(name));
            }
        }
        XdgMailerRegistry xdg;
        const MailerChange change = xdg.write(MailerKey::Mailto, DefaultMailer::kOwnMailto);
        EXPECT_EQ(change.result.error(), ENOTDIR);
        EXPECT_EQ(change.path, root.path() + "/" + c.path);
    }
}

TEST(XdgMailerRegistryTest, ExecKeepsAFolderWithBlanksAndQuotesOneArgument) {
    // Sections count from 0, so 3 is the entry's fourth line, Exec. The program path is put in
    // quotes, its inner quotes get a backslash and its % is doubled, because a single % starts a
    // code in an entry. The %u stays outside the quotes and single, so it is still replaced by the
    // link.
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
    // Holds %, & and ?, which a shell or the entry's own codes could change on the way; the
    // program must get them as they are.
    const QString link = QStringLiteral("mailto:taro@example.jp?subject=%E4%BC%9A%E8%AD%B0&body=hi");
    struct Mode {
        const char* desktop;  // nullptr: XDG_CURRENT_DESKTOP unset
        const char* tool;     // what that mode needs
    };
    for (const char* stationFolder : {"station", "Kivo Mail 4", "Tom's \"mail\""}) {
        for (const Mode& mode : {Mode{nullptr, "xdg-open"}, Mode{"GNOME", "gio"}}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(stationFolder, mode.desktop ? mode.desktop : "generic").toStdString());
            // Leaves out just this mode where its tool is not installed; the other one is still
            // tried.
            if (QStandardPaths::findExecutable(QString::fromLatin1(mode.tool)).isEmpty()) continue;
            QTemporaryDir config, bin;
            kivotest::TempDataHome data;
            ASSERT_TRUE(QDir().mkpath(data.dataFolder()));
            // A stand-in for KivoMail that notes what it was started with.
            const QString folder = bin.path() + "/" + stationFolder;
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString program = folder + "/KivoMail";
            // Lies beside the station folder, not in it, so the blanks and quotes of that name
            // stay out of the script's own text.
            const QString noted = bin.path() + "/args";
            QFile script(program);
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            // Writes one argument a line to a ".part" file and then renames it, so the file waited
            // for below appears all at once and is not read half written.
            script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > " + noted.toUtf8() + ".part && mv " + noted.toUtf8() +
                         ".part " + noted.toUtf8() + "\n");
            // A program still open for writing cannot be started, and its text may not all be on
            // the disk yet.
            script.close();
            script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
            ASSERT_TRUE(XdgMailerRegistry::OwnEntryWrite(MailerKey::Mailto, program));

            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Goes into the copy handed to the child processes; the test's own environment keeps
            // its value.
            env.insert("XDG_CONFIG_HOME", config.path());
            // xdg-open looks for a handler only where a display is named; it is
            // not opened.
            env.insert("DISPLAY", ":97");
            // xdg-open tells the desktop by such variables and may turn to BROWSER for a link.
            // Without removing them, the session the tests run in would choose the mode instead of
            // the case.
            for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                     "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "XDG_SESSION_DESKTOP",
                                     "BROWSER"})
                env.remove(name);
            if (mode.desktop) env.insert("XDG_CURRENT_DESKTOP", mode.desktop);
            QProcess mime;
            mime.setProcessEnvironment(env);
            // Registers with xdg-mime itself and in the same environment xdg-open gets, so both
            // look at the same list of defaults.
            mime.start(xdgMime, {"default", "kivomail.desktop", "x-scheme-handler/mailto"});
            ASSERT_TRUE(mime.waitForFinished(20000));
            ASSERT_EQ(mime.exitCode(), 0);

            QProcess open;
            open.setProcessEnvironment(env);
            // Brings error output into the same text, which the checks below print when they fail.
            open.setProcessChannelMode(QProcess::MergedChannels);
            open.start(xdgOpen, {link});
            ASSERT_TRUE(open.waitForFinished(30000));
            const QString said = QString::fromUtf8(open.readAll());
            EXPECT_EQ(open.exitCode(), 0) << said.toStdString();
            EXPECT_FALSE(said.contains("Permission denied")) << said.toStdString();
            QFile args(noted);
            // xdg-open may return before the program has run, so the file is waited for, up to 100
            // times 100 ms, which is 10 seconds.
            for (int i = 0; i < 100 && !args.exists(); ++i) QThread::msleep(100);
            ASSERT_TRUE(args.open(QIODevice::ReadOnly)) << "the program was not started: " << said.toStdString();
            // With one argument a line, exactly the link and one line end means that it arrived
            // whole, as a single argument.
            EXPECT_EQ(QString::fromUtf8(args.readAll()), link + "\n");
        }
    }
}

}  // namespace
