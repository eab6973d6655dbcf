// The pet's motion-file scan on any bytes: it ends, never reads past the
// bytes, gives no more frames than a motion may have, and counts only
// bitmaps of a readable size.
#include "pet/motion/motion_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const MotionFile::Scan scan = MotionFile::ScanBytes(bytes);
    if (scan.frameCount() > MotionFile::kMaxFrames) std::abort();
    for (const auto* list : {&scan.pictures, &scan.masks})
        for (const MotionFile::Bitmap& b : *list)
            if (b.offset < 0 || b.size < MotionFile::kHeadersSize || b.offset + b.size > bytes.size() || b.width < 1 ||
                b.width > MotionFile::kMaxSide || b.height < 1 || b.height > MotionFile::kMaxSide)
                std::abort();
    return 0;
}
