// The mailbox window's HTML view on a real display, an HTML mail switched to
// it with a click on the tool bar's button: a page that asks to be loaded
// again at once, by itself and through frames of every kind, and a page too
// long for the view.
#include "foundation/tables/folder_layout.h"
#include "maillib/mime/given_page.h"
#include "maillib/mime/page_stopped.h"
#include "platform/event_wait.h"
#include "tests/support/build_paths.h"
#include "tests/support/drawing_pages.h"
#include "tests/support/outside_tool.h"
#include "tests/support/page_navigations.h"
#include "tests/support/process_tree_cpu.h"
#include "tests/support/peak_memory.h"
#include "tests/support/self_loading_pages.h"
#include "tests/support/station_waits.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QUrl>

#include <vector>

namespace {

// A display with openbox and a program folder of the test's own, for the
// helper that shows the mailbox window on it.
struct HelperDesk {
    ::testing::AssertionResult ready() {
        if (display.name().isEmpty()) return ::testing::AssertionFailure() << "Xvfb gave no display number";
        if (!display.startWindowManager()) return ::testing::AssertionFailure() << "openbox did not take the screen";
        return ::testing::AssertionSuccess();
    }
    kivotest::XvfbDisplay display{QStringLiteral("1024x768x24")};
    kivotest::TempProgramFolder folder;
};

// The helper showing the mailbox window on the display, started with the
// argument; the test's own environment for web views with it.
void StartView(const kivotest::XvfbDisplay& display, QProcess& view, const QStringList& arguments) {
    QProcessEnvironment env = display.environment();
    // As the test support runs web views: no sandbox (the tests run as
    // root), no GPU; the X server's GL driver leaves what the leak checker
    // cannot name.
    const QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
    env.insert(QStringLiteral("LSAN_OPTIONS"), lsan + (lsan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu --disable-gpu-compositing"));
    view.setProcessEnvironment(env);
    view.start(kivotest::TestProgram(QStringLiteral("mailbox_html_view")), arguments);
}

// Once its frames stand, none of them loads again while it is shown.
TEST(MailboxOnADisplay, AnHtmlMailThatRefreshesItselfIsLoadedOnce) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("openbox");
    HelperDesk desk;
    ASSERT_TRUE(desk.ready());
    kivotest::PageNavigations navigations;
    QProcess view;
    StartView(desk.display, view, {});
    ASSERT_TRUE(EventWait::until([&] { return view.canReadLine() || view.state() == QProcess::NotRunning; }, 180000));
    ASSERT_EQ(view.readLine().trimmed(), "shown") << view.readAllStandardError().toStdString();

    const QString page =
        QUrl::fromLocalFile(MailEasyOutModule::GivenPageFile(WorkFolder() + QStringLiteral("PAGE1.html"))).toString();
    ASSERT_TRUE(navigations.attach([&](const QString& url) { return url == page; }, 60000))
        << navigations.error().toStdString();
    const QStringList frames = kivotest::SelfLoadingPages::AllKindsFrames(page);
    ASSERT_TRUE(navigations.waitForFrames(frames, 60000))
        << "the page's frames do not stand as written: " << navigations.lastFrames().toStdString();
    const double cpuBefore = kivotest::ProcessTreeCpuSeconds(view.processId());
    const int commits = navigations.commitsOnceShown(frames);
    const double busy = kivotest::ProcessTreeCpuSeconds(view.processId()) - cpuBefore;
    ASSERT_GE(commits, 0) << "the page's frames do not stand as written: " << navigations.lastFrames().toStdString();
    EXPECT_EQ(commits, 0) << "the page loads itself again and again: " << navigations.lastFrames().toStdString();
    EXPECT_LT(busy, kivotest::kStillPageCpuSeconds) << "the window and its browser were busy while the page stood";
    view.kill();
    view.waitForFinished();
}

// An HTML mail whose page is too long for the HTML view (a red page of
// 0.8 MB, or one of 0.4 MB that the paths of its pictures would make longer
// than the bound), switched to it: the text pane stays in front, its first
// line saying why; the page is not drawn.
TEST(MailboxOnADisplay, APageTooLongForTheHtmlViewIsShownAsText) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("openbox");
    for (const char* kind : {"long", "pictures"}) {
        SCOPED_TRACE(kind);
        HelperDesk desk;
        ASSERT_TRUE(desk.ready());
        QProcess view;
        StartView(desk.display, view, {QString::fromLatin1(kind)});
        ASSERT_TRUE(view.waitForFinished(300000)) << view.readAllStandardError().toStdString();
        const QByteArray printed = view.readAllStandardOutput().trimmed();
        ASSERT_TRUE(printed.startsWith("red ")) << "the window did not change: " << printed.toStdString()
                                                << view.readAllStandardError().toStdString();
        EXPECT_LT(printed.mid(4).toInt(), 100) << "the page is drawn";
    }
}

// Small pages that ask the browser to draw without end (no script), each
// switched to the HTML view: shown standing still, or the browser stopped
// drawing it and the text pane back in front, its first line saying why; the
// window with its engine stays within a few hundred megabytes.
TEST(MailboxOnADisplay, APageThatDrawsWithoutEndStandsStillOrIsShownAsText) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("openbox");
    namespace Pages = kivotest::DrawingPages;
    const std::vector<Pages::Case> cases = Pages::Cases();
    for (std::size_t number = 0; number < cases.size(); ++number) {
        const Pages::Case& c = cases[number];
        SCOPED_TRACE(c.name);
        HelperDesk desk;
        ASSERT_TRUE(desk.ready());
        kivotest::PageNavigations navigations;
        QProcess view;
        StartView(desk.display, view, {QStringLiteral("drawing"), QString::number(number)});
        ASSERT_TRUE(EventWait::until([&] { return view.canReadLine() || view.state() == QProcess::NotRunning; }, 180000));
        ASSERT_EQ(view.readLine().trimmed(), "shown") << view.readAllStandardError().toStdString();
        const QString page = QUrl::fromLocalFile(MailEasyOutModule::GivenPageFile(WorkFolder() + QStringLiteral("PAGE1.html"))).toString();
        ASSERT_TRUE(navigations.attach([&](const QString& url) { return url == page; }, 60000))
            << navigations.error().toStdString();
        if (c.outcome == Pages::Outcome::Still) {
            EXPECT_TRUE(Pages::StandsStillAndRests(navigations, view.processId()));
        } else {
            ASSERT_TRUE(navigations.waitForEnd(Pages::kOutcomeWaitMs)) << "the page was not stopped";
            ASSERT_TRUE(EventWait::until([&] { return view.canReadLine() || view.state() == QProcess::NotRunning; },
                                         Pages::kOutcomeWaitMs));
            const QString line = QString::fromUtf8(view.readLine()).trimmed();
            EXPECT_TRUE(line.startsWith(QStringLiteral("text: ")) && Pages::SaysWhyStopped(line.mid(6)))
                << line.toStdString() << view.readAllStandardError().toStdString();
        }
        EXPECT_LT(kivotest::ProcessTreeProportionalMiB(view.processId()), Pages::kMostProgramMiB);
        view.kill();
        view.waitForFinished();
    }
}

}  // namespace
