// The column choice of each kind of list the mailbox window shows: which
// columns show (one digit per column: 0 hidden, 1 shown, 2 or more shown and
// the sort column) and in what order (two digits per column, its position).
// Kept in section "TreeForm", read once when the window loads and written
// once when it unloads.
#pragma once

#include <QMap>
#include <QString>

class ListColumnChoice {
public:
    // The list kinds that have a stored choice: 7, 8, 9, 10, 11, 16, 17, 19.
    static bool HasChoice(int listKind);

    // Every kind at its default: no order, the default shown columns.
    ListColumnChoice();

    QString ListColumnShow(int listKind) const { return show_.value(listKind); }
    QString ListColumnOrder(int listKind) const { return order_.value(listKind); }
    // Kinds without a stored choice keep nothing.
    void setShow(int listKind, const QString& text);
    void setOrder(int listKind, const QString& text);

    // Reads or writes every kind's pair in the settings of the mailbox window.
    void load();
    void save() const;

private:
    QMap<int, QString> show_;
    QMap<int, QString> order_;
};
