// The connection state before a network action. Linux has no dial-up
// networking of the old kind: unless the registry stand-in says it is
// present, the station counts as connected and never asks.
#pragma once

#include <cstdint>

namespace TreeModule {

// -1 to go on, 0 to stop. Asks "ダイアルアップ接続されていませんが、続行しますか？"
// (default No, 10 s) when dial-up networking is present, no connection is
// up and no answer is kept yet; the answer is kept.
std::int16_t CheckDialUp(int mode);
// Refreshes the connection state without asking and updates the mailbox
// window's connection button when it changed or force is -1.
void DialUpStateChk(int force);
// Tests: forget the kept state and answer.
void DialUpReset();

}  // namespace TreeModule
