// The program folder: the station's data folder, ending in "/". Every data
// path of the station is built on it. The programs themselves and their
// read-only files stand apart, in the binary folder.
#pragma once

#include <QString>

// $KIVO_PROGRAM_FOLDER when set, else $XDG_DATA_HOME/kivomail/
// (~/.local/share/kivomail/); never the binary folder, so the program
// "KivoSock" and the engine's work folder "KivoSock/" never meet. Read anew on
// every call; each program makes it (0700) at its start.
QString ProgramFolder();

// The folder of the running executable, ending in "/": where the station's
// programs lie side by side and companions are started from.
QString BinaryFolder();

// The folder the station's companion programs are started from: the binary
// folder, or the folder a test names (empty: the binary folder again).
QString CompanionFolder();
void SetCompanionFolder(const QString& folder);

// BinaryFolder() + "share/": the station's own read-only files (pictures,
// sounds, templates that a first start copies into the program folder).
QString StationShareFolder();
