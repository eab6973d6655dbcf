// The host of a client session looked up off the session's thread, so the
// wait (at most 15000 ms) also watches the engine's stop descriptor.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include <sys/socket.h>

namespace HostLookup {

constexpr int kWaitMs = 15000;

struct Entry {
    QString officialName;
    QStringList aliases;
    QVector<quint32> addresses;  // IPv4, network byte order
};

// A dotted address other than "127.0.0.1" is looked up by address, anything
// else by name; "127.0.0.1" is reported under this computer's own name. The
// addresses are logged ("Alias->", "IP   ->"). False with a failure text.
bool Run(const QString& host, int stopFd, Entry& entry, QString& failure,
         const std::function<void(const QString&)>& log);

// Dotted form of an address in network byte order.
QString Dotted(quint32 address);

// The numeric form of a peer's address, IPv4 ("127.0.0.1") or IPv6 ("::1");
// empty for any other family.
QString Numeric(const sockaddr_storage& address);

}  // namespace HostLookup
