// Any bytes as a PostPet ".ppl" index and, at once, as its ".ppm" message
// file: the chain is walked and every record's regions read in each mode,
// so a hostile record ends in an empty result, never a crash or a loop.
#include "maillib/import/outside_file_reader.h"
#include "maillib/import/postpet/postpet_mail.h"
#include "maillib/import/postpet/ppl_chain.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    OutsideFileReader reader(buffer);
    for (const PplRecord& r : PplChainRead(reader)) {
        for (int mode = 0; mode <= 2; ++mode)
            PostPetMail::PostPetMailBytes(buffer, mode, r.headerOffset + 1, r.messageOffset + 1, r.messageLength);
    }
    return 0;
}
