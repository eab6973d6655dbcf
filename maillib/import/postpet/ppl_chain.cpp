#include "maillib/import/postpet/ppl_chain.h"

#include "maillib/import/import_texts.h"
#include "maillib/import/outside_file_reader.h"

namespace {

constexpr qint64 kRecordHead = 24;
constexpr qint64 kChainBias = 12;

qint64 signed32(const QByteArray& bytes, qsizetype index) {
    return static_cast<qint32>(LittleEndian32(bytes, index));
}

}  // namespace

std::vector<PplRecord> PplChainRead(OutsideFileReader& ppl) {
    std::vector<PplRecord> records;
    qint64 at = 0;
    QByteArray head;
    while (ppl.bytesAt(at, kRecordHead, head)) {
        const QByteArray magic = head.first(4);
        if (magic != ImportTexts::kPplMagic0 && magic != ImportTexts::kPplMagic1) break;
        records.push_back({signed32(head, 8), signed32(head, 12), signed32(head, 16)});
        const qint64 next = at + signed32(head, 4) + kChainBias;
        if (next < at + kRecordHead) break;
        at = next;
    }
    return records;
}
