// The communication log: the lines of the main program and of the socket
// engine, and the list that keeps the newest 2049 of them.
#pragma once

#include <QObject>
#include <QString>
#include <QTime>
#include <QVector>

#include <mutex>

namespace CommLogLine {

constexpr int kMainTextLimit = 100;
constexpr int kEngineTextLimit = 126;
constexpr int kMainItemData = -1;
constexpr int kTagLocalPop3 = -3;
constexpr int kTagLocalSmtp = -4;

// "hh:mm:ss.---->[-]:" and the text, cut to 100 characters plus "…".
QString MainItem(const QTime& time, const QString& text);

// "hh:mm:ss.zzz->[sockNo]:" and the text shortened to at most 126 characters.
QString EngineItem(const QTime& time, int sockNo, const QString& text);

// Shortens a text to at most maxChars characters the way paths are
// compacted: a text with a folder part keeps its last part and loses its
// middle to "..."; any other text loses its end to "...".
QString Compact(const QString& text, int maxChars);

}  // namespace CommLogLine

// The list behind the log window: item texts and their item data (the source
// of each line). Both writers add under one lock, waited for at most 100 ms.
class CommLogList : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 2049;
    static constexpr int kLockWaitMs = 100;

    using QObject::QObject;

    void add(const QString& itemText, int itemData);
    int count() const { return int(items_.size()); }
    QString text(int index) const;
    int itemData(int index) const;
    // The item the view scrolls to the top after the last add.
    int topIndex() const { return topIndex_; }

signals:
    void firstRemoved();
    void appended(int index);

private:
    struct Item {
        QString text;
        int data;
    };
    QVector<Item> items_;
    int topIndex_ = -1;
    std::timed_mutex kivoLogMutex_;
};

// Adds a line of the main program to the list.
void LogLineAdd(CommLogList& list, const QString& text);
