// A TCP port on 127.0.0.1 that nobody listens on at the moment of asking:
// network tests start their peers and servers there.
#pragma once

namespace kivotest {

int FreeLoopbackPort();

// Whether something holds the loopback port (a bind to it fails): a server
// started elsewhere listens once this turns true.
bool LoopbackPortTaken(int port);

}  // namespace kivotest
