// The mailbox window's main list (and the accounts' sub list) on screen: a
// report view of the list's Table, its columns shown, sized and ordered as
// the table says, hidden while the table is (a long fill), and sorted once by
// a click on a column header.
#pragma once

#include <QTableView>

class Table;
class TableModel;

class NodeListView : public QTableView {
    Q_OBJECT
public:
    NodeListView(Table& table, QWidget* parent = nullptr);

    TableModel* tableModel() const { return model_; }

private:
    void followTable();
    void selectionFromTable();
    void selectionToTable(const QItemSelection& selected, const QItemSelection& deselected);
    void headerClicked(int section);

    Table& table_;
    TableModel* model_;
    bool selectionQueued_ = false;
    bool syncing_ = false;
};
