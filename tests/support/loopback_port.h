// TCP ports on 127.0.0.1 for the network tests' peers and servers.
#pragma once

#include <QtGlobal>

namespace kivotest {

// A loopback port kept for this test process until it ends: taken below the
// range the system hands out for bind(0) and outgoing connections, and
// claimed with a lock file, so no parallel test (nor this one) gets it again.
// Free when handed out. 0 when none could be had.
int FreeLoopbackPort();

// Whether the process `pid` listens on the loopback port: a server we started
// is ready once this turns true, and no other program can pass for it.
bool LoopbackPortListenedBy(int port, qint64 pid);

// The same for a server that one of the process's descendants runs (the
// engine a started KivoMail starts in turn): a detached one, whose parent is
// gone, is known by this test's private settings folder in its environment.
bool LoopbackPortListenedUnder(int port, qint64 ancestorPid);

}  // namespace kivotest
