// WebEngine in tests: the tests run as root on a display without a GPU, so
// Chromium's sandbox is off and it renders in software. Called before the
// first page of the process is made. (The station itself keeps the sandbox.)
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace kivotest {

inline void WebEngineTestEnvironment() {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu")) flags += " --disable-gpu --disable-gpu-compositing";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

}  // namespace kivotest
