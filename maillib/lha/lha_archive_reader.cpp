#include "maillib/lha/lha_archive_reader.h"

#include "maillib/lha/lha_crc16.h"
#include "foundation/files/plain_file_name.h"
#include "platform/cp932.h"

#include <lhasa.h>

#include <algorithm>
#include <cstring>

namespace LhaArchive {

struct Reader::State {
    QByteArrayView bytes;
    qint64 pos = 0;
    bool damaged = false;
    bool finished = false;
    // The first read after asking for a header: where and what it found.
    bool headerReadSeen = false;
    qint64 headerReadPos = 0;
    qint64 headerReadCount = 0;
    LHAInputStream* stream = nullptr;
    LHAReader* reader = nullptr;
    LHAFileHeader* current = nullptr;

    static int read(void* handle, void* buf, size_t len) {
        auto* self = static_cast<State*>(handle);
        const qint64 count = std::min<qint64>(static_cast<qint64>(len), self->bytes.size() - self->pos);
        if (!self->headerReadSeen) {
            self->headerReadSeen = true;
            self->headerReadPos = self->pos;
            self->headerReadCount = count;
        }
        std::memcpy(buf, self->bytes.data() + self->pos, static_cast<size_t>(count));
        self->pos += count;
        return static_cast<int>(count);
    }
    static int skip(void* handle, size_t len) {
        auto* self = static_cast<State*>(handle);
        if (static_cast<qint64>(len) > self->bytes.size() - self->pos) {
            self->damaged = true;
            return 0;
        }
        self->pos += static_cast<qint64>(len);
        return 1;
    }
    static void close(void*) {}
};

namespace {

// The name as the archive stores it. liblhasa turns every 0x5C of a level-0
// or level-1 name into "/" (also the second byte of a Shift-JIS character)
// and lower-cases some names, so those are read from the header itself.
QByteArray storedName(const LHAFileHeader* header) {
    constexpr size_t kNameLengthAt = 21;
    if (header->header_level <= 1 && header->raw_data && header->raw_data_len > kNameLengthAt) {
        const size_t length = header->raw_data[kNameLengthAt];
        if (kNameLengthAt + 1 + length <= header->raw_data_len)
            return QByteArray(reinterpret_cast<const char*>(header->raw_data) + kNameLengthAt + 1,
                              static_cast<qsizetype>(length));
    }
    return QByteArray(header->filename);
}

bool isFolderOrLink(const LHAFileHeader* header) {
    return std::strcmp(header->compress_method, LHA_COMPRESS_TYPE_DIR) == 0 || header->filename == nullptr;
}

}  // namespace

Reader::Reader(QByteArrayView archive) : state_(std::make_unique<State>()) {
    static const LHAInputStreamType type = {&State::read, &State::skip, &State::close};
    state_->bytes = archive;
    state_->stream = lha_input_stream_new(&type, state_.get());
    if (state_->stream) state_->reader = lha_reader_new(state_->stream);
    if (!state_->reader) state_->damaged = true;
}

Reader::~Reader() {
    if (state_->reader) lha_reader_free(state_->reader);
    if (state_->stream) lha_input_stream_free(state_->stream);
}

bool Reader::next(Member& member) {
    State& s = *state_;
    if (s.damaged || s.finished) return false;
    s.headerReadSeen = false;
    s.current = lha_reader_next_file(s.reader);
    if (!s.current) {
        // A clean end is the end of the bytes or the zero byte that marks it
        // where the next header would start; anything else is damage.
        s.finished = true;
        const bool atEnd = s.headerReadSeen && (s.headerReadCount == 0 || s.bytes[s.headerReadPos] == '\0');
        if (!atEnd) s.damaged = true;
        return false;
    }
    const qint64 dataBegin = s.pos;
    if (static_cast<qint64>(s.current->compressed_length) > s.bytes.size() - dataBegin) {
        s.damaged = true;
        return false;
    }
    member.isFile = !isFolderOrLink(s.current);
    member.name = member.isFile ? PlainFileName::Reduce(Cp932::decode(storedName(s.current))) : QString();
    member.length = static_cast<qint64>(s.current->length);
    member.begin = s.headerReadSeen ? s.headerReadPos : dataBegin;
    member.end = dataBegin + static_cast<qint64>(s.current->compressed_length);
    return true;
}

bool Reader::damaged() const { return state_->damaged; }

bool Reader::unpackTo(QIODevice& out) {
    State& s = *state_;
    if (!s.current || s.damaged) return false;
    char buffer[64 * 1024];
    qint64 total = 0;
    quint16 crc = 0;
    for (;;) {
        const size_t got = lha_reader_read(s.reader, buffer, sizeof buffer);
        if (got == 0) break;
        total += static_cast<qint64>(got);
        // Never more than the header promised: the caller checked that.
        if (total > static_cast<qint64>(s.current->length)) return false;
        crc = LhaCrc16::update(crc, QByteArrayView(buffer, static_cast<qsizetype>(got)));
        if (out.write(buffer, static_cast<qint64>(got)) != static_cast<qint64>(got)) return false;
    }
    return total == static_cast<qint64>(s.current->length) && crc == s.current->crc;
}

}  // namespace LhaArchive
