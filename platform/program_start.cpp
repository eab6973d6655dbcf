#include "platform/program_start.h"

#include "platform/station_path.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

namespace ProgramStart {

bool Prepare() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);

    QString error;
    if (StationPath::prepareStationFolder(&error)) return true;
    const QString program = QCoreApplication::applicationName();
    std::fprintf(stderr, "%s: %s (KIVO_PROGRAM_FOLDER names another data folder)\n",
                 qPrintable(program), qPrintable(error));
    return false;
}

}  // namespace ProgramStart
