// The pet record of a PostPet mail: the decoded bytes of its
// "application/x-postpet" part. Only the counted texts below are read or
// written; every other byte stays as it is. Every offset is checked against
// the data, so a short or damaged record is read only as far as it goes.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

struct PostPetDataRecord {
    std::int32_t Mode = 0;  // 1 read the record, 2 rewrite its TailText
    QString Boundary;       // the mail's MIME boundary
    QString NameText;       // out: the pet's name
    QString SubNameText;    // out: shown in parentheses after the name
    QString KindText;       // out: the pet kind
    QString TailText;       // mode 1 out, mode 2 in: the text the pet part rewrites
};

namespace PostPetRecord {

constexpr std::int32_t kRead = 1;
constexpr std::int32_t kRewrite = 2;
// A counted text has one length byte.
constexpr qsizetype kTailMaxBytes = 255;

// Fills the four texts from the record; texts beyond the data are cut or
// empty. Returns the offset of the NUL that ends the kind (the data's size
// when none follows).
qsizetype Read(const QByteArray& data, PostPetDataRecord& record);

// The record with its tail text replaced: bytes up to the tail's length byte
// unchanged, the new length and text (cut to 255 bytes on a character
// boundary), then the bytes after the old tail. Empty when the record ends
// before the tail's length byte, so that nothing is rewritten.
QByteArray WithTail(const QByteArray& data, const QString& tail);

// The text in Shift-JIS, cut on a character boundary to at most maxBytes.
QByteArray CutToBytes(const QString& text, qsizetype maxBytes);

}  // namespace PostPetRecord
