#include "store/dialup/dial_up.h"

#include "foundation/settings/dtalker_module.h"
#include "maillib/companions/main_options.h"
#include "store/tree/tree_window.h"

#include <QString>

namespace TreeModule {

namespace {

const QString kNotConnected = QStringLiteral("ダイアルアップ接続されていませんが、続行しますか？") +
                              QStringLiteral("\r\n") + QStringLiteral("(LAN接続の可能性あり)");
constexpr int kYes = 6;
constexpr int kNo = 7;
constexpr int kAskSeconds = 10;

int g_connected = 0;  // -1 once a connection is known
int g_shownState = 0;

// No dial-up connection can be up on this system, so without dial-up
// networking (or in always-on mode) the station is connected.
int ConnectionState() { return MainOptions::AlwaysConnected() || DTalkerModule::RasApiChk() == 0 ? -1 : 0; }

}  // namespace

std::int16_t CheckDialUp(int /*mode*/) {
    if (g_connected == -1) return -1;
    if (ConnectionState() == -1) {
        g_connected = -1;
        return -1;
    }
    if (Window().askYesNo(kNotConnected, kNo, kAskSeconds) == kYes) {
        g_connected = -1;
        return -1;
    }
    return 0;
}

void DialUpStateChk(int force) {
    const int state = ConnectionState();
    if (state == -1) g_connected = -1;
    if (state != g_shownState || force == -1) {
        g_shownState = state;
        Window().setConnectionButton(state);
    }
}

void DialUpReset() {
    g_connected = 0;
    g_shownState = 0;
}

}  // namespace TreeModule
