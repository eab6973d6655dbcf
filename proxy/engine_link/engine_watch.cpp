#include "proxy/engine_link/engine_watch.h"

#include "foundation/channel/sock_protocol.h"
#include "platform/kivo_map.h"
#include "proxy/core/main_state.h"
#include "proxy/core/proxy_log.h"

namespace {
inline const QString kEngineGone = QStringLiteral("KivoSockが終了しました。再起動します。");
}

EngineWatch::EngineWatch(std::function<void()> runsEnded, std::function<void()> restart,
                         QObject* parent)
    : QObject(parent), runsEnded_(std::move(runsEnded)), restart_(std::move(restart)) {
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] { check(); });
}

bool EngineWatch::check() {
    qint16& state = ProxyModule::SlotStates[SockProtocol::kEngineSlot];
    if (ProxyModule::EndingFlag != 0 || state != SlotStateActive) return false;
    if (KivoMapActiveChk(SockProtocol::kEngineSlot) != 0) return false;
    ProxyLog::Add(kEngineGone);
    state = SlotStateNone;
    if (runsEnded_) runsEnded_();
    if (restart_) restart_();
    return true;
}
