#include "platform/program_start.h"

#include "platform/settings_folder.h"
#include "platform/station_path.h"
#include "platform/temp_files.h"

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
    if (StationPath::prepareStationFolder(&error)) {
        // What a run of this program killed while it wrote a file left
        // beside its settings and tables.
        TempFiles::RemoveLeftovers(StationPath::stationFolder());
        TempFiles::RemoveLeftovers(SettingsFolder());
        return true;
    }
    const QString program = QCoreApplication::applicationName();
    // Only a folder the variable named is the variable's doing.
    const char* named = qEnvironmentVariableIsEmpty("KIVO_PROGRAM_FOLDER") ? "" : " (named by KIVO_PROGRAM_FOLDER)";
    std::fprintf(stderr, "%s: %s%s\n", qPrintable(program), qPrintable(error), named);
    return false;
}

}  // namespace ProgramStart
