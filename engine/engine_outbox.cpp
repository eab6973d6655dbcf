#include "engine/engine_outbox.h"

void EngineOutbox::add(std::function<void()> send) { push({std::move(send), false}); }

void EngineOutbox::addLog(int sockNo, std::function<void()> send) {
    if (waitingLogs_ >= kMaxWaitingLogs) {
        ++leftOutCount_;
        leftOutSockNo_ = sockNo;
        return;
    }
    ++waitingLogs_;
    push({std::move(send), true});
}

void EngineOutbox::push(Step step) {
    steps_.push_back(std::move(step));
    // A send already under way (further up this stack) sends it in turn.
    if (sending_) return;
    sending_ = true;
    while (!steps_.empty()) {
        Step next = std::move(steps_.front());
        steps_.pop_front();
        if (next.log) --waitingLogs_;
        next.send();
        if (leftOutCount_ > 0 && waitingLogs_ < kMaxWaitingLogs / 2) {
            const int count = leftOutCount_;
            leftOutCount_ = 0;
            leftOut_(leftOutSockNo_, count);
        }
    }
    sending_ = false;
}
