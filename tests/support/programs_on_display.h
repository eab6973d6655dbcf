// A display of the test's own (Xvfb at 1024x768 with openbox) on which the
// station's programs the test starts from now on show their windows
// (DISPLAY, Qt on xcb). The X server's GL driver leaves allocations at a
// program's end that the leak checker cannot name, so it is off for them
// (their windows' code is checked offscreen). Each setting is given back,
// and the display ends, when this ends.
#pragma once

#include "tests/support/temp_program_folder.h"
#include "tests/support/xvfb_display.h"

#include <QtGlobal>

namespace kivotest {

class ProgramsOnDisplay {
public:
    ProgramsOnDisplay() : display_(QStringLiteral("1024x768x24")) {
        managed_ = !display_.name().isEmpty() && display_.startWindowManager();
        display_variable_.set(display_.name());
        platform_.set(QStringLiteral("xcb"));
        const QString lsan = qEnvironmentVariable("LSAN_OPTIONS");
        leaks_.set(lsan + (lsan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    }
    // The server serves and its window manager manages it.
    bool up() const { return managed_; }
    QString name() const { return display_.name(); }

private:
    XvfbDisplay display_;
    bool managed_ = false;
    ScopedEnvironment display_variable_{"DISPLAY"}, platform_{"QT_QPA_PLATFORM"}, leaks_{"LSAN_OPTIONS"};
};

}  // namespace kivotest
