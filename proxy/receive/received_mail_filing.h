// Moves a mail the engine fetched into the receive folder, so that it is on
// the disk before the provider may delete its copy.
#pragma once

#include <QString>
#include <QStringList>

namespace ReceivedMailFiling {

enum class Result {
    Stored,         // moved in under its name
    AlreadyStored,  // the same bytes lay there already (a run cut short before its row)
    Failed,
};

struct Outcome {
    Result result = Result::Failed;
    // The file name in the folder: the decided name, or for a different mail
    // that shares it, the digest of all its bytes.
    QString name;
    // errno of a failed move or sync, 0 otherwise.
    int error = 0;
    // The file lies in the folder but could not be synced.
    bool moved = false;
};

// folder ends in "/". A name that any of otherFolders holds counts as taken
// too. The stored file and the folder's names are synced before Stored or
// AlreadyStored is returned; a failure leaves the engine's file where it was
// when it could not be moved.
Outcome FileInto(const QString& engineFile, const QString& folder, const QString& name,
                 const QStringList& otherFolders = {});

// True when both files hold the same bytes.
bool SameBytes(const QString& a, const QString& b);

}  // namespace ReceivedMailFiling
