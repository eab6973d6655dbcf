// The connection state before a network action. Linux has no dial-up
// networking of the old kind: unless the registry stand-in says it is
// present, the station counts as connected and never asks.
#pragma once

#include <cstdint>

namespace TreeModule {

// -1 to go on, 0 to stop. Asks "ダイアルアップ接続されていませんが、続行しますか？"
// (default No, 10 s) only when dial-up networking is present, no dial-up
// connection is up and the state is not already connected; the answer is
// kept until DialUpStateChk computes the state again.
std::int16_t CheckDialUp(int mode);
// Computes the connection state again without asking and returns it; the
// mailbox window's message-board button follows when it changed or force
// is -1.
std::int16_t DialUpStateChk(int force);
// The connection shown on the message-board button.
void ConnectButtonSet(int connected);
// Tests: back to the state of the program's start.
void DialUpReset();

}  // namespace TreeModule
