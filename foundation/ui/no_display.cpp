/*
 * Steers Qt to its offscreen platform through the environment when nothing names a display, and
 * keeps one process-wide flag telling whether message boxes must answer themselves.
 */
#include "foundation/ui/no_display.h"

#include <QGuiApplication>

#include <cstdio>

namespace NoDisplay {

namespace {
bool active = false;
}

void ChoosePlatform(const char* program) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::fprintf(stderr, "%s: no display; running on the offscreen platform without windows.\n", program);
}

bool Apply() {
    // The platform name is empty until the application object exists, so an earlier call would
    // leave the flag false.
    const QString platform = QGuiApplication::platformName();
    active = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    return active;
}

bool Active() { return active; }

void SetActive(bool on) { active = on; }

}  // namespace NoDisplay
