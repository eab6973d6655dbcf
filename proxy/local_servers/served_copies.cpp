/*
 * Keeps two tables in step: each connection's own list of names, and for each name how many
 * connections list it. A name is handed back once its count falls to zero.
 */
#include "proxy/local_servers/served_copies.h"

#include <QSet>

QStringList ServedCopies::hold(int connection, const QStringList& names) {
    // Count the new list first, so that a name in both lists is never let go.
    for (const QString& name : QSet<QString>(names.begin(), names.end())) ++counts_[name];
    QStringList unlisted = release(connection);
    drops_.insert(connection, names);
    return unlisted;
}

QStringList ServedCopies::release(int connection) {
    const auto found = drops_.constFind(connection);
    if (found == drops_.constEnd()) return {};
    const QStringList names = *found;
    drops_.erase(found);
    QStringList unlisted;
    // The set drops repeats just as hold does, so a name one connection lists twice is counted
    // down once.
    for (const QString& name : QSet<QString>(names.begin(), names.end())) {
        const auto count = counts_.find(name);
        if (count == counts_.end()) continue;
        if (--*count > 0) continue;
        counts_.erase(count);
        unlisted << name;
    }
    return unlisted;
}
