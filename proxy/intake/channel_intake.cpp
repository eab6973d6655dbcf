/*
 * Reads the texts that arrive for the main window and sends them on by route: some call a handler
 * at once, companion requests and engine lines wait in two rings that timers empty under the work
 * lock. Engine lines are numbered by two counters, queued and taken. Calls put in turns_ remember
 * the queued count, which fixes their place among the lines, and engineEnded uses the same count
 * to mark the lines of an engine that is gone.
 */
#include "proxy/intake/channel_intake.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/channel/sock_protocol.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/core/main_state.h"
#include "proxy/core/proxy_log.h"
#include "proxy/core/work_lock.h"
#include "proxy/engine_link/engine_answers.h"

#include <QElapsedTimer>

namespace {
inline const QString kOverlongLine = QStringLiteral("長すぎる行を破棄しました (%1文字)");
}

ChannelIntake::ChannelIntake(KivoMapWindow& window, IntakeHandlers handlers, QObject* parent)
    : QObject(parent), handlers_(std::move(handlers)) {
    // Both timers stand still until something is queued for them.
    for (QTimer* t : {&internalComTimer_, &kivoSockTimer_}) {
        t->setInterval(1);
        t->stop();
    }
    connect(&window, &KivoMapWindow::keyDown, this, &ChannelIntake::receive);
    connect(&window, &KivoMapWindow::logArrived, this,
            [](int, const QByteArray& bytes) { ProxyLog::AddEngineFrame(Cp932::decode(bytes)); });
    connect(&internalComTimer_, &QTimer::timeout, this, [this] {
        drain(companion_, internalComTimer_, [this] {
            if (companion_.empty()) return false;
            const QString line = companion_.take();
            if (handlers_.companionLine) handlers_.companionLine(line);
            return true;
        });
    });
    connect(&kivoSockTimer_, &QTimer::timeout, this, [this] { drain(engine_, kivoSockTimer_, [this] { return engineStep(); }); });
}

void ChannelIntake::receive(int keyCode) {
    int sender = 0;
    const QString text = QOR_Module::ChannelDataGet(keyCode, sender, 1);
    if (text.isEmpty()) return;
    // Must come before sender is used as an index into SlotStates.
    if (sender < 0 || sender >= kChannelSlotCount) return;
    if (text.size() > kMaxLineChars) {
        ProxyLog::Add(kOverlongLine.arg(text.size()));
        return;
    }
    // A local mail client's password never reaches the log, nor the
    // engine's answer to each second's heartbeat.
    if (sender != SlotSock || text != ChannelWord::Ack) ProxyLog::Add(SockProtocol::PasswordMasked(text));
    const QOR_Module::MainLineRoute route = QOR_Module::MainLineRouteOf(text, sender);
    qint16& state = Companions::SlotStates[sender];
    state = QOR_Module::SlotStateAfter(route, state);
    using R = QOR_Module::MainLineRoute;
    switch (route) {
    case R::Active:
        if (sender == SlotSock && handlers_.engineAnswered) handlers_.engineAnswered();
        break;
    case R::Quit:
        if (keyCode == SlotPopUp && handlers_.popUpQuit) handlers_.popUpQuit();
        break;
    case R::Tran:
        if (handlers_.tranRelay) handlers_.tranRelay(text);
        break;
    case R::PostPet:
        if (handlers_.postPetEdit) handlers_.postPetEdit();
        break;
    case R::Wandrel:
        if (handlers_.wandrelRequest) handlers_.wandrelRequest(text);
        break;
    case R::Internal:
        companion_.append(text);
        // While a slice runs, draining is -1 and the timer is left alone; drain starts it again
        // itself if lines remain.
        if (companion_.draining == 0) internalComTimer_.start();
        break;
    case R::Engine:
        engine_.append(text);
        ++engineLinesQueued_;
        if (engine_.draining == 0) kivoSockTimer_.start();
        break;
    case R::Dropped: break;
    }
}

void ChannelIntake::engineEnded(std::function<void()> whenHandled) {
    // Whatever the engine wrote before its end is in the channel already.
    EventWait::pumpOnce();
    endedEngineLines_ = engineLinesQueued_;
    afterEngineLines(std::move(whenHandled));
}

void ChannelIntake::afterEngineLines(std::function<void()> call) {
    turns_.push_back({engineLinesQueued_, std::move(call)});
    // Started even with an empty ring, so the call still runs from the timer and not inside this
    // function.
    if (engine_.draining == 0) kivoSockTimer_.start();
}

bool ChannelIntake::engineStep() {
    // Looking at the front is enough: the queued count never falls, so the turns lie in rising
    // order.
    if (!turns_.empty() && turns_.front().after <= engineLinesTaken_) {
        // Taken out of the queue before it runs, because the call may itself add a turn.
        const std::function<void()> call = std::move(turns_.front().call);
        turns_.pop_front();
        if (call) call();
        return true;
    }
    if (engine_.empty()) return false;
    const QString line = engine_.take();
    // Its engine may end while the line is handled, too.
    const qint64 index = ++engineLinesTaken_;
    // The test reads endedEngineLines_ when it is asked, not now, so an engine's end during the
    // handler still counts for this line.
    const EngineAnswers::AnsweringLine answering([this, index] { return index <= endedEngineLines_; });
    if (handlers_.engineLine) handlers_.engineLine(line);
    return true;
}

void ChannelIntake::drain(IntakeRing& ring, QTimer& timer, const std::function<bool()>& step) {
    if (ProxyModule::WorkLockGet(kMainWindowOwner) == 0) return;  // the timer tries again
    ring.draining = -1;
    timer.stop();
    // The holder of the lock never pumps events: a slice of lines is handled,
    // the lock is freed and the event loop runs before the next tick takes
    // the rest, in order.
    QElapsedTimer slice;
    slice.start();
    // The time is tested first, so no line is taken once the slice is over. A step under way is
    // not cut short and may run past the limit.
    while (slice.elapsed() < kDrainSliceMs && step()) {
    }
    ProxyModule::WorkLockFree(kMainWindowOwner);
    ring.draining = 0;
    // Calls waiting in turns_ need the engine timer even when no line is left.
    if (!ring.empty() || (&ring == &engine_ && engineWaiting())) timer.start();
}
