// The main program's receiver on slot 0: answers the bookkeeping words at
// once, queues companion requests and engine lines in their rings, and drains
// each ring from a 1 ms timer while the work lock is free, in slices short
// enough that the windows stay responsive. What follows an engine's end
// takes its turn among the engine lines, after the lines that engine sent.
#pragma once

#include "proxy/core/work_lock.h"
#include "proxy/intake/intake_ring.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

class KivoMapWindow;

struct IntakeHandlers {
    std::function<void(const QString&)> companionLine;  // CompanionRing entries
    std::function<void(const QString&)> engineLine;     // EngineRing entries
    std::function<void(const QString&)> tranRelay;      // "Tran" lines
    std::function<void(const QString&)> wandrelRequest; // the desktop pet's lines
    std::function<void()> postPetEdit;                  // the pet switcher changed
    std::function<void()> popUpQuit;                    // the pop-up notifier signed off
    std::function<void()> engineAnswered;               // the engine's "Ack" (its heartbeat answer)
};

class ChannelIntake : public QObject {
    Q_OBJECT
public:
    // The work lock owner of the drains: the main window.
    static constexpr qint32 kMainWindowOwner = ProxyModule::kMainWindowOwner;
    // A line longer than this is no line of ours: logged and dropped.
    static constexpr int kMaxLineChars = 65536;
    // How long one drain may hold the lock before the event loop gets a turn.
    static constexpr int kDrainSliceMs = 10;

    ChannelIntake(KivoMapWindow& window, IntakeHandlers handlers, QObject* parent = nullptr);

    // The receiver: one key-down of the receiving window.
    void receive(int keyCode);

    // The engine has ended: the lines it left in the channel are read, and
    // handled before whenHandled runs; answers to them, and to a line of it
    // being handled now, are not sent (they would reach the engine started
    // in its place).
    void engineEnded(std::function<void()> whenHandled);
    // Runs call once the engine lines waiting now have been handled.
    void afterEngineLines(std::function<void()> call);

    IntakeRing& companionRing() { return companion_; }
    IntakeRing& engineRing() { return engine_; }
    QTimer& internalComTimer() { return internalComTimer_; }
    QTimer& kivoSockTimer() { return kivoSockTimer_; }

private:
    // Drains while step() finds something to do and the slice lasts.
    void drain(IntakeRing& ring, QTimer& timer, const std::function<bool()>& step);
    // One engine line, or a call whose turn has come; false when none waits.
    bool engineStep();
    bool engineWaiting() const { return !engine_.empty() || !turns_.empty(); }

    struct Turn {
        qint64 after = 0;  // runs once this many engine lines were taken
        std::function<void()> call;
    };

    IntakeHandlers handlers_;
    IntakeRing companion_;
    IntakeRing engine_;
    std::deque<Turn> turns_;
    qint64 engineLinesQueued_ = 0;
    qint64 engineLinesTaken_ = 0;
    qint64 endedEngineLines_ = 0;  // the lines up to this one came from an engine that has ended
    QTimer internalComTimer_;
    QTimer kivoSockTimer_;
};
