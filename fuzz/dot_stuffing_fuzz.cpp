// Bodies put on the wire and taken off again, in pieces of any size: what
// arrives is what was sent, and the end line is found wherever the pieces
// split it.
#include "engine/transport/dot_stuffing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// Only bodies whose line ends are all CR LF come back byte for byte: a lone
// CR or LF is no line end of a CR LF dialogue.
bool crlfOnly(const QByteArray& body) {
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] == '\r' && (i + 1 >= body.size() || body[i + 1] != '\n')) return false;
        if (body[i] == '\n' && (i == 0 || body[i - 1] != '\r')) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = size_t(data[0]) + 1;
    const QByteArray body(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    QByteArray wire;
    DotStuffing::Encoder encoder;
    encoder.feed(body, wire);
    wire += DotStuffing::Terminator(body.endsWith("\r\n"));

    DotStuffing::Decoder decoder(QByteArrayLiteral("\r\n"));
    QByteArray received;
    for (qsizetype at = 0; at < wire.size() && !decoder.finished(); at += qsizetype(piece)) {
        const qsizetype n = std::min(qsizetype(piece), wire.size() - at);
        const qsizetype taken = decoder.feed(QByteArrayView(wire.constData() + at, n), received);
        if (taken < 0 || taken > n) __builtin_trap();
        if (taken < n && !decoder.finished()) __builtin_trap();
    }
    if (received.size() > wire.size()) __builtin_trap();
    if (crlfOnly(body)) {
        if (!decoder.finished()) __builtin_trap();
        const QByteArray expected = body.endsWith("\r\n") ? body : body + "\r\n";
        if (received != expected) __builtin_trap();
    }
    return 0;
}
