/*
 * Keeps waiting lines in arrival order in a circular buffer that doubles when full.
 */
#include "proxy/intake/intake_ring.h"

void IntakeRing::append(const QString& line) {
    if (count_ == entries_.size()) {
        QVector<QString> larger;
        larger.reserve(entries_.size() * 2);
        // Starts at the oldest line and wraps: with read_ 3 of 20, slots 3-19 come first, then
        // 0-2.
        for (int i = 0; i < count_; ++i) larger.append(entries_[(read_ + i) % entries_.size()]);
        larger.resize(entries_.size() * 2);
        entries_ = std::move(larger);
        read_ = 0;
        write_ = count_;
    }
    entries_[write_] = line;
    write_ = (write_ + 1) % entries_.size();
    ++count_;
}

QString IntakeRing::take() {
    QString line = std::move(entries_[read_]);
    entries_[read_].clear();
    read_ = (read_ + 1) % entries_.size();
    --count_;
    return line;
}
