#include "proxy/engine_link/engine_watch.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/sock_protocol.h"
#include "platform/kivo_map.h"
#include "proxy/core/main_state.h"
#include "proxy/core/proxy_log.h"
#include "proxy/engine_link/engine_sender.h"

namespace {
inline const QString kEngineGone = QStringLiteral("KivoSockが終了しました。再起動します。");
inline const QString kEngineDeaf = QStringLiteral("KivoSockが応答しません。終了させて再起動します。");
}

EngineWatch::EngineWatch(std::function<void()> runsEnded, std::function<void()> restart,
                         QObject* parent)
    : QObject(parent), runsEnded_(std::move(runsEnded)), restart_(std::move(restart)) {
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] { check(); });
}

bool EngineWatch::check() {
    qint16& state = Companions::SlotStates[SockProtocol::kEngineSlot];
    if (MainRun::State().endingFlag != 0 || state == SlotStateNone) {
        unansweredLooks_ = 0;
        return false;
    }
    const bool held = KivoMapActiveChk(SockProtocol::kEngineSlot) != 0;
    if (state == SlotStateWait) {
        if (++unansweredLooks_ < kUnansweredLooks) return false;
        if (held) {
            if (unansweredLooks_ == kUnansweredLooks) {
                ProxyLog::Add(kEngineDeaf);
                EngineSender::SendDirect(ChannelWord::Quit);
            }
            return false;
        }
    } else {
        unansweredLooks_ = 0;
        if (held) return false;
    }
    unansweredLooks_ = 0;
    ProxyLog::Add(kEngineGone);
    state = SlotStateNone;
    if (runsEnded_) runsEnded_();
    if (restart_) restart_();
    return true;
}
