#include "proxy/engine_link/engine_watch.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/sock_protocol.h"
#include "maillib/companions/companion_launcher.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "platform/process_list.h"
#include "proxy/core/main_state.h"
#include "proxy/core/proxy_log.h"
#include "proxy/engine_link/engine_sender.h"

#include <QElapsedTimer>
#include <QScopedValueRollback>

namespace {
inline const QString kEngineGone = QStringLiteral("KivoSockが終了しました。再起動します。");
inline const QString kEngineDeaf = QStringLiteral("KivoSockが応答しません。終了させて再起動します。");
}

EngineWatch::EngineWatch(std::function<void()> runsEnded, std::function<void()> restart, QObject* parent,
                         std::function<qint64()> clock)
    : QObject(parent), runsEnded_(std::move(runsEnded)), restart_(std::move(restart)), clock_(std::move(clock)) {
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] { check(); });
}

qint64 EngineWatch::now() const {
    if (clock_) return clock_();
    static QElapsedTimer steady;
    if (!steady.isValid()) steady.start();
    return steady.elapsed();
}

bool EngineWatch::check() {
    // Ending a hung engine waits with events running: the timer may come again.
    if (checking_) return false;
    const QScopedValueRollback<bool> busy(checking_, true);
    qint16& state = Companions::SlotStates[SockProtocol::kEngineSlot];
    if (MainRun::State().endingFlag != 0 || state == SlotStateNone) {
        unansweredLooks_ = 0;
        heartbeat_.reset();
        quitTold_ = false;
        return false;
    }
    if (KivoMapActiveChk(SockProtocol::kEngineSlot) != 0) {
        const qint64 at = now();
        heartbeat_.look(at);
        if (!heartbeat_.deaf(at)) {
            EngineSender::SendDirect(ChannelWord::Active);
            // Its answer marks the slot answered: a command it got is in
            // its hands.
            unansweredLooks_ = 0;
            return false;
        }
        if (!endHungEngine()) return false;
    } else if (state == SlotStateWait && ++unansweredLooks_ < kUnansweredLooks) {
        return false;
    }
    unansweredLooks_ = 0;
    heartbeat_.reset();
    quitTold_ = false;
    ProxyLog::Add(kEngineGone);
    state = SlotStateNone;
    if (runsEnded_) runsEnded_();
    if (restart_) restart_();
    return true;
}

bool EngineWatch::endHungEngine() {
    const qint64 pid = Companions::LaunchedPid(SockProtocol::kEngineSlot);
    const QString program = Companions::ProgramFileName(SockProtocol::kEngineSlot);
    if (pid > 0 && ProcessList::KillProgram(pid, program)) {
        ProxyLog::Add(kEngineDeaf);
        // The kernel frees its slot as it closes the killed program's files.
        return EventWait::until([] { return KivoMapActiveChk(SockProtocol::kEngineSlot) == 0; }, kEndWaitMs);
    }
    // Not a program this one started (or no longer it): asked to quit, and
    // taken for gone once its slot is free.
    if (!quitTold_) {
        ProxyLog::Add(kEngineDeaf);
        EngineSender::SendDirect(ChannelWord::Quit);
        quitTold_ = true;
    }
    return false;
}
