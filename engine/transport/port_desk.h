// The local servers' listening sockets are the main program's: it holds them
// for as long as it runs and hands copies to each engine it starts, so an
// engine's end or restart never frees a port for another account's program,
// and a client that connects meanwhile waits in the backlog for the next
// engine. Both sides meet at a desk beside the channel's slots.
#pragma once

#include "engine/transport/loopback_twins.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace PortDesk {

// Where the main program's desk listens (in the private channel folder).
QString Path();

// The request for a port's twins, and the port a request asks for (0: none).
QByteArray Request(int port);
int PortOf(const QByteArray& request);

// The holder's answer for the twins of the port asked for (null: a port it
// does not hold, which the engine then opens itself): the taken twins are
// tried again first.
DescriptorDesk::Parcel Answer(LoopbackTwins* twins);

// The engine's side: the port's twins as the main program hands them over,
// else (no main program's desk, or it does not hold the port) opened here.
// Null when one of wakeFds (the engine's stop, the listener's "Close") came
// first.
std::unique_ptr<LoopbackTwins> Twins(int port, const std::vector<int>& wakeFds);

}  // namespace PortDesk
