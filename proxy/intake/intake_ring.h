// One of the main program's two rings of waiting channel lines. It holds 20
// lines; a line that arrives while 20 still wait makes it larger, so that no
// waiting line is lost or reordered.
#pragma once

#include <QString>
#include <QVector>

class IntakeRing {
public:
    static constexpr int kEntries = 20;

    IntakeRing() : entries_(kEntries) {}

    void append(const QString& line);
    // The oldest waiting line; only when not empty.
    QString take();
    bool empty() const { return count_ == 0; }
    int waiting() const { return count_; }
    int capacity() const { return int(entries_.size()); }

    // -1 while the ring is being drained.
    qint16 draining = 0;

private:
    QVector<QString> entries_;
    int write_ = 0;
    int read_ = 0;
    int count_ = 0;
};
