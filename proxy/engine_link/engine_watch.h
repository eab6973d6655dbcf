// Notices that the socket engine has gone while the main program counted it
// as running: logs it, marks its slot not running, ends the runs that waited
// on it and starts it again through the local servers' commands. A command
// the engine never answered (its slot stays "Wait") means it went, or was
// going, when the command came: the same, once its slot is free; an engine
// that still holds the slot without answering is told to quit first.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class EngineWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 1000;
    // Looks for which an unanswered command may wait before the engine is
    // taken for gone (a command's own wait for its answer is one second).
    static constexpr int kUnansweredLooks = 5;

    // restart runs the commands that bring the engine back.
    EngineWatch(std::function<void()> runsEnded, std::function<void()> restart,
                QObject* parent = nullptr);

    void start() { timer_.start(); }
    void stop() { timer_.stop(); }
    // One look: true when the engine was found gone (and started again).
    bool check();

private:
    std::function<void()> runsEnded_;
    std::function<void()> restart_;
    QTimer timer_;
    int unansweredLooks_ = 0;
};
