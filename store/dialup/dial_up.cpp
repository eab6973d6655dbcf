/*
 * Keeps one connection state, -1 or 0, for the whole program and copies it to the mailbox window's
 * button. CheckDialUp trusts a stored -1 and may otherwise ask the user; DialUpStateChk works the
 * state out afresh without asking. A Yes is stored just like a real connection.
 */
#include "store/dialup/dial_up.h"

#include "foundation/settings/dtalker_module.h"
#include "foundation/settings/ras_module.h"
#include "maillib/companions/main_options.h"
#include "store/tree/tree_window.h"

#include <QString>

namespace TreeModule {

namespace {

const QString kNotConnected = QStringLiteral("ダイアルアップ接続されていませんが、続行しますか？") +
                              QStringLiteral("\r\n") + QStringLiteral("(LAN接続の可能性あり)");
// Stands for a connection where no dial-up networking exists, so such a PC
// is never asked.
const QString kUnknownConnection = QStringLiteral("未確認接続");
constexpr int kYes = 6;
constexpr int kNo = 7;
constexpr int kAskSeconds = 10;

std::int16_t g_connected = 0;  // -1 connected or confirmed by the user

bool DialUpPresent() { return DTalkerModule::RasApiChk() != 0; }

}  // namespace

std::int16_t CheckDialUp(int /*mode*/) {
    // Only -1 is taken from the store. After a No the state is 0, so the next call looks again and
    // may ask again.
    if (g_connected == -1) return -1;
    const QString name = DialUpPresent() ? RASModule::RasConnectNameGet() : kUnknownConnection;
    std::int16_t state = -1;
    if (name.isEmpty()) state = Window().askYesNo(kNotConnected, kNo, kAskSeconds) == kYes ? -1 : 0;
    ConnectButtonSet(state);
    g_connected = state;
    return state;
}

std::int16_t DialUpStateChk(int force) {
    const std::int16_t old = g_connected;
    std::int16_t state = 0;
    if (MainOptions::AlwaysConnected() || !DialUpPresent() || !RASModule::RasConnectNameGet().isEmpty()) state = -1;
    g_connected = state;
    // old may be a Yes from the user: if 0 is computed now, that counts as a change and the button
    // follows.
    if (force == -1 || state != old) ConnectButtonSet(state);
    return state;
}

void ConnectButtonSet(int connected) { Window().setConnectionButton(connected); }

void DialUpReset() { g_connected = 0; }

}  // namespace TreeModule
