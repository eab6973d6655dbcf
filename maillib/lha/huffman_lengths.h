// Code lengths of a canonical Huffman code whose longest code is limited, as
// the block tables of compressed LHA members need them.
#pragma once

#include <QList>
#include <QtGlobal>

namespace HuffmanLengths {

// Lengths for the frequencies: 0 for an unused symbol, else 1..maxBits, and
// the code is complete (the Kraft sum is exactly one) whenever two or more
// symbols are used. With fewer than two used symbols every length is 0: the
// caller writes such a table in its one-symbol form.
QList<quint8> build(const QList<quint32>& freq, int maxBits);

// The canonical codes for the lengths: shorter codes first, and within one
// length in the order of the symbols.
QList<quint16> codes(const QList<quint8>& lengths);

}  // namespace HuffmanLengths
