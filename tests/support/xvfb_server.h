// An X server of the test's own (Xvfb): it picks a free display itself and
// says which (-displayfd), so parallel tests never meet on one display, and it
// dies with the test process.
#pragma once

#include <QProcess>
#include <QString>

namespace kivotest {

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts it with one screen ("640x480x24") and waits until it serves;
    // false when it did not (why() says so).
    bool start(const QString& screen);
    void stop();
    // ":N", once started.
    QString display() const { return display_; }
    QString why() const { return why_; }

private:
    QProcess process_;
    QString display_;
    QString why_;
};

}  // namespace kivotest
