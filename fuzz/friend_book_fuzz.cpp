// Any bytes as a PostPet friend book: a length byte pointing past the end
// must end the walk, never read beyond the data.
#include "maillib/import/postpet/friend_book.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FriendBookRead(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
