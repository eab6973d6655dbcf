// Any bytes as an LHA archive: every member is walked and unpacked, so a
// hostile header or packed stream ends in a failure result, never a crash.
#include "maillib/lha/lha_archive_reader.h"

#include <QIODevice>

#include <cstddef>
#include <cstdint>

namespace {

// Drops what is unpacked; refuses more than a few megabytes so that a
// member claiming gigabytes does not stall the run.
class Sink : public QIODevice {
public:
    Sink() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override {
        taken_ += len;
        return taken_ > kLimit ? -1 : len;
    }

private:
    static constexpr qint64 kLimit = 8 * 1024 * 1024;
    qint64 taken_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    LhaArchive::Reader reader(bytes);
    LhaArchive::Member member;
    while (reader.next(member)) {
        if (!member.isFile) continue;
        Sink sink;
        reader.unpackTo(sink);
    }
    return 0;
}
