// Keeps a QHeaderView in step with the column layout of the table it shows:
// a column of width 0 is hidden, the others take their width (twips at the
// screen's resolution) and stand in the order of their display positions.
// A user who drags a section or its edge writes the change back to the table.
// The icon and list views show the first column alone, across the view.
#pragma once

#include <QObject>

class QHeaderView;
class TableModel;

class TableHeaderLayout : public QObject {
    Q_OBJECT
public:
    // Follows the model's layout changes from now on and applies it once.
    TableHeaderLayout(TableModel* model, QHeaderView* header);

    void apply();
    void setFirstColumnOnly(bool on);

private:
    void sectionMoved();
    void sectionResized(int logical, int oldSize, int newSize);

    TableModel* model_;
    QHeaderView* header_;
    bool applying_ = false;
    bool firstOnly_ = false;
};
