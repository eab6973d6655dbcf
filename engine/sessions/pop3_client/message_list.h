// The provider's messages as LIST gave them: number and size per position.
// Positions the reply does not give keep the number position + 1 and size 0;
// nothing is held for them, so a STAT count of any size costs no memory.
#pragma once

#include <QByteArray>
#include <QVector>

class MessageList {
public:
    // From STAT: "+OK count octets".
    static qint64 CountOfStat(const QByteArray& reply);

    // The LIST reply (status line first), split at the dialogue's line end;
    // at most `count` entries.
    void parse(const QByteArray& reply, const QByteArray& lineEnd, qint64 count);

    qint64 count() const { return count_; }
    qint64 number(qint64 position) const;
    qint64 size(qint64 position) const;

private:
    qint64 count_ = 0;
    QVector<qint64> numbers_;
    QVector<qint64> sizes_;
};
