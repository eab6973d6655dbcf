// A fetch connection's UIDL list: one item per message, the UIDL and the
// message number, read from the engine's listing file.
#pragma once

#include <QList>
#include <QString>

class UidlList {
public:
    struct Item {
        QString uidl;
        qint64 number = 0;
    };

    // The listing's lines: the message number, a blank, the UIDL. Lines
    // without a blank are skipped.
    void Load(const QString& text);
    void clear() { items_.clear(); }
    int count() const { return static_cast<int>(items_.size()); }
    const Item& at(int index) const { return items_[index]; }

    // The index of the first item at or after startIndex whose number is the
    // message number; -1 when none.
    int UidlIndexGet(qint64 messageNumber, int startIndex) const;
    // The UIDL of the message, "" when not listed.
    QString UidlOf(qint64 messageNumber) const;

private:
    QList<Item> items_;
};
