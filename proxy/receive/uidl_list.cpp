/*
 * Parses the listing text into items in listing order and, in the same pass, counts how often each
 * UIDL occurs, so the two containers always describe the same text. Lookups scan the items from
 * the front.
 */
#include "proxy/receive/uidl_list.h"

#include <QStringList>

void UidlList::Load(const QString& text) {
    clear();
    // Split at LF too: a trimmed line loses its CR.
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        if (blank < 0) continue;
        Item item;
        item.number = line.left(blank).toLongLong();
        item.uidl = line.mid(blank + 1).trimmed();
        // A UIDL not seen before starts at 0 here.
        ++listed_[item.uidl];
        items_.append(item);
    }
}

int UidlList::UidlIndexGet(qint64 messageNumber, int startIndex) const {
    for (int i = qMax(startIndex, 0); i < count(); ++i)
        if (items_[i].number == messageNumber) return i;
    return -1;
}

QString UidlList::UidlOf(qint64 messageNumber) const {
    const int index = UidlIndexGet(messageNumber, 0);
    return index < 0 ? QString() : items_[index].uidl;
}
