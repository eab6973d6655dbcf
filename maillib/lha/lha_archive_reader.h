// Walks an LHA archive held in memory through liblhasa (every method it
// knows) and tells a clean end from a damaged or cut archive, which liblhasa
// alone reports the same way.
#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <memory>

namespace LhaArchive {

struct Member {
    QString name;         // plain file name; "" when the stored name has none
    bool isFile = false;  // false for folders and links
    qint64 length = 0;
    qint64 begin = 0;     // where header and packed data stand in the archive
    qint64 end = 0;
};

class Reader {
public:
    // The bytes must outlive the reader.
    explicit Reader(QByteArrayView archive);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // The next member; false at the end, or when the archive is damaged.
    bool next(Member& member);
    bool damaged() const;

    // Unpacks the member last returned by next() into out; false when its
    // data is cut, does not unpack to its length or fails its CRC.
    bool unpackTo(QIODevice& out);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace LhaArchive
