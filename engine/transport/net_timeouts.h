// The network time-out of every session (30000 ms). KIVO_NET_TIMEOUT_MS, when
// set to a positive number, replaces it for the whole run: tests shorten it
// there, so no code path knows it is being tested. Read once.
#pragma once

namespace NetTimeouts {

int NetworkMs();

}  // namespace NetTimeouts
