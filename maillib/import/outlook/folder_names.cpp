/*
 * Follows the chain of records in a folder list file and puts display names in place of file names
 * in the import table. The whole chain is read into pairs first; the table is changed afterwards,
 * and only for pairs with both names present.
 */
#include "maillib/import/outlook/folder_names.h"

#include "foundation/files/base_files.h"
#include "foundation/tables/rows/import_folder_row.h"
#include "foundation/tables/table_store.h"
#include "maillib/import/outside_file_reader.h"
#include "platform/cp932.h"
#include "platform/jconv/jconv.h"

#include <QFile>
#include <QSet>

namespace {

constexpr qint64 kHeadAt = 20;
constexpr qint64 kFirstRecordAt = 12;
constexpr qint64 kNextAt = 12;
constexpr qint64 kDisplayNameAt = 20;
constexpr qint64 kFileNameAt = 279;
constexpr qint64 kNameBuffer = 256;
// No two sound records can begin closer than this.
constexpr qint64 kLeastRecordSpan = 20;

QString nameAt(OutsideFileReader& nch, qint64 offset) {
    QByteArray bytes;
    // A name near the end of the file may have fewer than 256 bytes after it, so a shorter read is
    // accepted.
    if (!nch.bytesUpTo(offset, kNameBuffer, bytes)) return {};
    const qsizetype end = bytes.indexOf('\0');
    // A name that is not ended in the buffer counts as empty, and FolderNameFileRead then skips
    // its record.
    if (end < 0) return {};
    return Cp932::decode(JConv::JisToSjis(QByteArrayView(bytes).first(end)));
}

}  // namespace

std::vector<NchFolderName> NchFolderNamesRead(OutsideFileReader& nch) {
    std::vector<NchFolderName> names;
    quint32 head = 0;
    quint32 first = 0;
    // The sum is made in 64 bits, so a head near the 32-bit limit does not wrap round to a small
    // offset.
    if (!nch.uint32At(kHeadAt, head) || !nch.uint32At(qint64(head) + kFirstRecordAt, first)) return names;
    QSet<qint64> seen;
    qint64 recordsLeft = nch.length() / kLeastRecordSpan + 1;
    qint64 record = first;
    // The seen set stops loops and the counter bounds the rest: a file of 200 bytes allows at most
    // 200 / 20 + 1 = 11 records.
    while (record > 0 && nch.inside(record) && !seen.contains(record) && recordsLeft-- > 0) {
        seen.insert(record);
        names.push_back({nameAt(nch, record + kDisplayNameAt), nameAt(nch, record + kFileNameAt)});
        quint32 next = 0;
        // An unreadable next offset ends the chain but keeps the names read so far, this record's
        // included.
        if (!nch.uint32At(record + kNextAt, next)) break;
        record = next;
    }
    return names;
}

namespace MailModule {

void FolderNameFileRead(Table& table, const QString& path) {
    if (!BaseModule::FileExists(path)) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    OutsideFileReader nch(file);
    for (const NchFolderName& n : NchFolderNamesRead(nch)) {
        if (n.displayName.isEmpty() || n.fileName.isEmpty()) continue;
        const int row = LVBaseModule::FindRow(table, ImportFolderRow::kFolder, n.fileName, 0);
        // Table rows count from 1, so a result of 0 or less means that no listed folder has this
        // file name.
        if (row > 0) LVBaseModule::SetCell(table, row, ImportFolderRow::kFolder, n.displayName);
    }
}

}  // namespace MailModule
