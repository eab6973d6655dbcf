// Shows a Table in Qt item views: one row per table row, one column per cell,
// the header texts as captions and the small row image as decoration. The
// table stays the only holder of the data; the model follows its changes.
#pragma once

#include "foundation/tables/table.h"

#include <QAbstractTableModel>

class TableModel : public QAbstractTableModel, private TableObserver {
    Q_OBJECT
public:
    explicit TableModel(Table* table, QObject* parent = nullptr);
    ~TableModel() override;

    Table* table() const { return table_; }
    // The large row images as decoration (the icon view) rather than the small.
    void setLargeIcons(bool on);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // Widths or display positions changed: views re-apply them from the table.
    void columnLayoutChanged();
    // Visibility, focus, selection, view mode or scroll position changed.
    void displayChanged();

private:
    void aboutToReset() override;
    void resetDone() override;
    void aboutToInsertRows(int first, int last) override;
    void rowsInserted() override;
    void aboutToRemoveRows(int first, int last) override;
    void rowsRemoved() override;
    void rowsChanged(int first, int last) override;
    void columnsChanged() override;
    void displayStateChanged() override;
    void tableDestroyed() override;

    Table* table_;
    bool largeIcons_ = false;
};
