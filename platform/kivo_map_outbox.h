// The sending side of the message service: one connection and one queue of
// frames per target. A frame goes at once when the target's socket takes it
// (nothing is copied then); otherwise it waits in the queue, which is written
// on as the socket becomes writable, and the sender waits with its event loop
// running. A frame that makes no progress for the stall limit is dropped and
// logged, and its sender learns it from the result.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace KivoMapOutbox {

// Hands the frame (header and bytes) to the holder of targetSlot, whose socket
// lies in folder. True when every byte went over. A connection whose holder
// has gone is replaced once, but half a frame is never sent again.
bool send(const QString& folder, int targetSlot, QByteArrayView header, QByteArrayView bytes);

// How long a frame may make no progress (no room at the receiver, or no room
// in its listen queue) before it is dropped.
void setStallLimitMs(int milliseconds);

}  // namespace KivoMapOutbox
