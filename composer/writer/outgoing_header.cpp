#include "composer/writer/outgoing_header.h"

#include "composer/writer/writer_texts.h"
#include "foundation/text/mail_address.h"
#include "foundation/text/version_text.h"
#include "foundation/text/wide_text.h"
#include "maillib/headers/header_build.h"
#include "platform/cp932.h"
#include "platform/jconv/jconv.h"

#include <QList>

namespace OutgoingHeader {

namespace {

// A CP932 lead byte: the character takes two bytes.
bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The chunks of the subject's bytes: a chunk of one-byte characters ends at
// its first byte beyond the limit, a chunk holding a character of more than
// seven bits at the first even count beyond a shorter limit.
QList<QByteArray> chunksOf(const QByteArray& bytes, int labelWidth) {
    QList<QByteArray> chunks;
    qsizetype pos = 0;
    bool first = true;
    while (pos < bytes.size()) {
        const qsizetype start = pos;
        int count = 0;
        bool wide = false;
        int limit = first ? 72 - labelWidth : 71;
        while (pos < bytes.size()) {
            const auto b = static_cast<unsigned char>(bytes[pos]);
            int length = isLeadByte(b) && pos + 1 < bytes.size() ? 2 : 1;
            if (b > 0x7F && !wide) {
                wide = true;
                limit = first ? 25 - labelWidth : 25;
                if (count > limit && count > 0) break;
            }
            count += length;
            pos += length;
            if (count > limit) break;
        }
        chunks.append(bytes.mid(start, pos - start));
        first = false;
    }
    return chunks;
}

// One encoded word, also for plain ASCII: a folded subject must come back
// without the blank of its fold, which only encoded words lose.
QByteArray encodedWord(const QByteArray& sjis) {
    return QByteArrayLiteral("=?ISO-2022-JP?B?") + JConv::SJisToJis(sjis).toBase64() + QByteArrayLiteral("?=");
}

QString domainOf(const QString& fromText) { return AllDEF::AddressDomainGet(fromText, 0); }

}  // namespace

QString EncodeSubject(const QString& text, int labelWidth) {
    // Half-width katakana have no place in ISO-2022-JP: their double-byte
    // forms go, counted as such when the words are cut.
    const QByteArray bytes = Cp932::encode(AllDEF::WideKana(text));
    if (bytes.isEmpty()) return {};
    const QList<QByteArray> chunks = chunksOf(bytes, labelWidth);
    if (chunks.size() == 1) return QString::fromLatin1(JConv::MimeEnc(JConv::SJisToJis(chunks.front())));
    QByteArray out;
    for (const QByteArray& chunk : chunks) {
        if (!out.isEmpty()) out += "\r\n ";
        out += encodedWord(chunk);
    }
    return QString::fromLatin1(out);
}

QString MakeBoundary(int level) {
    return WriterTexts::kBoundaryHead + QStringLiteral("%1").arg(level, 4, 10, QLatin1Char('0')) +
           WriterTexts::kBoundaryTail;
}

QString VersionNumbers() { return AllDEF::VersionTextGet(QString()).mid(1).chopped(1); }

QString MakeMailHeader(CompanionRecord& record, const QString& folder) {
    using namespace WriterTexts;
    record.MessageIdText.clear();
    QString header = MailBaseModule::MakeMessageId(record.MessageIdText, domainOf(record.FromText), folder) + kCrLf;
    header += kDate + MailBaseModule::MakeDateHeader() + kCrLf;
    header += MailBaseModule::AddressHeaderMake(record.FromText, kFrom, QStringLiteral(","), 0, 0);
    header += kSubject + EncodeSubject(record.SubjectText, 9) + kCrLf;
    header += MailBaseModule::AddressHeaderMake(record.ToText, kTo, QStringLiteral(","), 0, 0);
    header += MailBaseModule::AddressHeaderMake(record.CcText, kCc, QStringLiteral(","), 0, 0);
    header += kMimeVersion + kCrLf;
    header += kXMailer + VersionNumbers() + kCrLf;
    return header;
}

}  // namespace OutgoingHeader
