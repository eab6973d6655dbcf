/*
 * Runs queued sends one at a time: the outermost push drains the queue, while a push made during a
 * send only adds its step. Log frames over the cap are counted, and the drain loop reports the
 * count through leftOut_.
 */
#include "engine/engine_outbox.h"

#include <iterator>

void EngineOutbox::add(int sockNo, std::function<void()> send) { push({std::move(send), sockNo, false}); }

void EngineOutbox::addLog(int sockNo, std::function<void()> send) {
    if (waitingLogs_ >= kMaxWaitingLogs) {
        ++leftOutCount_;
        leftOutSockNo_ = sockNo;
        return;
    }
    ++waitingLogs_;
    push({std::move(send), sockNo, true});
}

std::deque<EngineOutbox::Step>::iterator EngineOutbox::placeOfLine(int sockNo) {
    // Just after the last line, or the session's last log frame, that waits.
    auto place = steps_.end();
    while (place != steps_.begin()) {
        const Step& before = *std::prev(place);
        if (!before.log || (sockNo != kNoSession && before.sockNo == sockNo)) break;
        --place;
    }
    return place;
}

void EngineOutbox::push(Step step) {
    if (step.log) steps_.push_back(std::move(step));
    else steps_.insert(placeOfLine(step.sockNo), std::move(step));
    // A send already under way (further up this stack) sends it in turn.
    if (sending_) return;
    sending_ = true;
    while (!steps_.empty()) {
        // Taken off before it is sent, since the send may re-enter push and change steps_.
        Step next = std::move(steps_.front());
        steps_.pop_front();
        if (next.log) --waitingLogs_;
        next.send();
        // Reported once fewer than 500 log frames wait; the count is cleared before the call, so
        // frames left out during it are counted afresh.
        if (leftOutCount_ > 0 && waitingLogs_ < kMaxWaitingLogs / 2) {
            const int count = leftOutCount_;
            leftOutCount_ = 0;
            leftOut_(leftOutSockNo_, count);
        }
    }
    sending_ = false;
}
