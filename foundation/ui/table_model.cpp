/*
 * Translates between Qt's zero-based indexes and the one-based rows of a Table, reading each value
 * at the moment a view asks for it. The constructor registers the model as an observer of the
 * table. Inserts, removals and resets then arrive as a call before and a call after the change,
 * which become Qt's begin and end calls; other changes arrive as one call and become signals.
 */
#include "foundation/ui/table_model.h"

#include "foundation/tables/image_list.h"

#include <QPixmap>

TableModel::TableModel(Table* table, QObject* parent) : QAbstractTableModel(parent), table_(table) {
    if (table_) table_->addObserver(this);
}

TableModel::~TableModel() {
    if (table_) table_->removeObserver(this);
}

int TableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !table_ ? 0 : table_->rowCount();
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !table_ ? 0 : table_->columnCount();
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!table_ || !index.isValid()) return QVariant();
    // The row is shifted but the cell column is not: index (0, 2) reads cell(1, 2), while the
    // caption of that column is columnText(3).
    const int row = index.row() + 1;
    if (role == Qt::DisplayRole) return table_->cell(row, index.column());
    if (role == Qt::DecorationRole && index.column() == 0) {
        // The list and the image number are chosen by the same flag, so a table without large
        // images falls back to both small ones.
        const bool large = largeIcons_ && table_->largeImageList();
        const ImageList* images = large ? table_->largeImageList() : table_->smallImageList();
        if (!images) return QVariant();
        const QPixmap picture =
            images->picture(large ? table_->largeImage(row) : table_->smallImage(row)).value<QPixmap>();
        if (!picture.isNull()) return picture;
    }
    return QVariant();
}

void TableModel::setLargeIcons(bool on) {
    if (largeIcons_ == on) return;
    largeIcons_ = on;
    // Only column 0 carries a picture, so the range stays in it; without rows there is no valid
    // index to name.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!table_ || role != Qt::DisplayRole) return QVariant();
    if (orientation == Qt::Horizontal) return table_->columnText(section + 1);
    return section + 1;
}

void TableModel::aboutToReset() { beginResetModel(); }
void TableModel::resetDone() { endResetModel(); }
// Both ends are inclusive: table rows 3 to 4 are announced to Qt as 2 to 3.
void TableModel::aboutToInsertRows(int first, int last) { beginInsertRows(QModelIndex(), first - 1, last - 1); }
void TableModel::rowsInserted() { endInsertRows(); }
void TableModel::aboutToRemoveRows(int first, int last) { beginRemoveRows(QModelIndex(), first - 1, last - 1); }
void TableModel::rowsRemoved() { endRemoveRows(); }

void TableModel::rowsChanged(int first, int last) {
    if (columnCount() == 0) return;
    emit dataChanged(index(first - 1, 0), index(last - 1, columnCount() - 1));
}

void TableModel::columnsChanged() {
    // A header's text may have changed with its width.
    if (table_ && table_->columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, table_->columnCount() - 1);
    emit columnLayoutChanged();
}
void TableModel::displayStateChanged() { emit displayChanged(); }

void TableModel::tableDestroyed() {
    // Clearing the pointer inside the reset makes views ask again and find no rows, and keeps the
    // destructor from calling the table.
    beginResetModel();
    table_ = nullptr;
    endResetModel();
}
