#include "maillib/msg_string.h"

#include "foundation/truth.h"
#include "platform/cp932.h"
#include "platform/jconv/jconv.h"

namespace MsgString {

namespace {

// Charset and line-end stage of a body; true when the charset was recognised.
bool decodeBody(QByteArray& bytes, QByteArrayView body, int transferCode) {
    bytes = body.toByteArray();
    switch (transferCode) {
    case MtQuotedPrintable: bytes = JConv::QuotedToChar(bytes); break;
    case MtBase64:
    case MtBinhex:
    case MtUuencode: bytes = JConv::BASE64ToChar(bytes, transferCode); break;
    case MtEucJp:
    case MtUtf8: break;
    default:
        if (JConv::QuotedCheck(bytes)) bytes = JConv::QuotedToChar(bytes);
        break;
    }

    int charset = JConv::kUnknownCharset;
    if (transferCode == MtEucJp)
        charset = JConv::kEucJp;
    else if (transferCode == MtUtf8)
        charset = JConv::kUtf8;
    else
        charset = JConv::WhichEncode(bytes);

    switch (charset) {
    case JConv::kJis: bytes = JConv::JisToSjis(bytes); break;
    case JConv::kEucJp: bytes = JConv::EucToSjis(bytes); break;
    case JConv::kUtf8:
    case JConv::kUtf8WithMark: bytes = JConv::UTF8ToSjis(bytes); break;
    default: break;
    }
    if (!bytes.isEmpty()) bytes = JConv::ConvCRLF(bytes);
    return charset >= JConv::kShiftJis && charset <= JConv::kUtf8WithMark;
}

}  // namespace

QByteArray JisTextChgBytes(const QString& text) {
    if (text.isEmpty()) return {};
    return JConv::SJisToJis(Cp932::encode(text));
}

QString JisTextChg(const QString& text) { return Cp932::decode(JisTextChgBytes(text)); }

QByteArray MimeWordEncBytes(const QString& text) {
    if (text.isEmpty()) return {};
    return JConv::MimeEnc(JConv::SJisToJis(Cp932::encode(text)));
}

QString MimeWordEnc(const QString& text) { return Cp932::decode(MimeWordEncBytes(text)); }

int MailBodyDecode(QByteArray& out, QByteArrayView body, int transferCode) {
    out.clear();
    if (body.isEmpty()) return kTrue;
    return Truth(decodeBody(out, body, transferCode));
}

int MailBodyDecode(QString& out, QByteArrayView body, int transferCode) {
    QByteArray bytes;
    const int recognised = MailBodyDecode(bytes, body, transferCode);
    out = Cp932::decode(bytes);
    return recognised;
}

QString JisRangeToText(QByteArrayView bytes, qsizetype first, qsizetype last) {
    if (last < 0 || last >= bytes.size()) last = bytes.size() - 1;
    first = std::max<qsizetype>(first, 0);
    if (first > last) return {};
    return Cp932::decode(JConv::JisToSjis(bytes.sliced(first, last - first + 1)));
}

}  // namespace MsgString
