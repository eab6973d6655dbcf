// main() of every test program: Qt runs offscreen and every test process gets
// a settings, runtime, data and desktop settings folder of its own, so tests
// never touch a real user's settings or mail.
#include "foundation/files/file_notice_hook.h"
#include "foundation/ui/msg_out_module.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <unistd.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settingsDir;
    qputenv("KIVO_SETTINGS_DIR", settingsDir.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", settingsDir.path().toUtf8());
    QTemporaryDir dataHome;  // the data folder of a test without an override lies in it
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    // The desktop's own settings too: a station registers itself as the
    // default mail program in its list of defaults, and stations of tests
    // run side by side rewrote one list under each other.
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());

    // The browser engine of the mail view refuses to start as root with its
    // sandbox on; the tests run as root in containers.
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    MsgOutModule::InstallFileNotices();
    // A save a test makes fail is only logged; the tests of the telling install their own.
    InstallFileFailureTeller(nullptr);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
