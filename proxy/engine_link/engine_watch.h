// Notices that the socket engine has gone while the main program counted it
// as running: logs it, marks its slot not running, ends the runs that waited
// on it and starts it again through the local servers' commands. A command
// the engine never answered (its slot stays "Wait") means it went, or was
// going, when the command came: the same, once its slot is free. An engine
// that holds its slot but leaves the heartbeat unanswered (stopped, or
// stuck) is ended by its process id (the one this program started, checked
// to be our KivoSock) and then started again the same way.
#pragma once

#include "proxy/engine_link/engine_heartbeat.h"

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
    // How long an ended engine's slot may take to be free.
    static constexpr int kEndWaitMs = 5000;

    // restart runs the commands that bring the engine back; clock gives the
    // steady time in milliseconds (empty: the system's).
    EngineWatch(std::function<void()> runsEnded, std::function<void()> restart, QObject* parent = nullptr,
                std::function<qint64()> clock = {});

    void start() { timer_.start(); }
    void stop() { timer_.stop(); }
    // One look: true when the engine was found gone (and started again).
    bool check();
    // The engine answered the heartbeat.
    void answered() { heartbeat_.answered(); }

private:
    // Ends a hung engine; true once its slot is free.
    bool endHungEngine();
    qint64 now() const;

    std::function<void()> runsEnded_;
    std::function<void()> restart_;
    std::function<qint64()> clock_;
    QTimer timer_;
    EngineHeartbeat heartbeat_;
    int unansweredLooks_ = 0;
    bool checking_ = false;
    bool quitTold_ = false;
};
