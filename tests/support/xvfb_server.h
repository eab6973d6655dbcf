// An X server of the test's own: Xvfb on a display number it picks itself,
// ended with the test (or with the test program, should that die).
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace kivotest {

class XvfbServer {
public:
    static bool Installed();

    // Starts the server; display() stays empty when it gave no number.
    explicit XvfbServer(const QString& screen = QStringLiteral("640x480x24"));
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", for DISPLAY.
    const QByteArray& display() const { return display_; }

private:
    QProcess process_;
    QByteArray display_;
};

}  // namespace kivotest
