/*
 * Reads three linked structures of a folder file: the index tree yields record offsets, a record
 * yields a data pointer, and that pointer starts the chain of blocks holding the message. Callers
 * use them in that order. Offsets are checked against the file, while visited sets and running
 * limits end a walk whose offsets lead back to an earlier place.
 */
#include "maillib/import/outlook/dbx_store.h"

#include "maillib/import/outside_file_reader.h"

#include <QSet>

namespace DbxStore {

namespace {

constexpr qint64 kNodeHead = 24;
constexpr qint64 kEntrySize = 12;
constexpr qint64 kBlockHead = 16;

// A number with its top bit set turns negative here, so the "> 0" tests in the walk take it as no
// child.
qint64 signed32(const QByteArray& bytes, qsizetype index) {
    return static_cast<qint32>(LittleEndian32(bytes, index));
}

// One walk of the index: nodes are entered once, and the entries read are
// limited to what a file of that length can hold side by side.
class IndexWalker {
public:
    IndexWalker(OutsideFileReader& file, qint64 fileLength, QList<qint64>& out)
        : file_(file), fileLength_(fileLength), entriesLeft_(fileLength / kEntrySize + 1), out_(out) {}

    void walk(qint64 node, int depth) {
        if (node <= 0 || node >= fileLength_ || depth > kMaxIndexDepth) return;
        if (visited_.contains(node)) return;
        visited_.insert(node);
        QByteArray head;
        if (!file_.bytesAt(node, kNodeHead, head)) return;
        // The left child goes before the node's own entries, which keeps the records in index
        // order.
        if (signed32(head, 0x14) > 0) walk(LittleEndian32(head, 0x08), depth + 1);
        // The count stands in the upper three bytes: 0x00000300 means 3 entries.
        const qint64 entries = LittleEndian32(head, 0x10) >> 8;
        QByteArray entry;
        for (qint64 k = 0; k < entries; ++k) {
            // This leaves only the current node, but the counter stays below zero, so the nodes
            // still open stop at their next entry too.
            if (--entriesLeft_ < 0) return;
            if (!file_.bytesAt(node + kNodeHead + kEntrySize * k, kEntrySize, entry)) return;
            const qint64 record = LittleEndian32(entry, 0);
            if (record <= 0 || record >= fileLength_) return;
            out_.append(record);
            if (signed32(entry, 8) > 0) walk(LittleEndian32(entry, 4), depth + 1);
        }
    }

private:
    OutsideFileReader& file_;
    const qint64 fileLength_;
    qint64 entriesLeft_;
    QSet<qint64> visited_;
    QList<qint64>& out_;
};

}  // namespace

void IndexWalk(OutsideFileReader& file, qint64 nodeOffset, qint64 fileLength, QList<qint64>& out) {
    // A length larger than the real file is cut down, so a caller cannot widen the range of
    // accepted offsets.
    IndexWalker(file, qMin(fileLength, file.length()), out).walk(nodeOffset, 0);
}

qint64 DataPointerGet(OutsideFileReader& file, qint64 recordOffset) {
    constexpr qint64 kSlotCountAt = 0x0A;
    constexpr qint64 kSlotsAt = 0x0C;
    quint8 slotCount = 0;
    if (!file.byteAt(recordOffset + kSlotCountAt, slotCount)) return 0;
    for (const int slot : {4, 3}) {
        QByteArray s;
        if (!file.bytesAt(recordOffset + kSlotsAt + 4 * slot, 4, s)) continue;
        const quint8 id = static_cast<quint8>(s[0]);
        if ((id & 0x0F) != 4) continue;
        // The bytes 84 10 20 00 have id 0x84 and value 0x2010, which is the pointer itself. The
        // bytes 04 08 00 00 have value 8: with 5 slots the data area starts at record + 32, so the
        // pointer is read at record + 40.
        const quint32 value = LittleEndian32(s, 0) >> 8;
        // Bit 7: the value is the pointer; else its first byte is an offset
        // into the record's data area, where the pointer stands.
        if (id & 0x80) return value;
        quint32 pointer = 0;
        const qint64 dataArea = recordOffset + kSlotsAt + 4 * qint64(slotCount);
        return file.uint32At(dataArea + (value & 0xFF), pointer) ? pointer : 0;
    }
    return 0;
}

QByteArray MessageRead(OutsideFileReader& file, qint64 dataPointer, bool headerOnly, ChainBudget& budget) {
    QByteArray text;
    QByteArray head;
    QByteArray data;
    qint64 block = dataPointer;
    for (;;) {
        // The set lives in the budget and spans messages, so reading the same message twice with
        // one budget gives an empty result the second time.
        if (block <= 0 || budget.blocks.contains(block)) return {};
        budget.blocks.insert(block);
        if (!file.bytesAt(block, kBlockHead, head)) return {};
        const qint64 length = LittleEndian32(head, 0x08);
        // The length comes from the file and is held against the budget before a buffer of that
        // size is made.
        if (length > budget.bytesLeft || !file.bytesAt(block + kBlockHead, length, data)) return {};
        budget.bytesLeft -= length;
        // An empty line split between two blocks is still found.
        const qsizetype from = qMax<qsizetype>(0, text.size() - 5);
        text += data;
        if (headerOnly) {
            const qsizetype end = text.indexOf("\r\n\r\n", from);
            // Keeps the CR of the last header line: "A: b" followed by two CR LF pairs gives "A:
            // b" and one CR.
            if (end >= 0) return text.first(end + 1);
        }
        block = LittleEndian32(head, 0x0C);
        if (block == 0) return text;
    }
}

QByteArray MessageRead(OutsideFileReader& file, qint64 dataPointer, bool headerOnly) {
    // A fresh budget per call makes this read independent of earlier ones, so a message can be
    // read again.
    ChainBudget budget(file.length());
    return MessageRead(file, dataPointer, headerOnly, budget);
}

}  // namespace DbxStore
