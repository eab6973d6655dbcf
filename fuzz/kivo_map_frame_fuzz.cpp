// The channel frame reader: every frame taken off a buffer is what its header
// says, and the buffer only ever shrinks by whole frames.
#include "platform/kivo_map_frame.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray buffer(reinterpret_cast<const char*>(data), qsizetype(size));
    for (;;) {
        const QByteArray before = buffer;
        bool broken = false;
        const std::optional<KivoMapFrame::Frame> frame = KivoMapFrame::take(buffer, broken);
        if (broken || !frame) {
            if (buffer != before) std::abort();
            break;
        }
        const QByteArray whole =
            KivoMapFrame::header(frame->type, frame->sender, frame->bytes.size()) + frame->bytes;
        if (!before.startsWith(whole) || before.mid(whole.size()) != buffer) std::abort();
    }
    return 0;
}
