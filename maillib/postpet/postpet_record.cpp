#include "maillib/postpet/postpet_record.h"

#include "platform/cp932.h"

namespace PostPetRecord {

namespace {

constexpr qsizetype kNameLengthAt = 30;
// The tail's length byte lies this far after the NUL that ends the kind.
constexpr qsizetype kTailLengthAfterKind = 78;

// The counted text whose length byte is at `at`; position moves past it.
// Reads only what the data holds.
QString countedText(const QByteArray& data, qsizetype& at) {
    if (at >= data.size()) return {};
    const qsizetype length = static_cast<unsigned char>(data[at]);
    const qsizetype first = at + 1;
    at = first + length;
    if (first >= data.size()) return {};
    return Cp932::decode(QByteArrayView(data).sliced(first, qMin(length, data.size() - first)));
}

}  // namespace

qsizetype Read(const QByteArray& data, PostPetDataRecord& record) {
    qsizetype at = kNameLengthAt;
    record.NameText = countedText(data, at);
    record.SubNameText = countedText(data, at);
    qsizetype kindEnd = at < data.size() ? data.indexOf('\0', at) : -1;
    if (kindEnd < 0) kindEnd = data.size();
    record.KindText =
        at < kindEnd ? Cp932::decode(QByteArrayView(data).sliced(at, kindEnd - at)) : QString();
    qsizetype tailAt = kindEnd + kTailLengthAfterKind;
    record.TailText = countedText(data, tailAt);
    return kindEnd;
}

QByteArray CutToBytes(const QString& text, qsizetype maxBytes) {
    QByteArray bytes = Cp932::encode(text);
    if (bytes.size() <= maxBytes) return bytes;
    // Whole characters only: a lead byte cut from its trail would start a
    // different character in the reader.
    QByteArray cut;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype step = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray one = Cp932::encode(text.mid(i, step));
        if (cut.size() + one.size() > maxBytes) break;
        cut += one;
        i += step;
    }
    return cut;
}

QByteArray WithTail(const QByteArray& data, const QString& tail) {
    PostPetDataRecord old;
    const qsizetype kindEnd = Read(data, old);
    const qsizetype lengthAt = kindEnd + kTailLengthAfterKind;
    if (lengthAt >= data.size()) return {};
    const qsizetype oldEnd = qMin(data.size(), lengthAt + 1 + static_cast<unsigned char>(data[lengthAt]));
    const QByteArray newTail = CutToBytes(tail, kTailMaxBytes);
    QByteArray out;
    out.reserve(data.size() + newTail.size());
    out.append(data.constData(), lengthAt);
    out.append(static_cast<char>(newTail.size()));
    out.append(newTail);
    out.append(data.constData() + oldEnd, data.size() - oldEnd);
    return out;
}

}  // namespace PostPetRecord
