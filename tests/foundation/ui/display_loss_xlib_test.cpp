// The display goes away under a program while its end, started by Qt's notice
// of the loss, still calls the X library (a window's close does, before the
// work is saved): that call meets the broken connection, and the X library's
// own handler would end the process there with "XIO: fatal IO error", the
// work unsaved. The end must run to its close and the program leave as a
// lost display's end leaves.
#include "foundation/ui/display_loss.h"
#include "tests/support/build_paths.h"
#include "tests/support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

TEST(XlibOnALostDisplay, TheEndThatCallsTheXLibraryRunsToItsClose) {
    if (!kivotest::XvfbDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    kivotest::XvfbDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString kept = dir.filePath(QStringLiteral("kept"));

    QProcess program;
    program.setProcessEnvironment(display.environment());
    program.start(kivotest::TestProgram(QStringLiteral("display_loss_xlib")), {kept});
    ASSERT_TRUE(program.waitForStarted(30000)) << program.errorString().toStdString();
    QByteArray said;
    const QDeadlineTimer shownBy(60000);
    while (!said.contains("shown") && program.state() == QProcess::Running && !shownBy.hasExpired()) {
        program.waitForReadyRead(1000);
        said += program.readAllStandardOutput();
    }
    ASSERT_TRUE(said.contains("shown")) << "its window was not shown: "
                                        << program.readAllStandardError().toStdString();

    display.end();
    ASSERT_TRUE(program.waitForFinished(90000)) << "it does not end";
    const std::string errors = program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(program.exitCode(), DisplayLoss::kExitCode) << errors;
    EXPECT_EQ(errors.find("XIO"), std::string::npos) << "the X library ended it:\n" << errors;
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the end did not run to its close:\n" << errors;
    EXPECT_EQ(file.readAll(), "kept");
}

}  // namespace
