// The channel folder of the message service: private to the user, one
// sub-folder per program folder so that two stations (or two test runs) never
// meet. It holds a lock file and a socket per slot.
#pragma once

#include <QString>

namespace KivoMapFolder {

// $XDG_RUNTIME_DIR/kivomail, else /tmp/kivomail-UID.
QString base();

// base() + "/" + a short hash of the program folder. Empty when the folder (or
// its base) cannot be made, is not ours, or is not a real folder.
QString ensure();

// Where the folder for the current program folder lies, without creating it.
QString current();

QString lockPath(const QString& folder, int slot);
QString socketPath(const QString& folder, int slot);

// True when path is a real folder (no link) owned by us and shut to others;
// a folder of ours with loose mode bits is closed to 0700 first.
bool isPrivate(const QString& path);

}  // namespace KivoMapFolder
