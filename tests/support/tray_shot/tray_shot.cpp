// Shows the main window's toolbar and the tray menu on a real display and
// writes what the screen shows: the toolbar as toolbar.png, each of its
// buttons as button-<key>.png, the screen with the open tray menu as
// menu.png, into the folder given as the argument; prints the toolbar's icon
// size ("icon size N"). The main window stays hidden, as the station keeps
// it: its toolbar is drawn by itself; the screen with the menu is what the X
// server shows (xwd). Started by a test under Xvfb; the data folder is the
// test's.
#include "foundation/ui/picture_reader.h"
#include "maillib/mail_library_hooks.h"
#include "platform/program_start.h"
#include "proxy/receive/receive_line_handlers.h"
#include "proxy/intake/station_companion_services.h"
#include "proxy/local_servers/local_server_handlers.h"
#include "proxy/startup/shared_data.h"
#include "proxy/ui/proxy_form.h"
#include "proxy/ui/proxy_toolbar.h"
#include "proxy/ui/tray_icon.h"
#include "proxy/ui/tray_menu.h"
#include "tests/support/x_screen.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

class NoTray : public TrayIcon {
public:
    bool Add(const QIcon&, const QString&) override { return false; }
    void Modify(const QIcon&, const QString&) override {}
    void Delete() override {}
};

void Settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2 || !ProgramStart::Prepare()) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    AllDEF::InstallPictureFiles();
    InstallMailLibraryHooks();
    SharedData::Load();

    NoTray tray;
    LocalServerHandlers localServers;
    ReceiveLineHandlers engine(localServers);
    StationCompanionServices services;
    ProxyForm form(tray, engine, services);
    form.ToolbarSetUp();
    Settle(200);
    // The hidden main window's toolbar: its buttons' pictures, as the theme draws them.
    if (!form.Toolbar->grab().save(out + QStringLiteral("toolbar.png"))) return 3;
    for (int i = 1; i <= form.Toolbar->count(); ++i) {
        QAction* button = form.Toolbar->button(i);
        if (button->isSeparator()) continue;
        const QString file = out + QStringLiteral("button-") + form.Toolbar->key(i) + QStringLiteral(".png");
        if (!form.Toolbar->widgetForAction(button)->grab().save(file)) return 3;
    }
    std::printf("icon size %d\n", form.Toolbar->iconSize().width());

    form.TrayMouseMessage(516);  // the right button on the tray icon
    Settle(500);
    if (!form.M_S->isVisible()) return 4;
    if (!kivotest::XServerShot(qEnvironmentVariable("DISPLAY")).save(out + QStringLiteral("menu.png"))) return 5;
    form.M_S->close();
    SharedData::Unload();
    std::puts("shot");
    return 0;
}
