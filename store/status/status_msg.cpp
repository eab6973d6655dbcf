/*
 * Keeps the latest status text apart from the one on show, so a held message can give way to it
 * later.
 */
#include "store/status/status_msg.h"

#include "store/tree/tree_window.h"

namespace TreeModule {

namespace {
QString g_kept;
bool g_held = false;
}  // namespace

void StatusMsgSet(int mode, const QString& text) {
    switch (mode) {
    case 0:
        g_kept = text;
        if (!g_held) Window().setStatusText(text);
        break;
    case 1:
        g_held = true;
        Window().setStatusText(text);
        break;
    case 2:
        g_kept = text;
        break;
    case 3:
        // g_kept is left alone here, so mode 3 can bring back the newest kept text.
        g_held = false;
        Window().setStatusText(g_kept);
        break;
    default:
        break;
    }
}

void StatusMsgReset() {
    g_kept.clear();
    g_held = false;
}

}  // namespace TreeModule
