// Reads from a file that another program wrote (the PostPet client's mail
// folders, Outlook Express stores). Every offset we use comes from the file
// itself, so every read is checked against the file's length in 64-bit
// arithmetic and fails as a whole rather than reading short.
#pragma once

#include <QByteArray>
#include <QIODevice>

class OutsideFileReader {
public:
    // The device must be open for reading and allow seeking.
    explicit OutsideFileReader(QIODevice& device);

    qint64 length() const { return length_; }
    // Whether offset lies inside the file (0 <= offset < length).
    bool inside(qint64 offset) const { return offset >= 0 && offset < length_; }

    // The count bytes at offset; false (out empty) when any of them lies
    // outside the file or the device fails.
    bool bytesAt(qint64 offset, qint64 count, QByteArray& out);
    // Up to count bytes at offset, fewer where the file ends first.
    bool bytesUpTo(qint64 offset, qint64 count, QByteArray& out);
    bool byteAt(qint64 offset, quint8& out);
    // A 32-bit little-endian number.
    bool uint32At(qint64 offset, quint32& out);

private:
    QIODevice& device_;
    qint64 length_;
};

// The 32-bit little-endian number at index of bytes the caller has checked.
quint32 LittleEndian32(const QByteArray& bytes, qsizetype index);
