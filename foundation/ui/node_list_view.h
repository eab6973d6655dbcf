// A list of records on screen (the mailbox window's main and sub lists, the
// pop-up's lists): the list's Table in the view its view mode names (the
// report view with its columns shown, sized and ordered as the table says;
// the icon and list views with the first column alone), hidden while the
// table is (a long fill), and sorted once by a click on a column header
// (or as its owner's rule says).
#pragma once

#include <QElapsedTimer>
#include <QTableView>

#include <functional>

class Table;
class TableHeaderLayout;
class TableModel;

class NodeListView : public QTableView {
    Q_OBJECT
public:
    NodeListView(Table& table, QWidget* parent = nullptr);

    TableModel* tableModel() const { return model_; }
    // Makes a row (1-based) the current one without announcing it.
    void currentRowSet(int row);
    // The owner's rule for a click on a column's title (the cell's column);
    // without one the view sorts by the column itself.
    std::function<void(int column)> columnClick;
    // From now on the list takes the keyboard focus when its table asks for
    // it, each ask once, as soon as the list is shown (a list that does not
    // leaves the asks unheeded).
    void followFocusRequests();
    // While doubleClicked is told: how long that double click was held back
    // because it came while its first press's pick was being announced
    // (the mail being shown); 0 for one that came after.
    qint64 openHeldMs() const { return openHeldMs_; }

signals:
    // The user picked a row: every click on a row, current already or not,
    // and the keys moving the current row; announced once the view's
    // selection took it. Not a row that became current because the rows
    // around it went away, nor the row a focus from the keys makes current.
    void rowPicked(int row);
    // A right click (or the menu key) asks for the list's menu there.
    void menuRequested(const QPoint& globalPos);
    // The Delete key on the list.
    void deletePressed();
    // Files and folders of the desktop were dropped on the list (full paths).
    void filesDropped(const QStringList& paths);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void followTable();
    void followViewMode();
    void selectionFromTable();
    void selectionToTable(const QItemSelection& selected, const QItemSelection& deselected);
    void headerClicked(int section);

    Table& table_;
    TableModel* model_;
    TableHeaderLayout* headerLayout_ = nullptr;
    int shownViewMode_ = -1;
    bool selectionQueued_ = false;
    bool syncing_ = false;
    bool rowsLeaving_ = false;
    bool focusing_ = false;
    // The table's scroll requests this view has followed.
    int scrollsFollowed_ = 0;
    bool followsFocus_ = false;
    // A scroll or focus asked for that the view has not followed yet.
    bool askPending() const;
    // The view makes a row current before it selects it, in a press and in
    // a key's handling alike: the row is announced once the handling is
    // over, so what the announcement starts (a mail shown, serving events
    // meanwhile) never runs between the two.
    void announcedAfter(const std::function<void()>& handling);
    bool handling_ = false;
    int pickedRow_ = 0;
    // A pick's announcement is under way (its mail being shown, serving
    // events meanwhile); a double click that comes then opens its row
    // (doubleClickedRow_) once the announcement is over.
    bool announcing_ = false;
    int doubleClickedRow_ = 0;
    QElapsedTimer doubleClickHeld_;
    qint64 openHeldMs_ = 0;
    void openRow(int row, qint64 heldMs = 0);
};
