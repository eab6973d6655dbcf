// What the engine sends the main program (lines, log frames, end reports),
// in the order it was made. A send on the channel may wait, its event loop
// running, while the main program is slow to read; what the sessions post
// meanwhile joins this queue instead of starting a send and a wait of its own
// inside that one, so waits never nest, however fast a local program opens
// and drops connections. Log frames beyond kMaxWaitingLogs are counted rather
// than kept; the count is logged once the queue has room again.
#pragma once

#include <deque>
#include <functional>

class EngineOutbox {
public:
    static constexpr int kMaxWaitingLogs = 1000;

    // Logs how many log frames of the session were left out.
    using LeftOut = std::function<void(int sockNo, int count)>;

    explicit EngineOutbox(LeftOut leftOut) : leftOut_(std::move(leftOut)) {}

    // A line or report: always sent, in order.
    void add(std::function<void()> send);
    // A log frame of the session: sent in order while the queue has room.
    void addLog(int sockNo, std::function<void()> send);

    int waiting() const { return int(steps_.size()); }

private:
    struct Step {
        std::function<void()> send;
        bool log = false;
    };
    void push(Step step);

    std::deque<Step> steps_;
    bool sending_ = false;
    int waitingLogs_ = 0;
    int leftOutCount_ = 0;
    int leftOutSockNo_ = 0;
    LeftOut leftOut_;
};
