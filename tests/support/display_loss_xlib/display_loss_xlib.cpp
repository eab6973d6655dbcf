// A program with a window that watches for the loss of its display, as the
// station's programs do, and writes "kept" to the file its first argument
// names at the end of its end. How it meets the loss, its second argument:
// "end", an end that still calls the X library (a window's close does,
// before the work is saved); or, once its window is shown, it waits for a
// line on its standard input, the display taken away meanwhile and Qt's
// reader of the display aware of it, the main loop not yet, and then asks
// the X library through a routine that meets the loss in its first request
// and goes on to its end: "title" sets the window's title, "cursor" the busy
// cursor (the viewer's while it opens a mail: the cursor library loads each
// picture of the turning watch), "requests" more requests in a row than the
// library's buffer holds. It says "shown" once its window is on the screen,
// so the test takes the display away from a program fully started.
#include "foundation/ui/display_loss.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

namespace {

// More requests than the X library's buffer holds.
constexpr int kRequestsInARow = 2000;

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) return 2;
    const QString keptFile = args[1];
    const QString way = args[2];
    const auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!display || !connection) return 2;

    QWindow window;
    window.setTitle(QStringLiteral("DisplayLossXlib"));
    window.resize(200, 100);
    // A cursor of its own, loaded as the window is shown, as a text field's.
    window.setCursor(Qt::IBeamCursor);
    window.show();

    DisplayLoss::Watch([&] {
        if (way == QLatin1String("end")) XSync(display, False);
        QFile kept(keptFile);
        if (kept.open(QIODevice::WriteOnly)) kept.write("kept");
        kept.close();
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return true;
    });

    QTimer shown;
    QObject::connect(&shown, &QTimer::timeout, [&] {
        if (!window.isExposed()) return;
        shown.stop();
        // Qt's own connection asked last, as in every program: the X library
        // holds no part of it and must take it again for its next request.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        QTextStream(stdout) << "shown" << Qt::endl;
        if (way == QLatin1String("end")) return;
        // Held here, the program notices nothing of the display's end.
        char line[16];
        if (!std::fgets(line, sizeof line, stdin)) return;
        for (int wait = 0; wait < 1000 && !xcb_connection_has_error(connection); ++wait) QThread::msleep(10);
        if (way == QLatin1String("title")) {
            window.setTitle(QStringLiteral("DisplayLossXlib held"));
        } else if (way == QLatin1String("cursor")) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            const Window root = DefaultRootWindow(display);
            for (int i = 0; i < kRequestsInARow; ++i) XFreePixmap(display, XCreatePixmap(display, root, 8, 8, 1));
            XFlush(display);
        }
    });
    shown.start(20);
    return app.exec();
}
