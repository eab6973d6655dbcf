// Notices that the socket engine has gone while the main program counted it
// as running: logs it, marks its slot not running, ends the runs that waited
// on it and starts it again through the local servers' commands.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class EngineWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 1000;

    // restart runs the commands that bring the engine back.
    EngineWatch(std::function<void()> runsEnded, std::function<void()> restart,
                QObject* parent = nullptr);

    void start() { timer_.start(); }
    void stop() { timer_.stop(); }
    // One look: true when the engine was found gone.
    bool check();

private:
    std::function<void()> runsEnded_;
    std::function<void()> restart_;
    QTimer timer_;
};
