#include "maillib/import/postpet/friend_book.h"

#include "platform/cp932.h"

#include <array>

namespace {

constexpr qsizetype kFriendKindAt = 0;
constexpr qsizetype kFriendFirstLengthAt = 4;
constexpr qsizetype kFriendTrailBytes = 4;

// The pet kinds by code; an empty text is a code without a pet.
const std::array<const char*, 10> kFriendKinds = {"POST", "BEAR", "RABI", "KAME", "CAT",
                                                  "",     "MECA", "HAM",  "PENG", "DOGY"};

// One length-prefixed text at pos; false when its length byte or its text
// lies beyond the data. pos moves past the text.
bool FriendText(QByteArrayView bytes, qsizetype& pos, QString& text) {
    if (pos >= bytes.size()) return false;
    const qsizetype length = static_cast<unsigned char>(bytes[pos]);
    ++pos;
    if (length > bytes.size() - pos) return false;
    text = Cp932::decode(bytes.sliced(pos, length));
    pos += length;
    return true;
}

}  // namespace

QString FriendKindText(int code) {
    if (code < 0 || code >= static_cast<int>(kFriendKinds.size())) return {};
    return QString::fromLatin1(kFriendKinds[static_cast<size_t>(code)]);
}

std::vector<FriendBookRecord> FriendBookRead(QByteArrayView bytes) {
    std::vector<FriendBookRecord> records;
    qsizetype start = 0;
    while (start < bytes.size()) {
        if (bytes.size() - start <= kFriendFirstLengthAt) break;
        FriendBookRecord record;
        record.kindCode = static_cast<unsigned char>(bytes[start + kFriendKindAt]);
        qsizetype pos = start + kFriendFirstLengthAt;
        QString first;
        QString second;
        if (!FriendText(bytes, pos, first) || !FriendText(bytes, pos, second) ||
            !FriendText(bytes, pos, record.address))
            break;
        if (bytes.size() - pos < kFriendTrailBytes) break;
        record.kindText = FriendKindText(record.kindCode);
        record.petFriend = record.kindCode != 0 && !record.kindText.isEmpty();
        record.combinedName = first + QLatin1Char('(') + second + QLatin1Char(')');
        records.push_back(std::move(record));
        start = pos + kFriendTrailBytes;
    }
    return records;
}
