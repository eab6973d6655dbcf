#include "foundation/tables/box_check_record.h"

#include "foundation/files/program_folder.h"
#include "foundation/tables/box_damage.h"
#include "foundation/tables/table_loads.h"
#include "foundation/tables/table_registry.h"
#include "platform/atomic_file.h"

#include <QFile>

#include <array>
#include <chrono>
#include <thread>

namespace BoxCheckRecord {

namespace {

constexpr int kBoxes = MailBoxes::kLastMail + 1;
constexpr char kHeader[] = "kivo box check 1";

struct Entry {
    BoxState state;
    int rows = 0;
};
using Entries = std::array<std::optional<Entry>, kBoxes>;

// What this run's checks found whole.
Entries g_run;

// The record as last read, kept while its file stands.
struct Read {
    QString path;
    std::optional<FileState> file;
    Entries entries;
};
Read g_read;

QByteArray StateText(const FileState& s) {
    return QByteArray::number(quint64(s.device)) + ' ' + QByteArray::number(quint64(s.inode)) + ' ' +
           QByteArray::number(qint64(s.size)) + ' ' + QByteArray::number(qint64(s.modified.tv_sec)) + ' ' +
           QByteArray::number(qint64(s.modified.tv_nsec)) + ' ' + QByteArray::number(qint64(s.changed.tv_sec)) + ' ' +
           QByteArray::number(qint64(s.changed.tv_nsec));
}

constexpr int kStateWords = 7;

// Seven numbers from words at `at`; false when one is not a number.
bool StateOf(const QList<QByteArray>& words, int at, FileState& s) {
    qint64 v[kStateWords];
    for (int i = 0; i < kStateWords; ++i) {
        bool ok = false;
        v[i] = words[at + i].toLongLong(&ok);
        if (!ok || v[i] < 0) return false;
    }
    s.device = dev_t(v[0]);
    s.inode = ino_t(v[1]);
    s.size = off_t(v[2]);
    s.modified = {time_t(v[3]), long(v[4])};
    s.changed = {time_t(v[5]), long(v[6])};
    return true;
}

// A line: the box, its folder's state, its index file's state, its rows.
std::optional<std::pair<int, Entry>> EntryOf(const QByteArray& line) {
    const QList<QByteArray> words = line.split(' ');
    if (words.size() != 2 + 2 * kStateWords) return std::nullopt;
    bool ok = false;
    const int box = words[0].toInt(&ok);
    if (!ok || box < 0 || box >= kBoxes) return std::nullopt;
    Entry entry;
    if (!StateOf(words, 1, entry.state.folder) || !StateOf(words, 1 + kStateWords, entry.state.index))
        return std::nullopt;
    entry.rows = words.last().toInt(&ok);
    if (!ok || entry.rows < 0) return std::nullopt;
    return std::make_pair(box, entry);
}

// The record's entries; none of a record that is missing, not ours or
// damaged anywhere (a cut write is never half believed).
const Entries& Recorded() {
    const QString path = FileName();
    const std::optional<FileState> file = FileState::Of(path);
    if (g_read.path == path && g_read.file && file && *g_read.file == *file) return g_read.entries;
    g_read = {path, file, {}};
    QFile in(path);
    if (!file || !in.open(QIODevice::ReadOnly)) return g_read.entries;
    const QList<QByteArray> lines = in.readAll().split('\n');
    if (lines.isEmpty() || lines.first() != kHeader || !lines.last().isEmpty()) return g_read.entries;
    Entries entries;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const auto entry = EntryOf(lines[i]);
        if (!entry || entries[entry->first]) return g_read.entries;
        entries[entry->first] = entry->second;
    }
    g_read.entries = entries;
    return g_read.entries;
}

// The box's state once its times lie safely in the past, so that any later
// write shows in them (the file system's clock is coarse); none when the
// box cannot be looked at or keeps changing.
std::optional<BoxState> SettledStateNow(int box) {
    constexpr int kTries = 6;
    constexpr auto kPause = std::chrono::milliseconds(40);
    for (int i = 0; i < kTries; ++i) {
        const std::optional<BoxState> now = StateNow(box);
        if (!now || (now->folder.settled() && now->index.settled())) return now;
        std::this_thread::sleep_for(kPause);
    }
    return std::nullopt;
}

}  // namespace

QString FileName() { return ProgramFolder() + QStringLiteral("boxcheck.dat"); }

std::optional<BoxState> StateNow(int box) {
    const std::optional<FileState> folder = FileState::Of(MailBoxPath(box));
    const std::optional<FileState> index = folder ? FileState::Of(TableFileName(box)) : std::nullopt;
    if (!index) return std::nullopt;
    return BoxState{*folder, *index};
}

std::optional<int> UnchangedRows(int box) {
    if (box < 0 || box >= kBoxes) return std::nullopt;
    const std::optional<Entry>& entry = Recorded()[box];
    const std::optional<BoxState> now = entry ? StateNow(box) : std::nullopt;
    if (!now || !entry->state.sameFiles(*now)) return std::nullopt;
    g_run[box] = Entry{*now, entry->rows};
    return entry->rows;
}

std::optional<int> RecordedRows(const QString& path, const FileState& state) {
    const Entries& entries = Recorded();
    for (int box = 0; box < kBoxes; ++box)
        if (entries[box] && entries[box]->state.index == state && TableFileName(box) == path) return entries[box]->rows;
    return std::nullopt;
}

void CheckedWhole(int box, const BoxState& state, int rows) {
    // A state of the last moments could hide a write after the check.
    if (box >= 0 && box < kBoxes && state.folder.settled() && state.index.settled()) g_run[box] = Entry{state, rows};
}

void RunReset() { g_run = {}; }

WriteResult Write() {
    QByteArray text = QByteArray(kHeader) + '\n';
    for (int box = 0; box < kBoxes; ++box) {
        if (!RegisteredTable(box)) continue;
        const std::optional<BoxState> now = SettledStateNow(box);
        if (!now) continue;
        int rows = 0;
        if (g_run[box] && g_run[box]->state.sameFiles(*now)) {
            rows = g_run[box]->rows;
        } else {
            // Changed since the check (by this run or behind its back): its
            // files must show it whole, and stand as they did before the look.
            const BoxDamage::Found found = BoxDamage::Of(box, true);
            const std::optional<BoxState> after = StateNow(box);
            if (!found.whole() || !after || !after->sameFiles(*now)) continue;
            rows = found.rows;
        }
        text += QByteArray::number(box) + ' ' + StateText(now->folder) + ' ' + StateText(now->index) + ' ' +
                QByteArray::number(rows) + '\n';
    }
    // A record that could not be written must not stand for the boxes as
    // they were before.
    const WriteResult written = AtomicFile::write(FileName(), text);
    if (!written) QFile::remove(FileName());
    return written;
}

}  // namespace BoxCheckRecord
