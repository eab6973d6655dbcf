/*
 * Computes the checksum with one table lookup per byte, from a table built at compile time.
 */
#include "maillib/lha/lha_crc16.h"

#include <array>

namespace LhaCrc16 {

namespace {

constexpr std::array<quint16, 256> makeTable() {
    std::array<quint16, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned value = i;
        // Entry 1 goes 0x0001, 0xA001, 0xF001 and so on, ending after eight steps at 0xC0C1.
        for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xA001u : value >> 1;
        table[i] = static_cast<quint16>(value);
    }
    return table;
}

constexpr std::array<quint16, 256> kTable = makeTable();

}  // namespace

quint16 update(quint16 crc, QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    unsigned value = crc;
    // Only the low byte picks the entry.
    for (; p != end; ++p) value = kTable[(value ^ *p) & 0xFF] ^ (value >> 8);
    return static_cast<quint16>(value);
}

}  // namespace LhaCrc16
