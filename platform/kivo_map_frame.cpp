/*
 * Packs and parses the six-byte header in front of each frame's bytes. A reader sizes its next
 * read with missing(), then calls take() until it returns nothing; neither changes the buffer.
 */
#include "platform/kivo_map_frame.h"

namespace KivoMapFrame {

namespace {

// The caller must have made sure that a whole header lies at from.
quint64 lengthAt(const QByteArray& buffer, qsizetype from) {
    const auto* p = reinterpret_cast<const unsigned char*>(buffer.constData() + from);
    quint64 length = 0;
    for (int i = 0; i < 4; ++i) length |= quint64(p[2 + i]) << (8 * i);
    return length;
}

}  // namespace

QByteArray header(unsigned char type, int sender, qint64 length) {
    QByteArray h(kHeaderSize, '\0');
    h[0] = char(type);
    h[1] = char(static_cast<unsigned char>(sender));
    // Lowest byte first: 300 is 0x12C and goes out as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) h[2 + i] = char((quint64(length) >> (8 * i)) & 0xFF);
    return h;
}

std::optional<Frame> take(const QByteArray& buffer, qsizetype& from, bool& broken) {
    broken = false;
    if (from < 0 || buffer.size() - from < kHeaderSize) return std::nullopt;
    const quint64 length = lengthAt(buffer, from);
    if (length > quint64(kMaxBytes)) {
        broken = true;
        return std::nullopt;
    }
    // from stays put, so the same call works once more bytes have come.
    if (quint64(buffer.size() - from - kHeaderSize) < length) return std::nullopt;
    Frame f;
    f.type = static_cast<unsigned char>(buffer[from]);
    f.sender = static_cast<unsigned char>(buffer[from + 1]);
    f.bytes = buffer.mid(from + kHeaderSize, qsizetype(length));
    from += kHeaderSize + qsizetype(length);
    return f;
}

qint64 missing(const QByteArray& buffer, qsizetype from) {
    const qint64 have = buffer.size() - from;
    if (have < kHeaderSize) return kHeaderSize - have;
    const quint64 length = lengthAt(buffer, from);
    if (length > quint64(kMaxBytes)) return 0;
    // With length 300 and 100 bytes here, 300 + 6 - 100 = 206 are missing.
    return std::max<qint64>(0, qint64(length) + kHeaderSize - have);
}

}  // namespace KivoMapFrame
