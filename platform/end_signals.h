// SIGTERM and SIGINT (the machine's shut-down, a kill, Ctrl+C) brought onto
// the event loop: the handler only writes one byte into a socket pair, and
// the loop reads it and emits arrived(). One per process.
#pragma once

#include <QObject>

class QSocketNotifier;

class EndSignals : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject* parent = nullptr);
    // The signals go back to their default action.
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // False when the socket pair could not be made (the signals then keep
    // their default action).
    bool armed() const { return notifier_ != nullptr; }

signals:
    void arrived();

private:
    QSocketNotifier* notifier_ = nullptr;
};
