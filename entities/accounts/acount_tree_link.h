// What the account dialog asks of the mailbox window: remove an account's
// node from the folder tree and show a changed account row in its lists.
// Until the mailbox window installs its own, an idle link does nothing.
#pragma once

#include <QString>
#include <QStringList>

class AcountTreeLink {
public:
    virtual ~AcountTreeLink() = default;
    // The account's node (the per-account node kind with the id) goes, when the tree has it.
    virtual void AcountNodeRemove(const QString& acountId) = 0;
    // Row `row` of the account table was written; `cells` is a copy of it
    // with the password masked, since a list never shows it.
    virtual void AcountRowReflect(int row, const QStringList& cells) = 0;
};

namespace AcountTree {
// The installed link, or the idle one.
AcountTreeLink& Link();
// null puts the idle link back.
void SetLink(AcountTreeLink* link);
}  // namespace AcountTree
