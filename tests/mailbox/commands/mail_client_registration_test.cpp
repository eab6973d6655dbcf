// A real mail client under Xvfb: Claws Mail runs, automatic registration
// finds its process and window and opens the dialog prefilled; once it has
// ended, "ﾒｰﾗｰ起動" starts it again from the registered path, also while
// another display (another copy of this test) runs a client of its own.
#include "foundation/tables/rows/mailer_row.h"
#include "mailbox/commands/entity_commands.h"
#include "mailbox/settings/station_settings_lists.h"
#include "maillib/headers/known_mailers.h"
#include "maillib/mailers/mailer_find.h"
#include "platform/event_wait.h"
#include "platform/process_list.h"
#include "platform/x11_windows.h"
#include "store/tree/fixed_nodes.h"
#include "tests/mailbox/lists/node_lists_fixture.h"
#include "tests/support/outside_tool.h"
#include "tests/support/station_waits.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/xvfb_display.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <csignal>

#include <gtest/gtest.h>

namespace {

const QString kClaws = QStringLiteral("/usr/bin/claws-mail");

// The claws-mail processes whose environment holds our home folder.
std::vector<qint64> ClawsOfHome(const QString& home) {
    std::vector<qint64> pids;
    for (const ProcessList::Process& p : ProcessList::Snapshot()) {
        if (!p.executable.startsWith(kClaws)) continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(p.pid));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().contains(("HOME=" + home).toUtf8() + '\0'))
            pids.push_back(p.pid);
    }
    return pids;
}

bool ClawsWindowShown() {
    for (const X11Windows::TopWindow& w : X11Windows::ListWindows().windows)
        if (w.visible && w.title.contains(QStringLiteral("Claws Mail"), Qt::CaseInsensitive)) return true;
    return false;
}

// Starts Claws Mail on a display with a home folder of its own.
bool StartClaws(QProcess& claws, const kivotest::XvfbDisplay& display, const QString& home) {
    QProcessEnvironment env = display.environment();
    env.insert(QStringLiteral("HOME"), home);
    claws.setProcessEnvironment(env);
    claws.start(kClaws, {});
    return claws.waitForStarted(10000);
}

TEST(MailClientRegistration, ClawsMailIsFoundRegisteredAndStartedAgain) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("claws-mail");
    kivotest::XvfbDisplay display(QStringLiteral("1024x768x24"));
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display number";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // What we start, and what the station starts later, sees this display and home only.
    kivotest::ScopedEnvironment displayVariable("DISPLAY");
    displayVariable.set(display.name());
    kivotest::ScopedEnvironment homeVariable("HOME");
    homeVariable.set(home.path());

    // The station's window on that display, there before the client's, which
    // then stands above it.
    xcb_connection_t* c = xcb_connect(display.name().toLatin1().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_window_t ours = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, ours, root, 0, 0, 50, 50, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(c, ours);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    QProcess claws;
    ASSERT_TRUE(StartClaws(claws, display, home.path()));
    ASSERT_TRUE(EventWait::until(ClawsWindowShown, kivotest::kRoadWaitMs)) << "no Claws Mail window came";

    kivotest::NodeListsFixture station;
    QTemporaryDir inf;
    MailBaseModule::MailerInfLoad(inf.filePath(QStringLiteral("mailer.inf")));  // the built-in rows
    StationSettingsLists fillers(station.folders.tree());
    station.lists = std::make_unique<NodeLists>(station.main, station.sub, station.folders, station.settings,
                                                station.window, fillers);
    MailerForm shown;
    EntityCommandLinks links;
    links.windowHandle = [ours] { return quint64(ours); };
    links.mailerForm.show = [&shown](MailerForm& form) {
        shown = form;
        form.ExeClick();
        return form.result();
    };
    EntityCommands commands(*station.lists, station.folders, station.main, links);
    station.open(FixedNodes::Key(FixedNodes::kMailerSettings));
    const int before = station.main.rowCount();

    commands.MailerListCmd(EntityCommandIndex::kMailerAuto);
    EXPECT_EQ(shown.caption, QStringLiteral("新規メーラー登録"));
    EXPECT_EQ(shown.DIRText, QStringLiteral("/usr/bin/"));
    EXPECT_EQ(shown.EXEText, QStringLiteral("claws-mail"));
    EXPECT_TRUE(shown.AliasText.contains(QStringLiteral("Claws Mail"), Qt::CaseInsensitive)) << shown.AliasText.toStdString();
    ASSERT_EQ(station.main.rowCount(), before + 1);
    const int row = station.main.rowCount();
    EXPECT_EQ(station.main.cell(row, MailerRow::kFolder) + station.main.cell(row, MailerRow::kExeName), kClaws);

    // Registered: a second search offers it no more.
    MailerRecord again;
    EXPECT_EQ(MailModule::MailerProcessFind(ours, QString(), again), 0);

    // Its setup wizard would hold a polite end up.
    claws.kill();
    ASSERT_TRUE(claws.waitForFinished(10000));
    ASSERT_TRUE(ClawsOfHome(home.path()).empty());
    // Another session's client, on a display of its own, is not ours running.
    kivotest::XvfbDisplay elsewhere;
    ASSERT_FALSE(elsewhere.name().isEmpty());
    QTemporaryDir otherHome;
    QProcess otherClaws;
    ASSERT_TRUE(StartClaws(otherClaws, elsewhere, otherHome.path()));
    for (int r = 1; r <= station.main.rowCount(); ++r) station.main.setSelected(r, r == row);
    commands.MailerListCmd(EntityCommandIndex::kMailerStart);
    std::vector<qint64> started;
    EXPECT_TRUE(EventWait::until([&] { return !(started = ClawsOfHome(home.path())).empty(); }, kivotest::kRoadWaitMs))
        << "the registered client did not start";
    EXPECT_TRUE(EventWait::until(ClawsWindowShown, kivotest::kRoadWaitMs));
    // The client started detached: end it by its own id.
    for (qint64 pid : started) ::kill(pid_t(pid), SIGKILL);
    EXPECT_TRUE(EventWait::until([&] { return ClawsOfHome(home.path()).empty(); }, 10000));
    otherClaws.kill();
    otherClaws.waitForFinished(10000);
    xcb_disconnect(c);
}

}  // namespace
