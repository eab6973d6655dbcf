// Picks the fastest of a host's addresses: one ICMP echo request to each at
// once, the first address that answers wins (at most 5000 ms per wait).
#pragma once

#include <QString>
#include <QVector>

#include <array>
#include <functional>

namespace RouteProbe {

constexpr int kWaitMs = 5000;
constexpr int kPacketSize = 48;
using Packet = std::array<quint8, kPacketSize>;

// The echo request: type 8, code 0, checksum, identifier, sequence number and
// tick stored low byte first, four unused zero bytes, then 0x20..0x3F.
Packet Build(quint16 identifier, quint16 sequence, quint32 tick);

// The Internet checksum over 16-bit words read low byte first, as stored.
quint16 Checksum(const quint8* bytes, int length);

// Index of the address to use: 0 with at most one address, on a time-out, or
// when this machine gives us no ICMP socket (the log says so).
int Choose(const QVector<quint32>& addresses, int stopFd, const std::function<void(const QString&)>& log);

}  // namespace RouteProbe
