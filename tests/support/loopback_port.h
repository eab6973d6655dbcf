// TCP ports on the loopback addresses (127.0.0.1 and ::1) for the network
// tests' peers and servers.
#pragma once

#include <QtGlobal>

#include <sys/socket.h>

namespace kivotest {

// A loopback port kept for this test process until it ends: taken below the
// range the system hands out for bind(0) and outgoing connections, and
// claimed with a lock file, so no parallel test (nor this one) gets it again.
// Free on both loopback addresses when handed out. 0 when none could be had.
int FreeLoopbackPort();

// The socket address of a numeric address (IPv4 or IPv6) and port, its
// length; 0 when the text is no address.
socklen_t SocketAddress(const char* address, int port, sockaddr_storage& at);

// Whether this computer has the IPv6 loopback address ::1.
bool HasIpv6Loopback();

// Whether the process `pid` listens on the port where a client of 127.0.0.1
// reaches it (that address, or every address): a server we started is ready
// once this turns true, and no other program can pass for it. The station's
// local servers listen on ::1 before 127.0.0.1, so theirs are then whole.
bool LoopbackPortListenedBy(int port, qint64 pid);

// The same for a server that one of the process's descendants runs (the
// engine a started KivoMail starts in turn): a detached one, whose parent is
// gone, is known by this test's private settings folder in its environment.
bool LoopbackPortListenedUnder(int port, qint64 ancestorPid);

}  // namespace kivotest
