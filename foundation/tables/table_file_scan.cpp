#include "foundation/tables/table_file_scan.h"

#include "foundation/tables/box_check_record.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_loads.h"
#include "foundation/tables/table_registry.h"
#include "platform/cp932.h"
#include "platform/file_state.h"

#include <QFile>
#include <QHash>

#include <cstring>

namespace TableFile {

namespace {

// The fields of one line as the load's splitter takes them: quoted fields
// from the left, at most `columns`; an opening quote past them cuts the
// line, as does a field still open at the line's end.
struct LineScan {
    int cells = 0;
    bool cut = false;
    const char* cellStart = nullptr;  // the wanted column's text, when found
    const char* cellEnd = nullptr;
};

LineScan ScanLine(const char* s, const char* end, int columns, int column) {
    LineScan line;
    for (;;) {
        while (s < end && *s != '"') ++s;
        if (s == end) return line;
        if (line.cells == columns) {
            line.cut = true;
            ++s;
            continue;
        }
        const char* close = static_cast<const char*>(std::memchr(s + 1, '"', size_t(end - s - 1)));
        if (!close) {
            line.cut = true;
            return line;
        }
        if (line.cells == column) {
            line.cellStart = s + 1;
            line.cellEnd = close;
        }
        ++line.cells;
        s = close + 1;
    }
}

// A line's end: the next CR LF (a lone CR or LF stays inside the line).
const char* LineEnd(const char* s, const char* end) {
    for (;;) {
        const char* cr = static_cast<const char*>(std::memchr(s, '\r', size_t(end - s)));
        if (!cr || cr + 1 == end) return end;
        if (cr[1] == '\n') return cr;
        s = cr + 1;
    }
}

QString CellText(const char* start, const char* end) {
    QString text = Cp932::decode(QByteArrayView(start, end - start));
    text.replace(u'\'', u'"');
    return text;
}

}  // namespace

FileScan ScanFile(const QString& path, int columns, int column) {
    FileScan scan;
    QFile file(path);
    if (!file.exists()) {
        scan.read = true;
        return scan;
    }
    if (!file.open(QIODevice::ReadOnly)) return scan;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return scan;
    scan.read = true;
    const char* s = bytes.constData();
    const char* const end = s + bytes.size();
    while (s < end) {
        const char* lineEnd = LineEnd(s, end);
        const LineScan line = ScanLine(s, lineEnd, columns, column);
        s = lineEnd == end ? end : lineEnd + 2;
        if (line.cells == 0 && !line.cut) continue;
        if (line.cut || line.cells != columns) ++scan.broken;
        if (line.cells == 0) continue;
        ++scan.rows;
        if (column >= 0) scan.cells << (line.cellStart ? CellText(line.cellStart, line.cellEnd) : QString());
    }
    return scan;
}

int RowCountOfFile(const QString& path, int columns) {
    struct Known {
        FileState state;
        int columns = 0;
        int rows = 0;
    };
    static QHash<QString, Known> known;
    const std::optional<FileState> state = FileState::Of(path);
    const auto at = known.constFind(path);
    if (state && at != known.constEnd() && at->state == *state && at->columns == columns) return at->rows;
    // A box's index standing as the box check record says needs no read.
    if (const std::optional<int> recorded = state ? BoxCheckRecord::RecordedRows(path, *state) : std::nullopt) {
        known.insert(path, {*state, columns, *recorded});
        return *recorded;
    }
    const FileScan scan = ScanFile(path, columns);
    if (!scan.read) return -1;
    // The state taken before the read: a change meanwhile shows at the next look.
    if (state && state->settled()) known.insert(path, {*state, columns, scan.rows});
    else known.remove(path);
    return scan.rows;
}

int StoredRowCount(int box) {
    if (const Table* loaded = LoadedTableList(box)) return loaded->rowCount();
    const Table* pending = RegisteredTable(box);
    if (!pending) return 0;
    // Its file's rows, unless the file cannot be read: then only the load can tell.
    const int rows = RowCountOfFile(TableFileName(box), pending->columnCount());
    if (rows >= 0) return rows;
    const Table* table = TableList(box);
    return table ? table->rowCount() : 0;
}

}  // namespace TableFile
