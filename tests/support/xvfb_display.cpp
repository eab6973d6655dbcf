#include "tests/support/xvfb_display.h"

#include "tests/support/number_claim.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>

namespace kivotest {

namespace {

// Found on the PATH, or where Debian puts it (a test may have emptied the PATH).
QString program() {
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    return onPath.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("Xvfb"), {QStringLiteral("/usr/bin")}) : onPath;
}

QString managerProgram() {
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    return onPath.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("openbox"), {QStringLiteral("/usr/bin")})
                            : onPath;
}

// Whether a window manager has said on the root window that it runs.
bool Managed(const QString& display) {
    xcb_connection_t* c = xcb_connect(display.toLatin1().constData(), nullptr);
    bool managed = false;
    if (!xcb_connection_has_error(c)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const char* name = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr);
        if (atom && atom->atom != XCB_ATOM_NONE) {
            xcb_get_property_reply_t* p = xcb_get_property_reply(
                c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
            managed = p && xcb_get_property_value_length(p) == 4;
            std::free(p);
        }
        std::free(atom);
    }
    xcb_disconnect(c);
    return managed;
}

// Waits (at most the given time) until the window manager takes a new window
// into a frame of its own. A manager says it runs before it serves map
// requests: a window mapped in that gap stays unmapped for good, so the probe
// is mapped again until it is framed.
bool FramesNewWindows(const QString& display, int waitMs) {
    xcb_connection_t* c = xcb_connect(display.toLatin1().constData(), nullptr);
    const auto closing = qScopeGuard([c] { xcb_disconnect(c); });
    if (xcb_connection_has_error(c)) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    bool framed = false;
    for (int waited = 0; !framed && waited < waitMs; waited += 20) {
        if (waited % 500 == 0) {
            xcb_unmap_window(c, probe);
            xcb_map_window(c, probe);
            xcb_flush(c);
        }
        ::usleep(20 * 1000);
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, probe), nullptr);
        framed = tree && tree->parent != screen->root;
        std::free(tree);
    }
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    return framed;
}

}  // namespace

XvfbDisplay::XvfbDisplay(const QString& screen) {
    if (!Installed()) return;
    // Left to itself, Xvfb takes the lowest free number, and two servers that
    // start side by side may both take over one a killed server left behind.
    const int first = 100, count = 400;
    const int start = int(QRandomGenerator::global()->bounded(count));
    for (int i = 0; i < count && name_.isEmpty(); ++i) {
        const int number = first + (start + i) % count;
        claim_ = ClaimNumber(QStringLiteral("displays"), number);
        if (claim_ < 0) continue;
        if (!startOn(number, screen)) {
            ReleaseNumber(claim_);
            claim_ = -1;
        }
    }
}

bool XvfbDisplay::startOn(int number, const QString& screen) {
    xvfb_.setProcessChannelMode(QProcess::ForwardedErrorChannel);  // its complaints go to the test log
    xvfb_.setChildProcessModifier([] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() == 1) ::_exit(127);
    });
    // -noreset: by default the server resets when its last client leaves, and
    // a program connecting just then is turned away.
    xvfb_.start(program(), {QStringLiteral(":%1").arg(number), QStringLiteral("-noreset"), QStringLiteral("-displayfd"),
                            QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                            QStringLiteral("-screen"), QStringLiteral("0"), screen});
    if (!xvfb_.waitForStarted(10000)) return false;
    // The number comes once the server serves; it ends at once when the
    // display is taken.
    while (!xvfb_.canReadLine() && xvfb_.state() == QProcess::Running && xvfb_.waitForReadyRead(20000)) {
    }
    if (xvfb_.readLine().trimmed() == QByteArray::number(number)) {
        name_ = QStringLiteral(":%1").arg(number);
        return true;
    }
    xvfb_.kill();
    xvfb_.waitForFinished(5000);
    return false;
}

XvfbDisplay::~XvfbDisplay() {
    const int claim = claim_;
    const auto release = qScopeGuard([claim] { ReleaseNumber(claim); });
    if (manager_.state() != QProcess::NotRunning) {
        manager_.terminate();
        if (!manager_.waitForFinished(5000)) {
            manager_.kill();
            manager_.waitForFinished(5000);
        }
    }
    end();
}

void XvfbDisplay::end() {
    if (xvfb_.state() == QProcess::NotRunning) return;
    // Asked to end, the server takes its lock file and socket with it; a
    // killed one leaves them for the next server to take over, which two
    // servers starting side by side may both try.
    xvfb_.terminate();
    if (!xvfb_.waitForFinished(5000)) {
        xvfb_.kill();
        xvfb_.waitForFinished(5000);
    }
}

bool XvfbDisplay::Installed() { return !program().isEmpty(); }

bool XvfbDisplay::WindowManagerInstalled() { return !managerProgram().isEmpty(); }

bool XvfbDisplay::startWindowManager() {
    if (name_.isEmpty() || managerProgram().isEmpty()) return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), name_);
    manager_.setProcessEnvironment(env);
    manager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    manager_.setChildProcessModifier([] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() == 1) ::_exit(127);
    });
    // No session manager and no user configuration: the stock behaviour.
    manager_.start(managerProgram(), {QStringLiteral("--sm-disable")});
    if (!manager_.waitForStarted(10000)) return false;
    for (int i = 0; i < 200 && manager_.state() == QProcess::Running; ++i) {
        if (Managed(name_)) return FramesNewWindows(name_, 10000);
        manager_.waitForFinished(50);
    }
    return false;
}

QProcessEnvironment XvfbDisplay::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), name_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

QString XvfbDisplay::runShotHelper(const QString& filter, const QString& png) const {
    QProcess shot;
    shot.setProcessEnvironment(environment());
    shot.setProcessChannelMode(QProcess::MergedChannels);
    shot.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filter, "--screenshot=" + png});
    // A helper waits for the window manager and the drawing of each window
    // it shows; on two busy cores that can take a minute.
    if (!shot.waitForFinished(180000)) {
        shot.kill();
        shot.waitForFinished();
        return QStringLiteral("the helper did not end; it printed:\n") + QString::fromLocal8Bit(shot.readAll());
    }
    if (shot.exitStatus() == QProcess::NormalExit && shot.exitCode() == 0) return {};
    return QString::fromLocal8Bit(shot.readAll());
}

}  // namespace kivotest
