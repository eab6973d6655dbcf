// A test on an X display of its own with a window manager (Xvfb and
// openbox), as a family's desktop has one; skipped where either is missing.
#pragma once

#include "tests/support/x_screen.h"
#include "tests/support/xvfb_display.h"

#include <gtest/gtest.h>

#include <memory>

namespace kivotest {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbDisplay::Installed() || !XvfbDisplay::WindowManagerInstalled())
            GTEST_SKIP() << "Xvfb or openbox is not installed";
        display_ = std::make_unique<XvfbDisplay>();
        ASSERT_FALSE(display_->name().isEmpty());
        ASSERT_TRUE(display_->startWindowManager());
        screen_ = std::make_unique<XScreen>(display_->name());
        ASSERT_TRUE(screen_->connected());
    }

    XvfbDisplay& display() { return *display_; }
    XScreen& screen() { return *screen_; }

private:
    std::unique_ptr<XvfbDisplay> display_;
    std::unique_ptr<XScreen> screen_;
};

}  // namespace kivotest
