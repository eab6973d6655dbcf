#include "foundation/tables/table_file.h"

#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/tables/exact_cell.h"
#include "foundation/tables/row_icon_hook.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_busy.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_texts.h"
#include "foundation/text/comma_number.h"
#include "foundation/truth.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/data_protection.h"
#include "platform/my_file_data.h"

#include <QFile>
#include <QHash>

#include <cerrno>

#include <sys/stat.h>


namespace {

constexpr char16_t kQuote = u'"';
constexpr char16_t kApostrophe = u'\'';
constexpr int kIconNone = 100;
constexpr int kIconMail = 1;

bool isPasswordCell(const Table& table, int column) {
    return table.kind() == TableKinds::kAcount && column == AcountRow::kPassword;
}

// Builds the text of a file in one buffer, growing it only when a protected
// password makes a line longer than its cells.
class LineWriter {
public:
    explicit LineWriter(qsizetype capacity) : text_(std::max<qsizetype>(capacity, 64), Qt::Uninitialized) {}

    void put(char16_t c) {
        room(1);
        text_.data()[used_++] = c;
    }
    void put(QStringView v) {
        room(v.size());
        std::copy(v.begin(), v.end(), text_.data() + used_);
        used_ += v.size();
    }
    // A cell between its quotes: a quote becomes an apostrophe, and a run of
    // CRs before an LF becomes that LF, so no CR LF is left inside the line.
    void putCell(QStringView cell) {
        room(cell.size());
        QChar* out = text_.data() + used_;
        const qsizetype n = cell.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = cell[i].unicode();
            if (c == kQuote) {
                *out++ = QChar(kApostrophe);
            } else if (c == u'\r') {
                qsizetype j = i;
                while (j < n && cell[j] == u'\r') ++j;
                if (j < n && cell[j] == u'\n') {
                    *out++ = QChar(u'\n');
                    i = j;
                } else {
                    for (; i < j; ++i) *out++ = QChar(u'\r');
                    --i;
                }
            } else {
                *out++ = QChar(c);
            }
        }
        used_ = out - text_.data();
    }
    // The password cell in memory is the plain password; on disk it is
    // protected. A value still in protected form (its key was not available
    // at the load) goes back as it came, so it is never lost; it is written
    // as any cell, since a damaged one may hold a quote or a CR LF.
    bool putPassword(QStringView cell) {
        if (cell.isEmpty() || DataProtection::isProtected(cell)) {
            putCell(cell);
            return true;
        }
        std::optional<QString> p = DataProtection::protect(cell.toString());
        if (!p) return false;
        put(*p);
        return true;
    }
    bool putRow(const Table& table, int row) {
        const TableRow* r = table.row(row);
        if (!r) return false;
        const int n = table.columnCount();
        if (exactKind_ != table.kind() || int(exact_.size()) != n) {
            exactKind_ = table.kind();
            exact_ = ExactCell::ColumnsOf(exactKind_, n);
        }
        for (int c = 0; c < n; ++c) {
            if (c > 0) put(u',');
            put(kQuote);
            if (isPasswordCell(table, c)) {
                if (!putPassword(r->cellView(c))) return false;
            } else if (exact_[size_t(c)] && ExactCell::NeedsEscape(r->cellView(c))) {
                putCell(ExactCell::Escaped(r->cellView(c)));
            } else {
                putCell(r->cellView(c));
            }
            put(kQuote);
        }
        put(u'\r');
        put(u'\n');
        return true;
    }
    QString take() {
        text_.truncate(used_);
        return std::move(text_);
    }
    QStringView written() const { return QStringView(text_.constData(), used_); }
    void clear() { used_ = 0; }

private:
    void room(qsizetype more) {
        if (used_ + more > text_.size()) text_.resize(std::max(text_.size() * 2, used_ + more));
    }
    QString text_;
    qsizetype used_ = 0;
    TableKind exactKind_ = -1;
    std::vector<bool> exact_;
};

QString readPassword(const QString& field) {
    if (!DataProtection::isProtected(field)) return field;
    std::optional<QString> plain = DataProtection::unprotect(field);
    return plain ? *plain : field;
}

struct LineRules {
    int columns;
    bool reformatSize;  // mail rows: the size cell in the list's number format
    bool account;       // account table: the password cell is protected
    std::vector<bool> exact;  // the cells given back exactly, which may be escaped
};

// Splits decoded file text into rows in one pass over its characters. The
// cells of a line go side by side into a scratch buffer, apostrophes turned
// back into double quotes on the way, and a finished line becomes a row of
// exactly its size. Lines end at CR LF only; within a line, the quoted fields
// are taken from the left, at most one per column; text between a closing
// and the next opening quote is skipped, and a field left open at the line's
// end is dropped with everything after it.
class RowSplitter {
public:
    explicit RowSplitter(const LineRules& rules) : rules_(rules), ends_(rules.columns) {}

    std::vector<TableRow> split(QStringView text) {
        std::vector<TableRow> rows;
        const char16_t* s = text.utf16();
        const char16_t* const end = s + text.size();
        while (s < end) {
            s = line(s, end);
            if (cells_ == 0 && !cut_) continue;
            if (cut_ || cells_ != rules_.columns) ++broken_;
            if (cells_ == 0) continue;
            rows.emplace_back();
            rows.back().assignCells(QStringView(scratch_.data(), used_), ends_.data(), cells_);
        }
        return rows;
    }

private:
    // Reads one line into the scratch buffer; returns where the next starts.
    const char16_t* line(const char16_t* s, const char16_t* end) {
        used_ = 0;
        cells_ = 0;
        cut_ = false;
        for (;;) {
            // Between fields: look for an opening quote or the line's end.
            while (s < end && *s != kQuote && *s != u'\r') ++s;
            if (s == end) return end;
            if (*s == u'\r') {
                if (s + 1 < end && s[1] == u'\n') return s + 2;
                ++s;
                continue;
            }
            if (cells_ == rules_.columns) {  // a field beyond the columns
                cut_ = true;
                ++s;
                continue;
            }
            // Inside a field: copy up to its closing quote.
            const qsizetype start = used_;
            ++s;
            for (;;) {
                if (s == end) {
                    used_ = start;
                    cut_ = true;
                    return end;
                }
                const char16_t c = *s;
                if (c == kQuote) break;
                if (c == u'\r' && s + 1 < end && s[1] == u'\n') {
                    used_ = start;
                    cut_ = true;
                    return s + 2;
                }
                put(c == kApostrophe ? kQuote : c);
                ++s;
            }
            ++s;
            finishField(start);
        }
    }

    void put(char16_t c) {
        if (used_ == qsizetype(scratch_.size())) scratch_.resize(std::max<size_t>(256, scratch_.size() * 2));
        scratch_[used_++] = c;
    }
    void put(QStringView text) {
        for (QChar c : text) put(c.unicode());
    }

    void finishField(qsizetype start) {
        const int column = cells_;
        if (rules_.reformatSize && column == MailRow::kSize) {
            const std::int64_t size = AllDEF::CommaNumRead(QStringView(scratch_.data() + start, used_ - start));
            used_ = start;
            put(AllDEF::CommaNumFormat(size));
        } else if (rules_.account && column == AcountRow::kPassword) {
            const QString stored = QStringView(scratch_.data() + start, used_ - start).toString();
            if (!stored.isEmpty() && !DataProtection::isProtected(stored)) clearPassword_ = true;
            used_ = start;
            put(readPassword(stored));
        } else if (used_ > start && scratch_[start] == u' ' && rules_.exact[size_t(column)]) {
            const QString text = ExactCell::Read(QStringView(scratch_.data() + start, used_ - start));
            used_ = start;
            put(text);
        }
        ends_[cells_++] = used_;
    }

public:
    // Whether a password stood in the text in clear.
    bool clearPassword() const { return clearPassword_; }
    // The lines that were no whole row: a field left open, a field beyond
    // the columns, or fewer fields than the columns.
    int broken() const { return broken_; }

private:
    const LineRules rules_;
    bool clearPassword_ = false;
    std::vector<char16_t> scratch_;
    qsizetype used_ = 0;
    std::vector<qsizetype> ends_;
    int cells_ = 0;
    bool cut_ = false;  // the line lost a field
    int broken_ = 0;
};

// 0 when written, otherwise why not (an errno).
int writeRows(const Table& table, const QString& path, int keepDeleted) {
    const QString deleted = QString::fromUtf16(TableTexts::kDeletedState);
    const bool purge = keepDeleted == 0 && table.columnCount() > MailRow::kState;
    qsizetype size = 0;
    for (int row = 1; row <= table.rowCount(); ++row)
        size += table.row(row)->textSize() + 3 * table.columnCount() + 2;
    // Each line is made in one small buffer and encoded straight into the
    // file's bytes: no text of the whole file is made first.
    LineWriter line(1024);
    QByteArray bytes(2 * size, Qt::Uninitialized);
    qsizetype used = 0;
    for (int row = 1; row <= table.rowCount(); ++row) {
        if (purge && table.row(row)->cellView(MailRow::kState) == deleted) continue;
        line.clear();
        // A password that cannot be protected is never written in clear.
        if (!line.putRow(table, row)) return ENOKEY;
        const QStringView text = line.written();
        // A protected password makes a line longer than its cells.
        if (used + 2 * text.size() > bytes.size()) bytes.resize(std::max(2 * bytes.size(), used + 2 * text.size()));
        used += Cp932::encodeInto(text, bytes.data() + used);
    }
    bytes.truncate(used);
    // The account table holds the passwords: its file is the user's alone.
    if (table.kind() == TableKinds::kAcount) return AtomicFile::writePrivate(path, bytes).error();
    return PutMyFileData(path, bytes.constData(), bytes.size()).error();
}

// The files whose last load met lines that were no whole row, and how many;
// a file saved since is whole again.
QHash<QString, int>& BrokenLinesOfFiles() {
    static QHash<QString, int> files;
    return files;
}

// The family hears of a file's failure once, with its cause, and again only
// after it was written since; every failure is logged.
void SaveFailureTell(const QString& path, int error) {
    TellSaveOutcome(path, QString::fromUtf16(TableTexts::kNotSaved), error);
}

constexpr int kNothingToWrite = -1;

// The append's errno, 0 when written, kNothingToWrite when no row was left to write.
int AppendedRows(const Table& table, int first, int last, const QString& path, int keepDeleted) {
    if (first < 1 || last > table.rowCount() || first > last) return EINVAL;
    const QString deleted = QString::fromUtf16(TableTexts::kDeletedState);
    const bool purge = keepDeleted == 0 && table.columnCount() > MailRow::kState;
    QString line;
    for (int row = first; row <= last; ++row) {
        if (purge && table.row(row)->cellView(MailRow::kState) == deleted) continue;
        if (!TableFile::RowLine(table, row, line)) return ENOKEY;
    }
    if (line.isEmpty()) return kNothingToWrite;
    // A last line without its CR LF (a cut append, a hand edit, LF line
    // ends) is closed first, or the new row would join it.
    QFile file(path);
    if (file.size() > 0 && (!file.open(QIODevice::ReadOnly) || !file.seek(std::max<qint64>(0, file.size() - 2)) ||
                            !file.read(2).endsWith("\r\n")))
        line.prepend(QStringLiteral("\r\n"));
    file.close();
    if (table.kind() == TableKinds::kAcount) {
        // The passwords' file is the user's alone from its first row on.
        QFile whole(path);
        QByteArray bytes;
        if (whole.exists()) {
            if (!whole.open(QIODevice::ReadOnly)) return EACCES;
            bytes = whole.readAll();
            if (whole.error() != QFileDevice::NoError) return EIO;
        }
        return AtomicFile::writePrivate(path, bytes + Cp932::encode(line)).error();
    }
    int error = 0;
    // A failed append always names a cause, so that it is told as one.
    if (BaseModule::MyFileAppend(path, Cp932::encode(line), 0, &error) != kTrue && error == 0) error = EIO;
    return error;
}

}  // namespace

namespace TableFile {

bool RowLine(const Table& table, int row, QString& out) {
    const TableRow* r = table.row(row);
    if (!r) return false;
    LineWriter writer(r->textSize() + 3 * table.columnCount() + 2);
    if (!writer.putRow(table, row)) return false;
    out += writer.take();
    return true;
}

bool AppendRowsFromText(Table& table, const QString& text, int iconKind, int sizeFlag, int* brokenLines) {
    if (brokenLines) *brokenLines = 0;
    const int n = table.columnCount();
    if (n == 0 || text.isEmpty()) return false;
    const LineRules rules{n, iconKind == kIconMail && sizeFlag == -1, table.kind() == TableKinds::kAcount,
                          ExactCell::ColumnsOf(table.kind(), n)};
    RowSplitter splitter(rules);
    std::vector<TableRow> rows = splitter.split(text);
    const int first = table.rowCount() + 1;
    const int added = static_cast<int>(rows.size());
    table.appendRows(std::move(rows));
    RowIconSetter setIcon = InstalledRowIconSetter();
    if (setIcon && iconKind != kIconNone)
        for (int r = first; r < first + added; ++r) setIcon(table, r, iconKind, -1);
    if (brokenLines) *brokenLines = splitter.broken();
    return splitter.clearPassword();
}

int BrokenLinesAtLoad(const QString& path) { return BrokenLinesOfFiles().value(path); }

}  // namespace TableFile

namespace LVBaseModule {

bool LoadTableFile(Table& table, const QString& path, int iconKind, int sizeFlag, int lockFlag) {
    if (BaseModule::FileExists(path) == 0) return false;
    TableBusyGuard busy(lockFlag == -1);
    QByteArray bytes;
    if (BaseModule::MyFileRead(path, bytes) == 0) return false;
    int broken = 0;
    const bool clearPassword = TableFile::AppendRowsFromText(table, Cp932::decode(bytes), iconKind, sizeFlag, &broken);
    if (broken > 0)
        BrokenLinesOfFiles().insert(path, broken);
    else
        BrokenLinesOfFiles().remove(path);
    if (table.kind() != TableKinds::kAcount) return false;
    struct stat st {};
    const bool openToOthers = ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & 077) != 0;
    return clearPassword || openToOthers;
}

bool SaveTableFile(const Table& table, const QString& path, int keepDeleted, int lockFlag, int* error) {
    TableBusyGuard busy(lockFlag == -1);
    const int why = writeRows(table, path, keepDeleted);
    if (error) *error = why;
    if (why == 0 || !error) SaveFailureTell(path, why);
    if (why == 0) BrokenLinesOfFiles().remove(path);
    return why == 0;
}

}  // namespace LVBaseModule

namespace LVModule {

bool AppendTableRow(const Table& table, int row, const QString& path, int* error) {
    if (row < 1 || row > table.rowCount()) {
        if (error) *error = EINVAL;
        return false;
    }
    return AppendTableRows(table, row, row, path, 1, error);
}

bool AppendTableRows(const Table& table, int first, int last, const QString& path, int keepDeleted, int* error) {
    const int why = AppendedRows(table, first, last, path, keepDeleted);
    if (why == kNothingToWrite) {
        if (error) *error = 0;
        return true;
    }
    if (error) *error = why;
    if (why == 0)
        SaveSucceeded(path);
    else if (!error && why != EINVAL)  // rows the caller got wrong are not the disk's fault
        SaveFailureTell(path, why);
    return why == 0;
}

bool SaveDirtyTables(int force) {
    static bool running = false;
    if (force == 0 && running) return true;
    // A forced run inside another leaves the outer run's mark standing.
    const bool outer = running;
    running = true;
    bool allSaved = true;
    for (int i = 0; i < kMailBoxCount; ++i) {
        if (TableChangedFlags[i] != -1) continue;
        Table* table = TableList(i);
        if (!table) continue;
        if (LVBaseModule::SaveTableFile(*table, TableFileName(i), 1, -1))
            TableChangedFlags[i] = 0;
        else
            allSaved = false;
    }
    running = outer;
    return allSaved;
}

}  // namespace LVModule
