// Where the station lies. Its programs stand in the binary folder; its data
// (tables, mail folders, the engine's work folder) lives in a data folder of
// the user's own, never beside the programs, so that a program and a data
// folder never want the same name. Below the foundation so that the channel
// layer names its station by the same folder the program folder is.
#pragma once

#include <QString>

namespace StationPath {

// The folder of the running executable, absolute, without a trailing "/".
QString binaryFolder();

// The data folder: $KIVO_PROGRAM_FOLDER when set, else
// $XDG_DATA_HOME/kivomail ($HOME/.local/share/kivomail when that is unset or
// not absolute); absolute, without a trailing "/". Every program computes the
// same one. Read anew on every call; nothing is made here.
QString stationFolder();

// Makes the data folder (0700, missing parents 0700 too) when it is missing.
// A data folder that is a link, not a folder, another user's or open to
// others is refused: false, with the reason in *error.
bool prepareStationFolder(QString* error);

}  // namespace StationPath
