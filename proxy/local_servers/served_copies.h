// Which served copies in the engine's work folder the logged-in local POP3
// clients still list. Several maildrops may list one mail (a child account
// and its master, two logins of one user), and a copy is shared by name, so
// a sign-off may delete only the copies no other maildrop lists.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class ServedCopies {
public:
    // The maildrop of a connection; an older maildrop of the same number (a
    // connection that ended without signing off) is let go first. Returns
    // the names no maildrop lists any longer.
    QStringList hold(int connection, const QStringList& names);
    // Lets a connection's maildrop go; the names no other maildrop lists.
    QStringList release(int connection);

    bool holds(int connection) const { return drops_.contains(connection); }
    QStringList listed(int connection) const { return drops_.value(connection); }
    bool isListed(const QString& name) const { return counts_.value(name) > 0; }

private:
    QHash<int, QStringList> drops_;
    QHash<QString, int> counts_;
};
