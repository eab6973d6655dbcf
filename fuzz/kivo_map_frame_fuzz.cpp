// The channel frame reader: every frame taken off a buffer is what its header
// says, the offset only ever moves by whole frames, and the buffer is left
// alone.
#include "platform/kivo_map_frame.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray buffer(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray original = buffer;
    qsizetype from = 0;
    for (;;) {
        const qsizetype before = from;
        bool broken = false;
        const std::optional<KivoMapFrame::Frame> frame = KivoMapFrame::take(buffer, from, broken);
        if (broken || !frame) {
            if (from != before) std::abort();
            break;
        }
        const QByteArray whole =
            KivoMapFrame::header(frame->type, frame->sender, frame->bytes.size()) + frame->bytes;
        if (buffer.mid(before, whole.size()) != whole || from != before + whole.size()) std::abort();
    }
    if (buffer != original) std::abort();
    return 0;
}
