// The display goes away under a program while the X library is still being
// asked for requests: by the program's end, started by Qt's notice of the
// loss (a window's close calls it, before the work is saved), or by a routine
// under way when the loss is met (a window's title set, the cursor library
// loading the busy cursor's pictures, any run of requests). The X library's
// own handler would end the process with "XIO: fatal IO error", the work
// unsaved, and a routine that met the loss wrote its requests beyond the
// library's buffer through a null pointer and crashed the program. The end
// must run to its close and the program leave as a lost display's end
// leaves.
#include "foundation/ui/display_loss.h"
#include "tests/support/build_paths.h"
#include "tests/support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct XlibCase {
    const char* name;
    const char* mode;  // the test program's way of meeting the loss
};

class XlibOnALostDisplay : public ::testing::TestWithParam<XlibCase> {};

TEST_P(XlibOnALostDisplay, TheEndRunsToItsClose) {
    if (!kivotest::XvfbDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    kivotest::XvfbDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString kept = dir.filePath(QStringLiteral("kept"));

    QProcess program;
    program.setProcessEnvironment(display.environment());
    program.start(kivotest::TestProgram(QStringLiteral("display_loss_xlib")),
                  {kept, QString::fromLatin1(GetParam().mode)});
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
    // A program held until then asks the X library now.
    program.write("gone\n");
    program.closeWriteChannel();
    ASSERT_TRUE(program.waitForFinished(90000)) << "it does not end";
    const std::string errors = program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(program.exitCode(), DisplayLoss::kExitCode) << errors;
    EXPECT_EQ(errors.find("XIO"), std::string::npos) << "the X library ended it:\n" << errors;
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the end did not run to its close:\n" << errors;
    EXPECT_EQ(file.readAll(), "kept");
}

INSTANTIATE_TEST_SUITE_P(Ways, XlibOnALostDisplay,
                         ::testing::Values(XlibCase{"AnEndThatCallsTheXLibrary", "end"},
                                           XlibCase{"ATitleSetAsTheLossIsMet", "title"},
                                           XlibCase{"TheBusyCursorSetAsTheLossIsMet", "cursor"},
                                           XlibCase{"RequestsInARowAsTheLossIsMet", "requests"}),
                         [](const ::testing::TestParamInfo<XlibCase>& info) { return info.param.name; });

}  // namespace
