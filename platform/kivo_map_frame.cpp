#include "platform/kivo_map_frame.h"

namespace KivoMapFrame {

QByteArray header(unsigned char type, int sender, qint64 length) {
    QByteArray h(kHeaderSize, '\0');
    h[0] = char(type);
    h[1] = char(static_cast<unsigned char>(sender));
    for (int i = 0; i < 4; ++i) h[2 + i] = char((quint64(length) >> (8 * i)) & 0xFF);
    return h;
}

std::optional<Frame> take(QByteArray& buffer, bool& broken) {
    broken = false;
    if (buffer.size() < kHeaderSize) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(buffer.constData());
    quint64 length = 0;
    for (int i = 0; i < 4; ++i) length |= quint64(p[2 + i]) << (8 * i);
    if (length > quint64(kMaxBytes)) {
        broken = true;
        return std::nullopt;
    }
    if (quint64(buffer.size() - kHeaderSize) < length) return std::nullopt;
    Frame f;
    f.type = p[0];
    f.sender = p[1];
    f.bytes = buffer.mid(kHeaderSize, qsizetype(length));
    buffer.remove(0, kHeaderSize + qsizetype(length));
    return f;
}

}  // namespace KivoMapFrame
