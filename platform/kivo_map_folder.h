// The channel folder of the message service: private to the user, one
// sub-folder per program folder so that two stations (or two test runs) never
// meet. It holds a lock file and a socket per slot.
#pragma once

#include <QString>

#include <sys/un.h>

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

// Whether a holder keeps the slot's lock (it may not listen yet).
bool slotHeld(const QString& folder, int slot);

// The address of the socket at path; false when the path is too long for one.
bool socketAddress(const QString& path, sockaddr_un& addr);

// Makes sure path is a real folder (no link) owned by us and shut to others:
// a folder of ours with loose mode bits is closed to 0700. False when it is
// not such a folder or cannot be closed.
bool secureOwnFolder(const QString& path);

}  // namespace KivoMapFolder
