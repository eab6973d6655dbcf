// A program with a window that watches for the loss of its display, as the
// station's programs do, with an end that still calls the X library (a
// window's close does, before the work is saved) and then writes "kept" to
// the file its argument names. It says "shown" once its window is on the
// screen, so the test takes the display away from a program fully started.
#include "foundation/ui/display_loss.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <X11/Xlib.h>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) return 2;
    const QString keptFile = args[1];

    QWindow window;
    window.setTitle(QStringLiteral("DisplayLossXlib"));
    window.resize(200, 100);
    window.show();

    DisplayLoss::Watch([&] {
        const auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
        if (x11 && x11->display()) XSync(x11->display(), False);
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
        QTextStream(stdout) << "shown" << Qt::endl;
    });
    shown.start(20);
    return app.exec();
}
