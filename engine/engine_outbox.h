// What the engine sends the main program (lines, log frames, end reports),
// in the order it was made. A send on the channel may wait, its event loop
// running, while the main program is slow to read; what the sessions post
// meanwhile joins this queue instead of starting a send and a wait of its own
// inside that one, so waits never nest, however fast a local program opens
// and drops connections. Log frames beyond kMaxWaitingLogs are counted rather
// than kept; the count is logged once the queue has room again.
//
// A line goes ahead of the log frames other sessions have waiting: a local
// program that floods the log with refused connections never keeps a
// member's login request (or the answer to the main program's "Active")
// waiting behind a thousand log lines until its wait runs out. Lines keep
// their order among themselves, and a session's line never overtakes the
// session's own log frames, so its log still ends before its end report.
#pragma once

#include <deque>
#include <functional>

class EngineOutbox {
public:
    static constexpr int kMaxWaitingLogs = 1000;
    // The session of an engine line that belongs to none (its start line,
    // the answer to "Active", a session's start report).
    static constexpr int kNoSession = -1;

    // Logs how many log frames of the session were left out.
    using LeftOut = std::function<void(int sockNo, int count)>;

    explicit EngineOutbox(LeftOut leftOut) : leftOut_(std::move(leftOut)) {}

    // A line or report of the session (kNoSession: of none): always sent.
    void add(int sockNo, std::function<void()> send);
    // A log frame of the session: sent in order while the queue has room.
    void addLog(int sockNo, std::function<void()> send);

    int waiting() const { return int(steps_.size()); }
    // Lines and reports waiting (log frames left out of the count).
    int linesWaiting() const { return int(steps_.size()) - waitingLogs_; }

private:
    struct Step {
        std::function<void()> send;
        int sockNo = kNoSession;
        bool log = false;
    };
    void push(Step step);
    // Where a line of the session joins the waiting steps.
    std::deque<Step>::iterator placeOfLine(int sockNo);

    std::deque<Step> steps_;
    bool sending_ = false;
    int waitingLogs_ = 0;
    int leftOutCount_ = 0;
    int leftOutSockNo_ = 0;
    LeftOut leftOut_;
};
