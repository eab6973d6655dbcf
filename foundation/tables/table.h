// A table of text cells: the data behind every list of records and every
// list that a window shows. Plain data, no widget: a view shows it through
// TableModel. Rows count from 1; cell 0 is a row's item text, cells 1 to
// columnCount() - 1 its sub-items. Out-of-range reads give "", out-of-range
// writes change nothing.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class ImageList;

// One row: its cells side by side in one text with the end of each cell, so
// that a row of many cells costs two allocations. Cells beyond cellCount()
// read as empty.
class TableRow {
public:
    int cellCount() const { return static_cast<int>(ends_.size()); }
    QStringView cellView(int column) const;
    void setCell(int column, QStringView text);
    // Adds a cell after the last one.
    void appendCell(QStringView text);
    // Replaces every cell: text holds them side by side, ends[i] is where
    // cell i ends in it.
    void assignCells(QStringView text, const qsizetype* ends, int count);
    qsizetype textSize() const { return text_.size(); }

    int largeImage = 0;  // index into the table's image lists, 0 for none
    int smallImage = 0;
    bool selected = false;
    // The row with the focus; at most one row of a list is marked.
    bool current = false;

private:
    QString text_;
    QList<qsizetype> ends_;
};

struct TableColumn {
    QString text;
    double width = 0;  // twips; 0 hides the column
    int position = 0;  // display position; columns of equal position show in column order
};

// Told about every change, so that a model can keep its views in step.
class TableObserver {
public:
    virtual ~TableObserver() = default;
    virtual void aboutToReset() = 0;
    virtual void resetDone() = 0;
    virtual void aboutToInsertRows(int first, int last) = 0;
    virtual void rowsInserted() = 0;
    virtual void aboutToRemoveRows(int first, int last) = 0;
    virtual void rowsRemoved() = 0;
    virtual void rowsChanged(int first, int last) = 0;
    virtual void columnsChanged() = 0;  // widths, positions or texts of headers
    virtual void displayStateChanged() = 0;
    virtual void tableDestroyed() = 0;
};

class Table {
public:
    static constexpr int kReportView = 3;
    static constexpr double kDefaultColumnWidth = 1440;

    // Measures a text in twips for auto-size: the default counts half-width
    // and full-width characters, whatever font a view shows it in; a test
    // may install a measure of its own.
    using TextMeasure = std::function<double(const QString&)>;

    Table();
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Rows.
    int rowCount() const { return static_cast<int>(rows_.size()); }
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    int addRow(const QString& itemText);                // returns its row number
    int insertRow(int at, const QString& itemText);     // 1..rowCount()+1, else 0
    void appendRows(std::vector<TableRow>&& rows);      // one notification for all
    void removeRow(int row);
    // Removes every row whose flag is set (drop[i] for row i + 1) in one
    // pass, the others keeping their order; one reset for the views.
    void removeRows(const std::vector<bool>& drop);
    void clearRows();
    const TableRow* row(int row) const;                 // null when out of range
    int largeImage(int row) const;
    int smallImage(int row) const;
    void setRowImages(int row, int large, int small);

    // Columns (headers count from 1; header n describes cell n - 1).
    int columnCount() const { return static_cast<int>(columns_.size()); }
    void addColumn(const QString& text);
    void clearColumns();
    QString columnText(int header) const;
    void setColumnText(int header, const QString& text);
    double columnWidth(int header) const;
    void setColumnWidth(int header, double twips);
    // Display position 1..columnCount(), as set (two columns may share one).
    int columnPosition(int header) const;
    void setColumnPosition(int header, int position);
    // Sizes the column to the widest of its cells and its header.
    void autoSizeColumn(int header);
    void setTextMeasure(TextMeasure measure);

    // Kind and images.
    std::int16_t kind() const { return kind_; }
    void setKind(std::int16_t kind) { kind_ = kind; }
    ImageList* largeImageList() const { return largeImages_; }
    ImageList* smallImageList() const { return smallImages_; }
    void setImageLists(ImageList* large, ImageList* small);

    // The text order of sorts and bisections: character by character, letter
    // case ignored (simple case folding).
    static int compareText(QStringView a, QStringView b);

    // Sorting: the key and order are remembered; sortRows() sorts once by them
    // in compareText order, keeping the order of equal keys.
    std::int16_t sortKey() const { return sortKey_; }
    int sortOrder() const { return sortOrder_; }
    void setSortKey(std::int16_t column, int order);
    void sortRows();
    // Puts the rows in the given order: order[i] is the 1-based number of
    // the row that becomes row i + 1 (a permutation of 1..rowCount(), else
    // nothing changes). One reset for the views.
    void reorderRows(const std::vector<int>& order);

    // Display state of a shown table.
    int viewMode() const { return viewMode_; }
    void setViewMode(int mode);
    bool multiSelect() const { return multiSelect_; }
    void setMultiSelect(bool on);
    bool isSelected(int row) const;
    void setSelected(int row, bool selected);
    // The row with the focus, 0 for none. It is a mark on the row, so it
    // follows its row through inserts, removals and sorts and goes with the
    // rows a refill replaces: never another row that came to stand at its
    // number. setCurrentRow(0) clears it.
    int currentRow() const;
    void setCurrentRow(int row);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    // A disabled list takes no clicks or keys while a long fill pumps events.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Asks the views for the keyboard focus. A view that follows the asks
    // takes each once (takeFocusRequest: true when one was waiting, which
    // it clears); hasFocusRequest() tells whether any was made and not taken.
    bool hasFocusRequest() const { return focus_; }
    void requestFocus();
    bool takeFocusRequest();
    void requestFront();
    int frontRequests() const { return frontRequests_; }
    // Asks the views to bring a row into sight, once: a view follows each
    // request a single time, at its next look at the table, never again at a
    // later change (the family may have scrolled away since). scrolledTo()
    // is the row asked last; scrollRequests() counts the requests.
    void scrollTo(int row);
    int scrolledTo() const { return scrolledTo_; }
    int scrollRequests() const { return scrollRequests_; }
    void redraw();

    void addObserver(TableObserver* observer);
    void removeObserver(TableObserver* observer);

private:
    void rowsChanged(int first, int last);
    void columnsChanged();
    void displayChanged();
    void mutated(int column = -1);

    std::vector<TableRow> rows_;
    QList<TableColumn> columns_;
    std::int16_t kind_ = -1;
    ImageList* largeImages_ = nullptr;
    ImageList* smallImages_ = nullptr;
    std::int16_t sortKey_ = 0;
    int sortOrder_ = 0;
    // The rows are known to be in this order until they change.
    int sortedKey_ = -1;
    int sortedOrder_ = 0;
    int viewMode_ = kReportView;
    bool multiSelect_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    bool focus_ = false;
    int frontRequests_ = 0;
    int scrolledTo_ = 0;
    int scrollRequests_ = 0;
    // Where the current row was found last; checked before it is trusted.
    mutable int currentSeen_ = 0;
    TextMeasure measure_;
    std::vector<TableObserver*> observers_;
};
