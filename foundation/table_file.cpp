/*
 * Moves tables between memory and CP932 text files whose rows are quoted, comma-separated fields
 * ending in CR LF. A load decodes the whole file, parses it line by line and appends the rows in
 * one batch before setting their icons. Both ways of saving, the full rewrite and the single
 * appended row, build their lines with RowLine, so the format and the password protection stay the
 * same. SaveDirtyTables runs the full rewrite for mail boxes marked in TableChangedFlags and
 * clears a mark only after a successful save.
 */
#include "foundation/table_file.h"

#include "foundation/comma_number.h"
#include "foundation/row_icon_hook.h"
#include "foundation/table.h"
#include "foundation/table_busy.h"
#include "foundation/table_kind.h"
#include "foundation/table_registry.h"
#include "foundation/table_texts.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/data_protection.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr char16_t kQuote = u'"';
constexpr char16_t kApostrophe = u'\'';
constexpr int kIconNone = 100;
constexpr int kIconMail = 1;

bool isPasswordCell(const Table& table, int column) {
    return table.kind() == TableKinds::kAcount && column == AcountRow::kPassword;
}

// A cell as written between its quotes: quotes become apostrophes and no CR LF
// is left (each becomes LF, repeatedly, so "\r\r\n" cannot turn into a new CR LF).
void appendCellText(QString& out, const QString& cell) {
    // A lone CR also takes the slow path but comes through unchanged, since only CR LF pairs are
    // replaced there.
    bool plain = true;
    for (QChar c : cell)
        if (c == kQuote || c == u'\r') {
            plain = false;
            break;
        }
    if (plain) {
        out += cell;
        return;
    }
    QString t = cell;
    // The format has no escape for a quote: one left inside a cell would end the field early in
    // parseLine. fieldText turns the apostrophes back on load.
    t.replace(kQuote, kApostrophe);
    while (t.contains(QLatin1String("\r\n"))) t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out += t;
}

// The password cell in memory is the plain password; on disk it is protected.
// A value that is still in protected form (its key was not available at the
// load) goes back as it came, so it is never lost.
bool protectedPassword(const QString& cell, QString& stored) {
    if (cell.isEmpty() || DataProtection::isProtected(cell)) {
        stored = cell;
        return true;
    }
    std::optional<QString> p = DataProtection::protect(cell);
    // Failing here fails the whole save, so a password that cannot be protected is never written
    // in plain form.
    if (!p) return false;
    stored = *p;
    return true;
}

// When unprotecting fails, the protected text itself becomes the cell, and protectedPassword later
// writes it back unchanged.
QString readPassword(const QString& field) {
    if (!DataProtection::isProtected(field)) return field;
    std::optional<QString> plain = DataProtection::unprotect(field);
    return plain ? *plain : field;
}

QString fieldText(const char16_t* begin, const char16_t* end) {
    if (begin == end) return QString();
    QString f(reinterpret_cast<const QChar*>(begin), end - begin);
    if (std::find(begin, end, kApostrophe) != end) f.replace(kApostrophe, kQuote);
    return f;
}

// One line of a file: the quoted fields from the left, at most n of them;
// text between a closing and the next opening quote is skipped.
void parseLine(const char16_t* p, const char16_t* end, int n, TableRow& row) {
    // A line may yield fewer than n cells: with n = 3, the line "a","b","c without its last quote
    // gives only a and b. Commas between quotes belong to the field.
    for (int j = 0; j < n; ++j) {
        const char16_t* open = std::find(p, end, kQuote);
        if (open == end) return;
        const char16_t* close = std::find(open + 1, end, kQuote);
        if (close == end) return;
        row.cells.append(fieldText(open + 1, close));
        p = close + 1;
    }
}

// With keepDeleted 0, rows in the deleted state are left out of the file; any other value writes
// all rows. The full text is built first, so a row that fails leaves the existing file untouched.
bool writeRows(const Table& table, const QString& path, int keepDeleted) {
    const QString deleted = QString::fromUtf16(TableTexts::kDeletedState);
    QString text;
    // Only a capacity guess of 8 characters per column plus CR LF: 1000 rows of 10 columns reserve
    // 1000 * 82 = 82000. The cast keeps the product from overflowing int.
    text.reserve(static_cast<qsizetype>(table.rowCount()) * (table.columnCount() * 8 + 2));
    for (int row = 1; row <= table.rowCount(); ++row) {
        if (keepDeleted == 0 && table.cell(row, MailRow::kState) == deleted) continue;
        if (!TableFile::RowLine(table, row, text)) return false;
    }
    return AtomicFile::write(path, Cp932::encode(text));
}

}  // namespace

namespace TableFile {

// Appends to out, where rows count from 1 and columns from 0. On false, out already holds part of
// the row, so the caller must discard it.
bool RowLine(const Table& table, int row, QString& out) {
    const int n = table.columnCount();
    for (int c = 0; c < n; ++c) {
        if (c > 0) out += QLatin1Char(',');
        out += kQuote;
        if (isPasswordCell(table, c)) {
            QString stored;
            if (!protectedPassword(table.cell(row, c), stored)) return false;
            out += stored;
        } else {
            appendCellText(out, table.cell(row, c));
        }
        out += kQuote;
    }
    out += QLatin1String("\r\n");
    return true;
}

void AppendRowsFromText(Table& table, const QString& text, int iconKind, int sizeFlag) {
    const int n = table.columnCount();
    if (n == 0 || text.isEmpty()) return;
    const bool reformatSize = iconKind == kIconMail && sizeFlag == -1 && n > MailRow::kSize;
    const bool account = table.kind() == TableKinds::kAcount && n > AcountRow::kPassword;
    std::vector<TableRow> rows;
    const QStringView all(text);
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype eol = all.indexOf(QLatin1String("\r\n"), pos);
        // A last line without CR LF still counts: it runs to the end of the text, and pos then
        // passes the end and stops the loop.
        if (eol < 0) eol = all.size();
        if (eol > pos) {
            TableRow row;
            row.cells.reserve(n);
            parseLine(all.utf16() + pos, all.utf16() + eol, n, row);
            if (!row.cells.isEmpty()) {
                // A short line may lack this cell, so the row's own size is checked as well as the
                // table's column count.
                if (reformatSize && row.cells.size() > MailRow::kSize)
                    row.cells[MailRow::kSize] = AllDEF::CommaNumFormat(AllDEF::CommaNumRead(row.cells[MailRow::kSize]));
                if (account && row.cells.size() > AcountRow::kPassword)
                    row.cells[AcountRow::kPassword] = readPassword(row.cells[AcountRow::kPassword]);
                rows.push_back(std::move(row));
            }
        }
        pos = eol + 2;
    }
    // Taken before the append, so that only new rows get icons: with 5 rows present and 3 added,
    // the loop covers rows 6 to 8. The count must likewise be read before rows is moved away.
    const int first = table.rowCount() + 1;
    const int added = static_cast<int>(rows.size());
    table.appendRows(std::move(rows));
    RowIconSetter setIcon = InstalledRowIconSetter();
    if (setIcon && iconKind != kIconNone)
        for (int r = first; r < first + added; ++r) setIcon(table, r, iconKind, -1);
}

}  // namespace TableFile

namespace LVBaseModule {

// Adds to whatever the table already holds, so loading twice doubles the rows. A missing,
// unreadable or empty file leaves the table as it is, with no report to the caller.
void LoadTableFile(Table& table, const QString& path, int iconKind, int sizeFlag) {
    if (!QFileInfo::exists(path)) return;
    TableBusyGuard busy;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    file.close();
    if (bytes.isEmpty()) return;
    TableFile::AppendRowsFromText(table, Cp932::decode(bytes), iconKind, sizeFlag);
}

bool SaveTableFile(const Table& table, const QString& path, int keepDeleted, int lockFlag) {
    TableBusyGuard busy(lockFlag == -1);
    return writeRows(table, path, keepDeleted);
}

}  // namespace LVBaseModule

namespace LVModule {

// Adds to the end of the file in place, without the atomic replacement SaveTableFile uses. The
// line is complete before the file is opened, so a bad row number or a failed password neither
// creates nor touches it.
bool AppendTableRow(const Table& table, int row, const QString& path) {
    if (row < 1 || row > table.rowCount()) return false;
    QString line;
    if (!TableFile::RowLine(table, row, line)) return false;
    const QByteArray bytes = Cp932::encode(line);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    // Buffered bytes may reach the disk only in close(), so the error is checked after it; the
    // byte count alone would miss a failed flush.
    return written && file.error() == QFileDevice::NoError;
}

bool SaveDirtyTables(int force) {
    static bool running = false;
    // An unforced call made during a run saves nothing and still returns true, leaving the work to
    // the run under way.
    if (force == 0 && running) return true;
    // A forced run inside another leaves the outer run's mark standing.
    const bool outer = running;
    running = true;
    bool allSaved = true;
    for (int i = 0; i < kMailBoxCount; ++i) {
        if (TableChangedFlags[i] != -1) continue;
        Table* table = TableList(i);
        // A marked box without a table is passed over: its mark stays, and it does not count as a
        // failure.
        if (!table) continue;
        // Deleted rows are kept in the file here. A failed box keeps its mark for the next call,
        // and the remaining boxes are still tried.
        if (LVBaseModule::SaveTableFile(*table, TableFileName(i), 1, -1))
            TableChangedFlags[i] = 0;
        else
            allSaved = false;
    }
    running = outer;
    return allSaved;
}

}  // namespace LVModule
