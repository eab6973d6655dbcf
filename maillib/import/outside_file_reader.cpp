/*
 * Reads bytes and little-endian numbers at given offsets of a file, refusing a range that does not
 * lie wholly inside it. The reads all pass through bytesAt, which checks against the length taken
 * once at construction.
 */
#include "maillib/import/outside_file_reader.h"

OutsideFileReader::OutsideFileReader(QIODevice& device) : device_(device), length_(device.size()) {}

bool OutsideFileReader::bytesAt(qint64 offset, qint64 count, QByteArray& out) {
    out.clear();
    // Comparing count with the space left, instead of adding it to offset, cannot overflow for a
    // huge count. Zero bytes exactly at the end are allowed.
    if (count < 0 || offset < 0 || offset > length_ || count > length_ - offset) return false;
    if (count == 0) return true;
    if (!device_.seek(offset)) return false;
    out.resize(static_cast<qsizetype>(count));
    // A short read counts as a failure, and no partial bytes are handed out.
    if (device_.read(out.data(), count) != count) {
        out.clear();
        return false;
    }
    return true;
}

bool OutsideFileReader::bytesUpTo(qint64 offset, qint64 count, QByteArray& out) {
    if (!inside(offset)) {
        out.clear();
        return false;
    }
    // With a length of 100, asking for 256 bytes at 90 gives the last 10.
    return bytesAt(offset, qMin(count, length_ - offset), out);
}

bool OutsideFileReader::byteAt(qint64 offset, quint8& out) {
    QByteArray b;
    if (!bytesAt(offset, 1, b)) return false;
    out = static_cast<quint8>(b[0]);
    return true;
}

bool OutsideFileReader::uint32At(qint64 offset, quint32& out) {
    QByteArray b;
    if (!bytesAt(offset, 4, b)) return false;
    out = LittleEndian32(b, 0);
    return true;
}

quint32 LittleEndian32(const QByteArray& bytes, qsizetype index) {
    // The step through quint8 keeps a byte above 127 from being sign-extended over the higher
    // bytes. The caller ensures that four bytes stand at index.
    const auto at = [&](qsizetype i) { return static_cast<quint32>(static_cast<quint8>(bytes[index + i])); };
    return at(0) | at(1) << 8 | at(2) << 16 | at(3) << 24;
}
