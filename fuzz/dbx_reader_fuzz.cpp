// Any bytes as an Outlook Express ".dbx" folder file: the index is walked
// from the root offset, and every message record's header and whole text
// are read, as the import list and the save do.
#include "maillib/import/outlook/dbx_store.h"
#include "maillib/import/outside_file_reader.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    OutsideFileReader reader(buffer);
    quint32 root = 0;
    if (!reader.uint32At(DbxStore::kRootOffsetAt, root)) return 0;
    QList<qint64> records;
    DbxStore::IndexWalk(reader, root, reader.length(), records);
    DbxStore::ChainBudget budget(reader.length());
    for (const qint64 record : records) {
        const qint64 pointer = DbxStore::DataPointerGet(reader, record);
        if (pointer == 0) continue;
        if (!DbxStore::MessageRead(reader, pointer, true, budget).isEmpty()) DbxStore::MessageRead(reader, pointer, false);
    }
    return 0;
}
