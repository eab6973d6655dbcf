/*
 * Formats log lines and keeps them in a bounded list. LogLineAdd stamps a text with the current
 * time and hands it to add, which drops the oldest line once the list is over its limit. The
 * signals go out after the unlock, so a slot may add a line without meeting a lock its own thread
 * holds.
 */
#include "foundation/channel/comm_log_line.h"

namespace CommLogLine {

QString MainItem(const QTime& time, const QString& text) {
    QString shown = text;
    if (shown.size() > kMainTextLimit) shown = shown.left(kMainTextLimit) + QChar(0x2026);
    return time.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(".---->[-]:") + shown;
}

QString EngineItem(const QTime& time, int sockNo, const QString& text) {
    // The text goes in last, so a "%2" inside it is not taken for a place to fill.
    return QStringLiteral("%1->[%2]:%3")
        .arg(time.toString(QStringLiteral("hh:mm:ss.zzz")))
        .arg(sockNo)
        .arg(Compact(text, kEngineTextLimit));
}

QString Compact(const QString& text, int maxChars) {
    if (text.size() <= maxChars) return text;
    const QString dots = QStringLiteral("...");
    if (maxChars <= dots.size()) return dots.left(maxChars);
    const qsizetype cut = std::max(text.lastIndexOf(QLatin1Char('/')),
                                   text.lastIndexOf(QLatin1Char('\\')));
    if (cut > 0) {
        const QString last = text.mid(cut);
        // "/home/a/file.txt" (16) cut to 14 keeps "/file.txt" (9) and a head of 2:
        // "/h.../file.txt". Cut to 12 the head would be 0, so the end is lost instead:
        // "/home/a/f...".
        const qsizetype head = maxChars - dots.size() - last.size();
        if (head > 0) return text.left(head) + dots + last;
    }
    return text.left(maxChars - dots.size()) + dots;
}

}  // namespace CommLogLine

void CommLogList::add(const QString& itemText, int itemData) {
    // The line goes in whether or not the lock came within the wait.
    const bool locked = kivoLogMutex_.try_lock_for(std::chrono::milliseconds(kLockWaitMs));
    items_.push_back({itemText, itemData});
    int index = int(items_.size()) - 1;
    bool removed = false;
    if (index > kMaxLines - 1) {
        items_.removeFirst();
        index = kMaxLines - 2;
        removed = true;
    }
    topIndex_ = index;
    if (locked) kivoLogMutex_.unlock();
    // The removal is told first, because the index in appended is counted after it.
    if (removed) emit firstRemoved();
    emit appended(int(items_.size()) - 1);
}

QString CommLogList::text(int index) const {
    return index >= 0 && index < items_.size() ? items_[index].text : QString();
}

int CommLogList::itemData(int index) const {
    return index >= 0 && index < items_.size() ? items_[index].data : 0;
}

void LogLineAdd(CommLogList& list, const QString& text) {
    list.add(CommLogLine::MainItem(QTime::currentTime(), text), CommLogLine::kMainItemData);
}
