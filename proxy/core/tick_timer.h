// A timer of the main window as the timed jobs see it: an interval and an
// on/off switch. The program's timers stand on QTimer; tests hold plain ones
// and call the jobs' ticks themselves, so days of ticks need no sleeping.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class TickTimer {
public:
    virtual ~TickTimer() = default;
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    virtual void setEnabled(bool on) = 0;
    virtual bool enabled() const = 0;
};

// Only a switch and a number: ticks come from whoever drives it.
class ManualTickTimer : public TickTimer {
public:
    void setInterval(int ms) override { interval_ = ms; }
    int interval() const override { return interval_; }
    void setEnabled(bool on) override { enabled_ = on; }
    bool enabled() const override { return enabled_; }

private:
    int interval_ = 0;
    bool enabled_ = false;
};

// An enabled timer with interval 0 does not tick (the blink timer waits so).
class QtTickTimer : public QObject, public TickTimer {
public:
    explicit QtTickTimer(std::function<void()> onTick, QObject* parent = nullptr);
    void setInterval(int ms) override;
    int interval() const override { return interval_; }
    void setEnabled(bool on) override;
    bool enabled() const override { return enabled_; }

private:
    void apply();
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = false;
};
