// A display of the test's own for the station's programs, as a family's
// desktop has one: Xvfb with openbox, a Japanese locale, the programs the
// test starts put on it (xcb), the web views without sandbox and GPU as the
// test support runs them,
// and the X server's GL allocations left out of the leak check (the windows'
// code is checked offscreen). The test plays the main program itself.
#pragma once

#include "foundation/channel/qor_module.h"
#include "platform/event_wait.h"
#include "tests/support/outside_tool.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb_display.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace kivotest {

class CompanionScreen {
public:
    // What is missing for a display test; empty when everything is there.
    static QString Missing() {
        for (const char* tool : {"Xvfb", "openbox"})
            if (!ToolInstalled(QString::fromLatin1(tool))) return QString::fromLatin1(tool) + " is not installed";
        return {};
    }

    explicit CompanionScreen(const QString& size = QStringLiteral("1024x768x24")) : display_(size) {
        if (display_.name().isEmpty() || !display_.startWindowManager()) return;
        x_.set(display_.name());
        language_.set(QStringLiteral("ja_JP.UTF-8"));
        all_.unset();
        messages_.unset();
        platform_.set(QStringLiteral("xcb"));
        sandbox_.set(QStringLiteral("1"));
        gpu_.set(QStringLiteral("--disable-gpu --disable-gpu-compositing"));
        const QString lsan = qEnvironmentVariable("LSAN_OPTIONS");
        leaks_.set(lsan + (lsan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
        screen_ = std::make_unique<XScreen>(display_.name());
    }

    bool ready() const { return screen_ && screen_->connected(); }
    XvfbDisplay& display() { return display_; }
    XScreen& screen() { return *screen_; }

    // The first window whose title holds the text, waited for; 0 when none
    // came within the time.
    xcb_window_t waitFor(const QString& title, int timeoutMs = 30000) {
        xcb_window_t window = 0;
        EventWait::until([&] { return (window = screen_->find(title)) != 0; }, timeoutMs);
        return window;
    }
    // The titles on the screen, for a failure message.
    std::string titles() { return screen_->titles().join(QStringLiteral(" | ")).toStdString(); }

    // What the server shows of a window (the whole screen for 0), kept under
    // its name for a look when KIVO_KEEP_SHOTS names a folder.
    QImage shot(xcb_window_t window, const QString& name) {
        const QImage image = XServerShot(display_.name(), window);
        KeepShot(image, name);
        return image;
    }

    // Starts the companion of the slot and waits until the main program (a
    // MainSide) has heard its "Active" (a sanitized program starting on a
    // busy machine may take a minute).
    template <typename Main>
    static ::testing::AssertionResult Start(Main& main, StationProcess& process, const QString& program, int slot) {
        process.keepStandardError();
        if (!process.start(program)) return ::testing::AssertionFailure() << "cannot start " << program.toStdString();
        const QString active = QStringLiteral("Active\t%1").arg(slot, 4, 10, QLatin1Char('0'));
        if (!EventWait::until([&] { return main.count(slot, active) == 1; }, kRoadWaitMs))
            return ::testing::AssertionFailure() << "no Active: " << process.standardError().toStdString();
        return ::testing::AssertionSuccess();
    }

    // The main program's "Q": the companion ends by itself, not killed,
    // with status 0, and sends no "Quit" of its own. shown: what was on the
    // screen, for the failure message.
    template <typename Main>
    static void EndsCleanlyOnQ(Main& main, StationProcess& process, int slot, const std::string& shown) {
        ASSERT_TRUE(QOR_Module::ChannelDataSet(0, QStringLiteral("Q"), slot));
        ASSERT_TRUE(process.waitForExit(30000)) << "it waits; the screen has: " << shown;
        EXPECT_FALSE(process.crashed()) << shown << "\n" << process.standardError().toStdString();
        EXPECT_EQ(process.exitCode(), 0) << shown << "\n" << process.standardError().toStdString();
        const QString quit = QStringLiteral("Quit\t%1").arg(slot, 4, 10, QLatin1Char('0'));
        EXPECT_EQ(main.count(slot, quit), 0) << "no Quit after the main program's Q";
    }

private:
    XvfbDisplay display_;
    ScopedEnvironment x_{"DISPLAY"}, platform_{"QT_QPA_PLATFORM"}, leaks_{"LSAN_OPTIONS"},
        sandbox_{"QTWEBENGINE_DISABLE_SANDBOX"}, gpu_{"QTWEBENGINE_CHROMIUM_FLAGS"}, language_{"LANG"}, all_{"LC_ALL"},
        messages_{"LC_MESSAGES"};
    std::unique_ptr<XScreen> screen_;
};

}  // namespace kivotest
