// An X server of the test's own on a display number no parallel test holds
// (claimed like the loopback ports); it says when it serves (-displayfd) and
// ends with the test, also when the test is killed.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace kivotest {

class XvfbDisplay {
public:
    explicit XvfbDisplay(const QString& screen = QStringLiteral("640x480x24"));
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    static bool Installed();
    static bool WindowManagerInstalled();
    // Starts a window manager (openbox) on the display, as a family's desktop
    // has one: it frames, stacks and focuses the windows. True once it
    // manages the screen; it ends before the server does.
    bool startWindowManager();
    // ":N"; empty when the server did not come up.
    QString name() const { return name_; }
    // Ends the server at once, as a family member's log-out takes the
    // display away: every program on it loses its connection.
    void end();

    // The system environment with DISPLAY on this server and Qt on xcb.
    QProcessEnvironment environment() const;

    // Runs this test program again on the display with only the gtest test
    // filter names, passing "--screenshot=" png; the helper test saves its
    // window there. Empty when it ran and ended with 0, else what it printed.
    QString runShotHelper(const QString& filter, const QString& png) const;

private:
    bool startOn(int number, const QString& screen);

    QProcess xvfb_;
    QProcess manager_;
    QString name_;
    int claim_ = -1;
};

}  // namespace kivotest
