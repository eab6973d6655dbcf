#include "maillib/lha/lha_member_writer.h"

#include "maillib/lha/lh5_encoder.h"
#include "maillib/lha/lha_crc16.h"

#include <limits>

namespace LhaMemberWriter {

namespace {

constexpr int kBaseHeaderSize = 26;
constexpr int kCrcFieldOffset = 27;  // inside the first extended header
constexpr char kAttribute = 0x20;
constexpr char kHeaderLevel = 2;
constexpr char kOsWindows = 'W';
constexpr char kExtCommon = 0x00;
constexpr char kExtFileName = 0x01;

void putLe16(QByteArray& out, quint32 value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

void putLe32(QByteArray& out, quint32 value) {
    putLe16(out, value & 0xFFFF);
    putLe16(out, value >> 16);
}

void setLe16(QByteArray& out, int at, quint32 value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

QByteArray memberBytes(QByteArrayView storedName, QByteArrayView data, quint32 unixTime) {
    // The packer counts positions in int; names live in a 16-bit header.
    if (data.size() > std::numeric_limits<int>::max() || storedName.size() > 0xFFFF - 64) return {};

    QByteArray packed = Lh5Encoder::compress(data);
    QByteArrayView method = "-lh5-";
    if (data.isEmpty() || packed.size() >= data.size()) {
        packed.clear();
        method = "-lh0-";
    }
    const QByteArrayView body = packed.isEmpty() ? data : QByteArrayView(packed);

    QByteArray header;
    putLe16(header, 0);  // header size, set below
    header.append(method);
    putLe32(header, static_cast<quint32>(body.size()));
    putLe32(header, static_cast<quint32>(data.size()));
    putLe32(header, unixTime);
    header.append(kAttribute);
    header.append(kHeaderLevel);
    putLe16(header, LhaCrc16::update(0, data));
    header.append(kOsWindows);
    putLe16(header, 5);  // size of the first extended header
    header.append(kExtCommon);
    putLe16(header, 0);  // header CRC, set below
    putLe16(header, static_cast<quint32>(3 + storedName.size()));
    header.append(kExtFileName);
    header.append(storedName);
    putLe16(header, 0);  // no more extended headers
    // A header whose size has a zero low byte would read as the archive's end.
    if ((header.size() & 0xFF) == 0) header.append('\0');
    Q_ASSERT(header.size() > kBaseHeaderSize);
    setLe16(header, 0, static_cast<quint32>(header.size()));
    setLe16(header, kCrcFieldOffset, LhaCrc16::update(0, header));

    header.append(body);
    return header;
}

}  // namespace LhaMemberWriter
