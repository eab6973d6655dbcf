// Provider replies of any shape, in pieces of any size: the reader must never
// read outside its buffer, and never hold more than its limit.
#include "engine/sessions/smtp_client/smtp_reply_reader.h"

#include <cstddef>
#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the size of the pieces.
    const size_t piece = size_t(data[0]) + 1;
    SmtpReplyReader reader;
    for (size_t at = 1; at < size; at += piece) {
        const size_t n = std::min(piece, size - at);
        reader.append(QByteArrayView(reinterpret_cast<const char*>(data + at), qsizetype(n)));
        for (;;) {
            const SmtpReplyReader::Status status = reader.status();
            if (status == SmtpReplyReader::Status::TooLong) return 0;
            if (status != SmtpReplyReader::Status::Complete) break;
            const QByteArray reply = reader.take();
            if (reply.isEmpty() || reply.size() > SmtpReplyReader::kMaxReply) __builtin_trap();
        }
    }
    return 0;
}
