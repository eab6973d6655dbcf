/*
 * Starts companion programs on demand and sends them text. Both functions wait for the slot's
 * entry in SlotStates to become active, which happens elsewhere while EventWait runs.
 */
#include "proxy/core/pending_launcher.h"

#include "foundation/channel/qor_module.h"
#include "foundation/files/program_folder.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/core/main_state.h"
#include "proxy/core/proxy_log.h"

#include <QFileInfo>
#include <QProcess>

namespace PendingLauncher {

namespace {

constexpr int kPieceChars = 512;

QString ProgramOf(int slot) {
    static const char* const names[kChannelSlotCount] = {
        "KivoMail", "QOR_MailH", "QOR_MailS", "KivoSock", "QOR_Speak",
        "QOR_POPUP", "QOR_Face", "Mopsel", "Wandrel"};
    return QString::fromLatin1(names[slot]);
}

}  // namespace

bool TaskActiveChkAndStart(int slot) {
    if (slot < 1 || slot >= kChannelSlotCount || MainState::EndingFlag != 0) return false;
    qint16& state = MainState::SlotStates[slot];
    if (state == SlotStateActive) return true;
    if (KivoMapActiveChk(slot) != 0) {
        state = SlotStateActive;
        return true;
    }
    const QString program = BinaryFolder() + ProgramOf(slot);
    if (!QFileInfo::exists(program) || !QProcess::startDetached(program, {})) return false;
    const int wait = MainState::StartupPhase != 0 ? 2000 : 5000;
    const bool up = EventWait::until([&state] { return state == SlotStateActive; }, wait);
    // During start-up a launched program counts as running even if it stayed silent for 2000 ms;
    // later, silence for 5000 ms gives false.
    return up || MainState::StartupPhase != 0;
}

void TaskDataSend(int slot, const QString& text) {
    if (!TaskActiveChkAndStart(slot)) return;
    if (MainState::StartupPhase == 0) ProxyLog::Add(text);
    qint16& state = MainState::SlotStates[slot];
    for (int at = 0; at < text.size(); at += kPieceChars) {
        // Set before sending, or the previous active state would end the wait at once. A text of
        // 1100 characters goes as 512, 512 and 76; a piece without an answer delays the next by
        // 1000 ms but does not stop it.
        state = SlotStateWait;
        QOR_Module::ChannelDataSet(SlotMain, text.mid(at, kPieceChars), slot);
        EventWait::until([&state] { return state == SlotStateActive; }, 1000);
    }
}

}  // namespace PendingLauncher
