// The record chain of a PostPet ".ppl" index file. Each record begins with
// 24 bytes: a magic ("SsS0" or "SsS1"), the chain length L (the next record
// begins L + 12 bytes after this one), the offsets of the message's header
// region and text in the ".ppm" file, the text's length, and a number we do
// not read.
#pragma once

#include <QtGlobal>

#include <vector>

class OutsideFileReader;

struct PplRecord {
    qint64 headerOffset = 0;   // 0-based offsets into the ".ppm" file
    qint64 messageOffset = 0;
    qint64 messageLength = 0;
};

// The records from offset 0 up to the first one without a valid magic. A
// record cut off by the end of the file ends the chain, and so does a chain
// length that would start the next record before the end of this one's 24
// bytes, so a damaged index can neither loop nor go back.
std::vector<PplRecord> PplChainRead(OutsideFileReader& ppl);
