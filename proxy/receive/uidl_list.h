// A fetch connection's UIDL list: one item per message, the UIDL and the
// message number, read from the engine's listing file.
#pragma once

#include <QHash>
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
    void clear() {
        items_.clear();
        listed_.clear();
    }
    int count() const { return static_cast<int>(items_.size()); }
    const Item& at(int index) const { return items_[index]; }

    // The index of the first item at or after startIndex whose number is the
    // message number; -1 when none.
    int UidlIndexGet(qint64 messageNumber, int startIndex) const;
    // The UIDL of the message, "" when not listed.
    QString UidlOf(qint64 messageNumber) const;
    // How many messages of the listing carry this UIDL. More than one is a
    // provider fault: the UIDL then names none of them.
    int Listed(const QString& uidl) const { return listed_.value(uidl); }

private:
    QList<Item> items_;
    QHash<QString, int> listed_;
};
