// The local account (uid) that owns the client's end of a connection the
// local servers accepted. Every client comes from this computer, so its
// address tells nobody apart; the kernel knows whose socket it is. Asked
// over the socket-diagnostics netlink (sock_diag) first, else read from
// /proc/net/tcp or tcp6. A client the kernel does not tell of (gone already,
// or neither source answers) is kUnknown, which counts as an account of its
// own.
#pragma once

#include <QString>

#include <sys/socket.h>

namespace PeerAccount {

constexpr qint64 kUnknown = -1;

// The owner of the far end of the accepted connection fd, or kUnknown.
qint64 Of(int fd);

// The two sources on their own, for the connection between the client's
// address `peer` and ours `local` (both AF_INET or both AF_INET6).
qint64 FromSockDiag(const sockaddr_storage& peer, const sockaddr_storage& local);
qint64 FromProcNet(const sockaddr_storage& peer, const sockaddr_storage& local);

// The owner of the program that keeps a local server from binding the
// loopback address of `family` (127.0.0.1 for AF_INET, ::1 for AF_INET6) at
// port: of a socket listening on that address or on every address, read
// from /proc/net/tcp and tcp6; kUnknown when none listens (a socket bound
// without listening shows in neither table, and a connection of the port
// still closing names no program).
qint64 HolderOfPort(int port, int family);

// How the account shows in log lines and messages: its name, else its uid;
// "不明" when unknown.
QString Name(qint64 account);

}  // namespace PeerAccount
