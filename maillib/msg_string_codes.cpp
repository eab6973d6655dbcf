#include "maillib/msg_string.h"

#include "foundation/text/wide_text.h"
#include "foundation/truth.h"
#include "maillib/line_end_cuts.h"
#include "platform/cp932.h"
#include "platform/jconv/jconv.h"

namespace MsgString {

namespace {

// The text decoded piece by piece, each piece cut where the cut allows.
template <typename Decode>
QByteArray inPieces(QByteArrayView text, PieceCut cut, const BodyPieces& pieces, Decode decode) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        if (at > 0 && pieces.cancelled && pieces.cancelled()) break;
        const qsizetype end = PieceEnd(text, at, pieces.bytes, cut);
        out += decode(text.sliced(at, end - at));
        at = end;
    }
    return out;
}

// Where the reader of a charset may be given its text cut.
PieceCut cutOf(int charset) {
    switch (charset) {
    case JConv::kJis: return PieceCut::JisAscii;
    case JConv::kUtf8:
    case JConv::kUtf8WithMark: return PieceCut::Utf8;
    default: return PieceCut::AnyLine;
    }
}

// The charset's text in Shift-JIS.
QByteArray sjisOf(int charset, QByteArrayView text) {
    switch (charset) {
    case JConv::kJis: return JConv::JisToSjis(text);
    case JConv::kEucJp: return JConv::EucToSjis(text);
    case JConv::kUtf8:
    case JConv::kUtf8WithMark: return JConv::UTF8ToSjis(text);
    default: return text.toByteArray();
    }
}

// The transfer stage, then the charset and line-end stage of a body; true
// when the charset was recognised. A long body goes piece by piece.
bool decodeBody(QByteArray& out, QByteArrayView body, int transferCode, const BodyPieces& pieces) {
    const auto quoted = [](QByteArrayView piece) { return JConv::QuotedToChar(piece); };
    QByteArray decoded;
    bool transferred = true;
    switch (transferCode) {
    case MtQuotedPrintable: decoded = inPieces(body, PieceCut::AnyLine, pieces, quoted); break;
    case MtBase64:
        decoded = inPieces(body, PieceCut::Base64Quantum, pieces,
                           [](QByteArrayView piece) { return JConv::BASE64ToChar(piece, MtBase64); });
        break;
    case MtBinhex:
    case MtUuencode: decoded = JConv::BASE64ToChar(body, transferCode); break;
    case MtEucJp:
    case MtUtf8: transferred = false; break;
    default:
        transferred = JConv::QuotedCheck(body) != 0;
        if (transferred) decoded = inPieces(body, PieceCut::AnyLine, pieces, quoted);
        break;
    }
    const QByteArrayView text = transferred ? QByteArrayView(decoded) : body;

    int charset = JConv::kUnknownCharset;
    if (transferCode == MtEucJp)
        charset = JConv::kEucJp;
    else if (transferCode == MtUtf8)
        charset = JConv::kUtf8;
    else
        charset = JConv::WhichEncode(text);

    out = inPieces(text, cutOf(charset), pieces,
                   [charset](QByteArrayView piece) { return JConv::ConvCRLF(sjisOf(charset, piece)); });
    return charset >= JConv::kShiftJis && charset <= JConv::kUtf8WithMark;
}

}  // namespace

QByteArray JisTextChgBytes(const QString& text) {
    if (text.isEmpty()) return {};
    return JConv::SJisToJis(Cp932::encode(AllDEF::WideKana(text)));
}

QString JisTextChg(const QString& text) { return Cp932::decode(JisTextChgBytes(text)); }

QByteArray MimeWordEncBytes(const QString& text) {
    if (text.isEmpty()) return {};
    return JConv::MimeEnc(JConv::SJisToJis(Cp932::encode(AllDEF::WideKana(text))));
}

QString MimeWordEnc(const QString& text) { return Cp932::decode(MimeWordEncBytes(text)); }

int MailBodyDecode(QByteArray& out, QByteArrayView body, int transferCode, const BodyPieces& pieces) {
    out.clear();
    if (body.isEmpty()) return kTrue;
    return Truth(decodeBody(out, body, transferCode, pieces));
}

}  // namespace MsgString
