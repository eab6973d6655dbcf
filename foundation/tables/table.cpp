/*
 * Stores a table as rows of joined cell text plus column records, and tells registered observers
 * when rows, columns or display state change. Inserts, removals and resets are announced before
 * and after; cell, column and display changes once, afterwards. Rows and headers count from 1 but
 * cells from 0, so header h describes cell h - 1. Sorting takes two steps, setSortKey and then
 * sortRows, and the order last sorted by is remembered until a change could break it.
 */
#include "foundation/tables/table.h"

#include <algorithm>
#include <utility>

namespace {

// Twips per character cell of the default measure: about an 8-point font.
constexpr double kHalfWidthTwips = 105;
constexpr double kCellPaddingTwips = 180;

// The second range is the half-width katakana forms, which fill one character cell where other
// characters from U+0100 up count as two.
bool isHalfWidth(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x0100 || (u >= 0xFF61 && u <= 0xFF9F);
}

// Counts UTF-16 units: "ab" gives 2 * 105 + 180 = 390 twips, two kanji 4 * 105 + 180 = 600.
double defaultMeasure(const QString& text) {
    double units = 0;
    for (QChar c : text) units += isHalfWidth(c) ? 1 : 2;
    return units * kHalfWidthTwips + kCellPaddingTwips;
}

}  // namespace

// ends_ holds where each cell stops in text_, so a cell begins where its left neighbour ends: "ab"
// and "c" are stored as "abc" with ends 2 and 3. The view points into text_ and is good only until
// the row changes.
QStringView TableRow::cellView(int column) const {
    if (column < 0 || column >= cellCount()) return QStringView();
    const qsizetype start = column == 0 ? 0 : ends_[column - 1];
    return QStringView(text_).mid(start, ends_[column] - start);
}

void TableRow::setCell(int column, QStringView text) {
    if (column < 0) return;
    if (column >= cellCount()) {
        // A cell that was never stored reads as empty anyway, so an empty text adds nothing; a
        // filled one first gets empty cells up to its column.
        if (text.isEmpty()) return;
        while (cellCount() < column) appendCell(QStringView());
        appendCell(text);
        return;
    }
    const qsizetype start = column == 0 ? 0 : ends_[column - 1];
    // Each end from this cell on shifts by the change in length: writing "xyz" over "ab" where the
    // ends are 2 and 3 gives delta 1 and ends 3 and 4.
    const qsizetype delta = text.size() - (ends_[column] - start);
    text_.replace(start, ends_[column] - start, text.data(), text.size());
    for (qsizetype c = column; c < ends_.size(); ++c) ends_[c] += delta;
}

void TableRow::appendCell(QStringView text) {
    text_.append(text);
    ends_.append(text_.size());
}

// The ends are taken unchecked: they must not fall from one cell to the next, and the last must
// equal the text's length, or a later appendCell would start its cell in the wrong place.
void TableRow::assignCells(QStringView text, const qsizetype* ends, int count) {
    text_ = text.toString();
    ends_ = QList<qsizetype>(ends, ends + count);
}

// Compares unit by unit with letter case folded, ASCII without the Unicode lookup. Letters fold to
// lower case, so "_" (0x5F) sorts before "a" and "A" alike; when one text begins the other, the
// shorter comes first.
int Table::compareText(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y) continue;
        x = x < 0x80 ? (x >= u'A' && x <= u'Z' ? x + 32 : x) : QChar::toCaseFolded(x);
        y = y < 0x80 ? (y >= u'A' && y <= u'Z' ? y + 32 : y) : QChar::toCaseFolded(y);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

Table::Table() = default;

Table::~Table() {
    // Walks a copy, because an observer that calls removeObserver from tableDestroyed changes the
    // list itself.
    const auto observers = observers_;
    for (TableObserver* o : observers) o->tableDestroyed();
}

// ---- rows

QString Table::cell(int row, int column) const {
    // The column is checked against the headers, not the row's stored cells: text in a cell
    // without a column is kept but reads as empty here.
    if (row < 1 || row > rowCount() || column < 0 || column >= columnCount()) return QString();
    return rows_[row - 1].cellView(column).toString();
}

void Table::setCell(int row, int column, const QString& text) {
    if (row < 1 || row > rowCount() || column < 0 || column >= columnCount()) return;
    rows_[row - 1].setCell(column, text);
    mutated(column);
    rowsChanged(row, row);
}

int Table::addRow(const QString& itemText) {
    return insertRow(rowCount() + 1, itemText);
}

int Table::insertRow(int at, const QString& itemText) {
    // One past the last row is allowed and appends; row numbers start at 1, so 0 can mean that
    // nothing was inserted.
    if (at < 1 || at > rowCount() + 1) return 0;
    for (TableObserver* o : observers_) o->aboutToInsertRows(at, at);
    TableRow r;
    r.appendCell(itemText);
    rows_.insert(rows_.begin() + (at - 1), std::move(r));
    mutated();
    for (TableObserver* o : observers_) o->rowsInserted();
    return at;
}

void Table::appendRows(std::vector<TableRow>&& rows) {
    if (rows.empty()) return;
    const int first = rowCount() + 1;
    const int last = rowCount() + static_cast<int>(rows.size());
    for (TableObserver* o : observers_) o->aboutToInsertRows(first, last);
    // An empty table takes over the whole vector, otherwise the rows are moved in one by one. With
    // 3 rows held and 2 handed in, observers hear of rows 4 to 5.
    if (rows_.empty()) {
        rows_ = std::move(rows);
    } else {
        rows_.reserve(rows_.size() + rows.size());
        std::move(rows.begin(), rows.end(), std::back_inserter(rows_));
    }
    rows.clear();
    mutated();
    for (TableObserver* o : observers_) o->rowsInserted();
}

void Table::removeRow(int row) {
    if (row < 1 || row > rowCount()) return;
    for (TableObserver* o : observers_) o->aboutToRemoveRows(row, row);
    // Taking a row out leaves the others in order, so the remembered sort still holds and mutated
    // is not called.
    rows_.erase(rows_.begin() + (row - 1));
    for (TableObserver* o : observers_) o->rowsRemoved();
}

void Table::removeRows(const std::vector<bool>& drop) {
    const size_t rows = std::min(drop.size(), rows_.size());
    const auto first = std::find(drop.begin(), drop.begin() + qsizetype(rows), true);
    if (first == drop.begin() + qsizetype(rows)) return;
    for (TableObserver* o : observers_) o->aboutToReset();
    // Packs the kept rows towards the front; drop[i] stands for row i + 1, and rows past the end
    // of drop stay. With 4 rows and drop {false, true, false}, rows 3 and 4 move to places 2 and 3
    // and the last place is erased.
    size_t kept = size_t(first - drop.begin());
    for (size_t i = kept; i < rows_.size(); ++i)
        if (i >= rows || !drop[i]) rows_[kept++] = std::move(rows_[i]);
    rows_.erase(rows_.begin() + qsizetype(kept), rows_.end());
    for (TableObserver* o : observers_) o->resetDone();
}

void Table::clearRows() {
    if (rows_.empty()) return;
    for (TableObserver* o : observers_) o->aboutToReset();
    rows_.clear();
    sortedKey_ = -1;
    for (TableObserver* o : observers_) o->resetDone();
}

// The pointer must not be held across a call that adds, removes or reorders rows.
const TableRow* Table::row(int row) const {
    return row >= 1 && row <= rowCount() ? &rows_[row - 1] : nullptr;
}

int Table::largeImage(int row) const {
    const TableRow* r = this->row(row);
    return r ? r->largeImage : 0;
}

int Table::smallImage(int row) const {
    const TableRow* r = this->row(row);
    return r ? r->smallImage : 0;
}

void Table::setRowImages(int row, int large, int small) {
    if (row < 1 || row > rowCount()) return;
    rows_[row - 1].largeImage = large;
    rows_[row - 1].smallImage = small;
    rowsChanged(row, row);
}

// ---- columns

void Table::addColumn(const QString& text) {
    for (TableObserver* o : observers_) o->aboutToReset();
    // The new column is shown last: its position is the count including itself.
    columns_.append(TableColumn{text, kDefaultColumnWidth, columnCount() + 1});
    for (TableObserver* o : observers_) o->resetDone();
}

void Table::clearColumns() {
    if (columns_.isEmpty()) return;
    for (TableObserver* o : observers_) o->aboutToReset();
    columns_.clear();
    for (TableObserver* o : observers_) o->resetDone();
}

QString Table::columnText(int header) const {
    return header >= 1 && header <= columnCount() ? columns_[header - 1].text : QString();
}

void Table::setColumnText(int header, const QString& text) {
    if (header < 1 || header > columnCount()) return;
    columns_[header - 1].text = text;
    columnsChanged();
}

double Table::columnWidth(int header) const {
    return header >= 1 && header <= columnCount() ? columns_[header - 1].width : 0;
}

void Table::setColumnWidth(int header, double twips) {
    if (header < 1 || header > columnCount()) return;
    columns_[header - 1].width = std::max(0.0, twips);
    columnsChanged();
}

int Table::columnPosition(int header) const {
    return header >= 1 && header <= columnCount() ? columns_[header - 1].position : 0;
}

void Table::setColumnPosition(int header, int position) {
    if (header < 1 || header > columnCount()) return;
    // The other columns keep their numbers, so two can share one until the caller sets them too.
    columns_[header - 1].position = std::clamp(position, 1, columnCount());
    columnsChanged();
}

void Table::autoSizeColumn(int header) {
    if (header < 1 || header > columnCount()) return;
    const TextMeasure& measure = measure_ ? measure_ : TextMeasure(defaultMeasure);
    // The heading is measured as well, so a column of empty cells still fits its title.
    double widest = measure(columns_[header - 1].text);
    for (int r = 1; r <= rowCount(); ++r) {
        const QString text = cell(r, header - 1);
        if (!text.isEmpty()) widest = std::max(widest, measure(text));
    }
    setColumnWidth(header, widest);
}

void Table::setTextMeasure(TextMeasure measure) { measure_ = std::move(measure); }

void Table::setImageLists(ImageList* large, ImageList* small) {
    largeImages_ = large;
    smallImages_ = small;
    if (!rows_.empty()) rowsChanged(1, rowCount());
}

// ---- sorting

void Table::setSortKey(std::int16_t column, int order) {
    // Moves no rows; the order takes effect at the next sortRows. An order other than 0 means
    // descending.
    sortKey_ = column;
    sortOrder_ = order;
}

void Table::sortRows() {
    const int key = sortKey_;
    const bool descending = sortOrder_ != 0;
    // A table already in this order stays as it is: sorting it again would
    // give the same rows, and the mail-box finds sort before every probe.
    if (sortedKey_ == key && sortedOrder_ == sortOrder_) return;
    // The keys are sorted beside their row numbers, equal keys by their
    // place (a stable sort), and the rows moved once into that order: a
    // row is a text and a list, a pair two words. Rows already in order (an
    // index file as it was saved) cost one pass; of a table in order up to
    // some rows added at its end only those rows are sorted and merged in.
    std::vector<std::pair<QStringView, int>> keys;
    // The keys are views into the rows' own texts, so all comparing must be over before the rows
    // are moved. A key column out of range gives empty keys, which are all equal, and the rows
    // stay put.
    keys.reserve(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) keys.emplace_back(rows_[i].cellView(key), int(i));
    const auto before = [descending](const std::pair<QStringView, int>& a, const std::pair<QStringView, int>& b) {
        const int c = compareText(a.first, b.first);
        if (c != 0) return descending ? c > 0 : c < 0;
        // Ties go by place in descending order too, so equal rows are not reversed.
        return a.second < b.second;
    };
    // For ascending keys "a", "c", "b" the ordered part ends before "b"; that tail is sorted alone
    // and merged in, and the rows are taken in the order 0, 2, 1.
    const auto unsorted = std::is_sorted_until(keys.begin(), keys.end(), before);
    if (unsorted != keys.end()) {
        for (TableObserver* o : observers_) o->aboutToReset();
        std::sort(unsorted, keys.end(), before);
        std::inplace_merge(keys.begin(), unsorted, keys.end(), before);
        std::vector<TableRow> sorted;
        sorted.reserve(rows_.size());
        for (const auto& k : keys) sorted.push_back(std::move(rows_[size_t(k.second)]));
        rows_ = std::move(sorted);
        for (TableObserver* o : observers_) o->resetDone();
    }
    sortedKey_ = key;
    sortedOrder_ = sortOrder_;
}

void Table::reorderRows(const std::vector<int>& order) {
    if (order.size() != rows_.size()) return;
    // Each entry is the old number of the row to put at that place: {3, 1, 2} brings row 3 to the
    // top. The rows are moved out one by one, so a repeated number would yield an emptied row and
    // lose another; such an order changes nothing.
    std::vector<bool> seen(rows_.size(), false);
    for (int from : order) {
        if (from < 1 || from > rowCount() || seen[from - 1]) return;
        seen[from - 1] = true;
    }
    for (TableObserver* o : observers_) o->aboutToReset();
    std::vector<TableRow> sorted;
    sorted.reserve(rows_.size());
    for (int from : order) sorted.push_back(std::move(rows_[from - 1]));
    rows_ = std::move(sorted);
    sortedKey_ = -1;
    for (TableObserver* o : observers_) o->resetDone();
}

// Forgets the remembered order when it may no longer hold. A change to a column other than the
// sorted one keeps it, so the next sortRows can still return at once.
void Table::mutated(int column) {
    if (column < 0 || column == sortedKey_) sortedKey_ = -1;
}

// ---- display state

void Table::setViewMode(int mode) {
    viewMode_ = mode;
    displayChanged();
}

void Table::setMultiSelect(bool on) {
    multiSelect_ = on;
    displayChanged();
}

bool Table::isSelected(int row) const {
    const TableRow* r = this->row(row);
    return r && r->selected;
}

void Table::setSelected(int row, bool selected) {
    if (row < 1 || row > rowCount()) return;
    // Touches this row alone; the selection of other rows stays, whatever setMultiSelect was
    // given.
    rows_[row - 1].selected = selected;
    displayChanged();
}

int Table::currentRow() const {
    // The mark travels with its row, while currentSeen_ only remembers where it was last found.
    // After an insert, removal or sort that place may be wrong, so it is checked first and the
    // rows are searched if it fails.
    if (const TableRow* seen = row(currentSeen_); seen && seen->current) return currentSeen_;
    currentSeen_ = 0;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].current) return currentSeen_ = int(i) + 1;
    return 0;
}

void Table::setCurrentRow(int row) {
    const int before = currentRow();
    // Row 0 is valid and leaves no row current; setting the same row again sends no notice.
    if (row < 0 || row > rowCount() || row == before) return;
    if (before > 0) rows_[size_t(before - 1)].current = false;
    if (row > 0) rows_[size_t(row - 1)].current = true;
    currentSeen_ = row;
    displayChanged();
}

void Table::setVisible(bool visible) {
    visible_ = visible;
    displayChanged();
}

void Table::setEnabled(bool enabled) {
    enabled_ = enabled;
    displayChanged();
}

void Table::requestFocus() {
    focus_ = true;
    displayChanged();
}

// Reading the request clears it, so several requests made before it is taken count as one.
bool Table::takeFocusRequest() { return std::exchange(focus_, false); }

void Table::requestFront() {
    ++frontRequests_;
    displayChanged();
}

void Table::scrollTo(int row) {
    scrolledTo_ = row;
    // The count rises even for the same row, so a repeated scroll can be told from an old one. The
    // row is stored without a range check.
    ++scrollRequests_;
    displayChanged();
}

void Table::redraw() {
    if (!rows_.empty()) rowsChanged(1, rowCount());
}

void Table::addObserver(TableObserver* observer) {
    // An observer is listed once at most, so adding it twice does not double its notices.
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void Table::removeObserver(TableObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Table::rowsChanged(int first, int last) {
    // Notices walk the live list, unlike the destructor, so an observer must not add or remove
    // observers while it handles one.
    for (TableObserver* o : observers_) o->rowsChanged(first, last);
}

void Table::columnsChanged() {
    for (TableObserver* o : observers_) o->columnsChanged();
}

void Table::displayChanged() {
    for (TableObserver* o : observers_) o->displayStateChanged();
}
