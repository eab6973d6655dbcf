/*
 * Takes both base folders from StationPath on every call and adds a closing "/" where it is
 * missing, so names can be appended directly.
 */
#include "foundation/program_folder.h"

#include "platform/station_path.h"

namespace {

QString withSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

}  // namespace

QString BinaryFolder() {
    return withSlash(StationPath::binaryFolder());
}

QString StationShareFolder() {
    return BinaryFolder() + QStringLiteral("share/");
}

QString ProgramFolder() {
    return withSlash(StationPath::stationFolder());
}
