// The channel folder of the message service: private to the user, one
// sub-folder per program folder so that two stations (or two test runs) never
// meet. It holds a lock file and a socket per slot.
#pragma once

#include <QString>

#include <sys/un.h>

namespace KivoMapFolder {

// Why a channel folder is not used.
struct Refusal {
    enum Kind { None, CannotMake, NotFolder, OtherOwner, OpenToOthers };
    Kind kind = None;
    QString folder;
    QString owner;      // the owner's user name (its number when it has none)
    unsigned mode = 0;  // the permission bits found
    QString error;      // CannotMake: the operating system's words
};

// $XDG_RUNTIME_DIR/kivomail, else ~/.cache/kivomail/channel: a folder in the
// user's own home, where nobody else can make it first.
QString base();

// base() + "/" + a short hash of the program folder, both made 0700 when
// missing. Empty, with the reason in *refusal when given, when a folder
// cannot be made, is a link or no folder, is another user's, or is open to
// others: such a folder is never used (nor taken for a running program).
QString ensure(Refusal* refusal = nullptr);

// Where the folder for the current program folder lies, without creating it.
QString current();

QString lockPath(const QString& folder, int slot);
QString socketPath(const QString& folder, int slot);

// Whether a holder keeps the slot's lock (it may not listen yet).
bool slotHeld(const QString& folder, int slot);

// The address of the socket at path; false when the path is too long for one.
bool socketAddress(const QString& path, sockaddr_un& addr);

// Whether path is a real folder (no link) of ours, shut to others; the
// reason in *refusal when it is not.
bool ownPrivateFolder(const QString& path, Refusal* refusal = nullptr);

}  // namespace KivoMapFolder
