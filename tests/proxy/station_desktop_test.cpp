// The real KivoMail as a family meets it on a desktop: a tray that appears
// after the station, the picture in it, the mail handler it takes and gives
// back, and a local port that another program holds.
#include "platform/event_wait.h"
#include "tests/proxy/one_account_station.h"
#include "tests/support/station_process.h"
#include "tests/support/theme_likeness.h"
#include "tests/support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

using kivotest::OneAccountStation;

// What an X client of the test sees of the screen.
class Screen {
public:
    explicit Screen(const QString& display) : c_(xcb_connect(display.toLatin1().constData(), nullptr)) {
        if (!xcb_connection_has_error(c_)) root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~Screen() { xcb_disconnect(c_); }
    bool connected() const { return root_ != 0; }

    // A window of the program's class that another program's window holds
    // (a tray embeds its icons so); 0 when none.
    xcb_window_t Embedded(const QByteArray& programClass) {
        std::vector<xcb_window_t> open{root_};
        while (!open.empty()) {
            const xcb_window_t w = open.back();
            open.pop_back();
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
            if (!tree) continue;
            const xcb_window_t* children = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
                if (w != root_ && Viewable(children[i]) && ClassOf(children[i]).contains(programClass)) {
                    const xcb_window_t found = children[i];
                    std::free(tree);
                    return found;
                }
                open.push_back(children[i]);
            }
            std::free(tree);
        }
        return 0;
    }

    // What the screen shows inside the window.
    QImage Shot(xcb_window_t w) {
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
        xcb_translate_coordinates_reply_t* at =
            xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root_, 0, 0), nullptr);
        QImage shot;
        if (g && at) {
            xcb_get_image_reply_t* image = xcb_get_image_reply(
                c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, at->dst_x, at->dst_y, g->width, g->height, ~0u),
                nullptr);
            if (image && xcb_get_image_data_length(image) >= g->width * g->height * 4)
                shot = QImage(xcb_get_image_data(image), g->width, g->height, QImage::Format_RGB32).copy();
            std::free(image);
        }
        std::free(g);
        std::free(at);
        return shot;
    }

private:
    bool Viewable(xcb_window_t w) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        return viewable;
    }
    QByteArray ClassOf(xcb_window_t w) {
        xcb_get_property_reply_t* p = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr);
        QByteArray value;
        if (p) value = QByteArray(static_cast<const char*>(xcb_get_property_value(p)), xcb_get_property_value_length(p));
        std::free(p);
        return value;
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
};

class StationOnADesktop : public ::testing::Test {
protected:
    // Ends the station as the desktop's log-out does.
    void End(kivotest::StationProcess& main) {
        ::kill(pid_t(main.processId()), SIGTERM);
        ASSERT_TRUE(main.waitForExit(30000));
        EXPECT_EQ(main.exitCode(), 0);
    }

    OneAccountStation station;
};

// The panel with the notification area starts after the station: the station
// says that it runs without a tray icon meanwhile, and the envelope of the
// icon theme appears in the tray as soon as there is one.
TEST_F(StationOnADesktop, ATrayThatComesLaterGetsTheEnvelope) {
    if (!kivotest::XvfbDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    if (trayer.isEmpty()) GTEST_SKIP() << "trayer (a tray host) is not installed";
    const QImage envelope = kivotest::ThemeRendering(QStringLiteral("mail-read"), {22, 22});
    if (envelope.isNull()) GTEST_SKIP() << "adwaita-icon-theme is not installed";
    kivotest::XvfbDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display number";
    Screen screen(display.name());
    ASSERT_TRUE(screen.connected());

    kivotest::ScopedEnvironment x("DISPLAY"), platform("QT_QPA_PLATFORM");
    x.set(display.name());
    platform.set(QStringLiteral("xcb"));
    station.WithoutDesktopTools();
    // The mailbox window stays hidden: shown, it could lie over the tray.
    SettingsStore::SaveSetting(ProxySettings::kApp, ProxySettings::kSection, ProxySettings::kMailboxShown, "0");
    kivotest::StationProcess main;
    main.keepStandardError();
    ASSERT_TRUE(main.start("KivoMail"));
    ASSERT_TRUE(EventWait::until([&] { return main.standardError().contains("no notification area yet"); }, 30000))
        << main.standardError().toStdString();
    EXPECT_EQ(screen.Embedded("KivoMail"), 0u);

    QProcess tray;
    tray.setProcessEnvironment(display.environment());
    tray.setChildProcessModifier([] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() == 1) ::_exit(127);
    });
    tray.start(trayer, {});
    ASSERT_TRUE(tray.waitForStarted(10000));
    xcb_window_t icon = 0;
    ASSERT_TRUE(EventWait::until([&] { return (icon = screen.Embedded("KivoMail")) != 0; }, 20000))
        << "the icon never reached the tray";
    double likeness = 0;
    EXPECT_TRUE(EventWait::until([&] { return (likeness = kivotest::Likeness(screen.Shot(icon), envelope)) > 0.9; },
                                 10000))
        << "the tray shows no envelope (likeness " << likeness << ")";
    End(main);
    tray.kill();
    tray.waitForFinished(5000);
}

// xdg-mime's answer for a type; "?" when it gives none.
QString HandlerOf(const QString& xdgMime, const QString& mimeType) {
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!query.waitForFinished(10000) || query.exitCode() != 0) return QStringLiteral("?");
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

// Without a handler before it, the station is the desktop's handler of
// "mailto:" and of mail files while it runs, and no longer once it ended.
TEST_F(StationOnADesktop, TheEndLeavesNoHandlerWhereThereWasNone) {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) GTEST_SKIP() << "xdg-mime (xdg-utils) is not installed";
    QTemporaryDir config, data, systemData;
    kivotest::ScopedEnvironment configHome("XDG_CONFIG_HOME"), dataHome("XDG_DATA_HOME"), desktop("XDG_CURRENT_DESKTOP"),
        dataDirs("XDG_DATA_DIRS");
    configHome.set(config.path());
    dataHome.set(data.path());
    desktop.unset();
    // The system's applications hold no handler either (a mail client the
    // machine has installed would be one); its MIME database stays.
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/share/mime"), systemData.filePath(QStringLiteral("mime"))));
    dataDirs.set(systemData.path());
    const QString mailto = QStringLiteral("x-scheme-handler/mailto");
    const QString message = QStringLiteral("message/rfc822");
    ASSERT_EQ(HandlerOf(xdgMime, mailto).toStdString(), "");

    kivotest::StationProcess main;
    ASSERT_TRUE(main.start("KivoMail"));
    ASSERT_TRUE(EventWait::until([&] { return HandlerOf(xdgMime, mailto) == "kivomail.desktop"; }, 30000));
    EXPECT_TRUE(EventWait::until([&] { return HandlerOf(xdgMime, message) == "kivomail-eml.desktop"; }, 10000));
    End(main);
    EXPECT_EQ(HandlerOf(xdgMime, mailto).toStdString(), "");
    EXPECT_EQ(HandlerOf(xdgMime, message).toStdString(), "");
}

// A local port that another program holds: the other server serves
// meanwhile, and once the port is free again the held server takes it back
// by itself, with the station still running.
TEST_F(StationOnADesktop, APortHeldElsewhereIsTakenBackOnceFree) {
    station.WithoutDesktopTools();
    auto holder = std::make_unique<QTcpServer>();
    ASSERT_TRUE(holder->listen(QHostAddress::LocalHost, quint16(station.smtpPort)));
    kivotest::StationProcess main;
    ASSERT_TRUE(main.start("KivoMail"));
    ASSERT_TRUE(EventWait::until(
        [&] { return OneAccountStation::Greeting(station.pop3Port).startsWith("+OK"); }, 30000));
    EXPECT_FALSE(OneAccountStation::Greeting(station.smtpPort).startsWith("220"))
        << "the station served on a port another program held";
    holder.reset();
    EXPECT_TRUE(EventWait::until(
        [&] { return OneAccountStation::Greeting(station.smtpPort).startsWith("220"); }, 30000))
        << "the freed port was not taken back";
    EXPECT_TRUE(main.running());
    End(main);
}

}  // namespace
