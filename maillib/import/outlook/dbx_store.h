// The parts of an Outlook Express 5 folder file (".dbx") that the import
// reads: the tree of the message index, the data pointer of a message
// record, and the chain of data blocks that holds a message. Every offset
// comes from the file, so each walk keeps to the file, visits nothing twice
// and does no more work than a sound file of that length could ask for.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>

class OutsideFileReader;

namespace DbxStore {

// Where the offset of the index's root node stands.
constexpr qint64 kRootOffsetAt = 0xE4;
// Deeper than any index Outlook Express builds.
constexpr int kMaxIndexDepth = 64;

// Appends the message record offsets of the subtree at nodeOffset, in
// order (left child, then each entry and its child). Offsets outside
// 1 .. fileLength - 1 end the walk of their subtree or node.
void IndexWalk(OutsideFileReader& file, qint64 nodeOffset, qint64 fileLength, QList<qint64>& out);

// The data pointer of the message record at recordOffset, from property
// slot 4, else slot 3 (a slot qualifies when the low four bits of its id
// are 4); 0 when neither qualifies or the record cannot be read.
qint64 DataPointerGet(OutsideFileReader& file, qint64 recordOffset);

// What the block chains read from one file may still take: in a sound file
// no two messages share a block and all their data fits in the file, so a
// read of every message of a folder stays within the file's length.
struct ChainBudget {
    explicit ChainBudget(qint64 fileLength) : bytesLeft(fileLength) {}
    QSet<qint64> blocks;
    qint64 bytesLeft;
};

// The bytes of the block chain from dataPointer. headerOnly stops at the
// first empty line: the result then ends with the CR that ends the last
// header line (the whole text when there is no empty line). A damaged chain
// (an offset outside the file, a block met before, more data than the
// budget holds) gives an empty result.
QByteArray MessageRead(OutsideFileReader& file, qint64 dataPointer, bool headerOnly, ChainBudget& budget);
QByteArray MessageRead(OutsideFileReader& file, qint64 dataPointer, bool headerOnly);

}  // namespace DbxStore
