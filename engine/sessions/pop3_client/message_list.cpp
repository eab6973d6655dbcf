/*
 * Reads the STAT count and the LIST lines of a mailbox into two parallel vectors, looked up by a
 * position that starts at 0.
 */
#include "engine/sessions/pop3_client/message_list.h"

#include "engine/transport/command_text.h"

#include <QList>

qint64 MessageList::CountOfStat(const QByteArray& reply) {
    const QList<QByteArray> w = CommandText::Words(reply.trimmed());
    return w.size() > 1 ? CommandText::LeadingNumber(w[1]) : 0;
}

void MessageList::parse(const QByteArray& reply, const QByteArray& lineEnd, qint64 count) {
    count_ = count;
    numbers_.clear();
    sizes_.clear();
    qsizetype at = reply.indexOf(lineEnd);
    // An empty reply ends here with only the count set, which is how the dialogue stores the STAT
    // count before LIST is answered.
    if (at < 0) return;
    at += lineEnd.size();
    // Lines beyond the count are ignored. With count 2, the lines "1 120" and "3 400" give numbers
    // 1, 3 and sizes 120, 400.
    while (at < reply.size() && numbers_.size() < count_) {
        qsizetype end = reply.indexOf(lineEnd, at);
        if (end < 0) end = reply.size();
        const QByteArray line = reply.mid(at, end - at);
        at = end + lineEnd.size();
        if (line.isEmpty()) continue;
        const QList<QByteArray> w = CommandText::Words(line);
        numbers_.append(CommandText::LeadingNumber(w.value(0)));
        sizes_.append(CommandText::LeadingNumber(w.value(1)));
    }
}

qint64 MessageList::number(qint64 position) const {
    return position < numbers_.size() ? numbers_[position] : position + 1;
}

qint64 MessageList::size(qint64 position) const { return position < sizes_.size() ? sizes_[position] : 0; }
