// The main program's receiver on slot 0: answers the bookkeeping words at
// once, queues companion requests and engine lines in their rings, and drains
// each ring from a 1 ms timer while the work lock is free, in slices short
// enough that the windows stay responsive.
#pragma once

#include "proxy/core/work_lock.h"
#include "proxy/intake/intake_ring.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class KivoMapWindow;

struct IntakeHandlers {
    std::function<void(const QString&)> companionLine;  // CompanionRing entries
    std::function<void(const QString&)> engineLine;     // EngineRing entries
    std::function<void(const QString&)> tranRelay;      // "Tran" lines
    std::function<void(const QString&)> wandrelRequest; // the desktop pet's lines
    std::function<void()> postPetEdit;                  // the pet switcher changed
    std::function<void()> popUpQuit;                    // the pop-up notifier signed off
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

    IntakeRing& companionRing() { return companion_; }
    IntakeRing& engineRing() { return engine_; }
    QTimer& internalComTimer() { return internalComTimer_; }
    QTimer& kivoSockTimer() { return kivoSockTimer_; }

private:
    void drain(IntakeRing& ring, QTimer& timer, const std::function<void(const QString&)>& handler);

    IntakeHandlers handlers_;
    IntakeRing companion_;
    IntakeRing engine_;
    QTimer internalComTimer_;
    QTimer kivoSockTimer_;
};
