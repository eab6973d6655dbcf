#include "maillib/msg_string.h"

#include "foundation/text/wide_text.h"
#include "foundation/truth.h"
#include "maillib/line_end_cuts.h"
#include "platform/cp932.h"
#include "platform/jconv/jconv.h"

#include <utility>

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
    case JConv::kUtf16Le: return PieceCut::Utf16Le;
    case JConv::kUtf16Be: return PieceCut::Utf16Be;
    case JConv::kUtf32Le: return PieceCut::Utf32Le;
    case JConv::kUtf32Be: return PieceCut::Utf32Be;
    default: return PieceCut::AnyLine;
    }
}

bool isWide(int charset) { return charset >= JConv::kUtf16Le && charset <= JConv::kUtf32Be; }

// The charset's text in Shift-JIS.
QByteArray sjisOf(int charset, QByteArrayView text) {
    switch (charset) {
    case JConv::kJis: return JConv::JisToSjis(text);
    case JConv::kEucJp: return JConv::EucToSjis(text);
    case JConv::kUtf8:
    case JConv::kUtf8WithMark: return JConv::UTF8ToSjis(text);
    default: return isWide(charset) ? JConv::WideToSjis(text, charset) : text.toByteArray();
    }
}

QByteArray withoutNuls(QByteArray text) {
    text.removeIf([](char c) { return c == 0; });
    return text;
}

// The byte order of UTF-16 or UTF-32 without a mark, told by where the zero
// bytes of its ASCII (and, in UTF-32, of every character) stand; big-endian,
// as the standard says, when nothing tells.
bool littleEndian(QByteArrayView text, int unit) {
    constexpr qsizetype kLooked = 4096;
    qsizetype first = 0;  // zero bytes that start a unit
    qsizetype last = 0;   // zero bytes that end one
    for (qsizetype i = 0; i + unit <= qMin(text.size(), kLooked); i += unit) {
        if (text[i] == 0) ++first;
        if (text[i + unit - 1] == 0) ++last;
    }
    return last > first;
}

// The code of UTF-16 or UTF-32 as the part names it, in the byte order its
// bytes show; kUnknownCharset for any other name.
int namedWide(const QString& charset, QByteArrayView text) {
    const QString name = charset.toLower();
    int unit = 0;
    QStringView order;
    for (const auto& [prefix, size] : {std::pair{u"utf-16", 2}, std::pair{u"ucs-2", 2}, std::pair{u"utf-32", 4},
                                       std::pair{u"ucs-4", 4}}) {
        const QStringView p(prefix);
        if (!name.startsWith(p)) continue;
        unit = size;
        order = QStringView(name).sliced(p.size());
    }
    if (unit == 0 || !(order.isEmpty() || order == u"le" || order == u"be")) return JConv::kUnknownCharset;
    const bool little = order.isEmpty() ? littleEndian(text, unit) : order == u"le";
    if (unit == 2) return little ? JConv::kUtf16Le : JConv::kUtf16Be;
    return little ? JConv::kUtf32Le : JConv::kUtf32Be;
}

// Whether the station can read text of the charset a part names.
bool readableCharset(const QByteArray& charset) {
    QByteArray probe;
    return !charset.isEmpty() && JConv::CharsetToSjis(charset, {}, probe);
}

// The transfer stage, then the charset and line-end stage of a body; true
// when the charset was recognised. A long body goes piece by piece.
bool decodeBody(QByteArray& out, QByteArrayView body, int transferCode, const BodyPieces& pieces,
                const QString& named) {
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
    // Bytes that tell no charset: UTF-16 and UTF-32 hold NULs, and need not
    // start with a mark.
    if (charset == JConv::kUnknownCharset) charset = namedWide(named, text);

    if (charset == JConv::kUnknownCharset) {
        // Any other charset the part names.
        const QByteArray name = named.toLatin1();
        if (readableCharset(name)) {
            out = inPieces(text, PieceCut::AnyLine, pieces, [&](QByteArrayView piece) {
                QByteArray sjis;
                JConv::CharsetToSjis(name, piece, sjis);
                return JConv::ConvCRLF(withoutNuls(std::move(sjis)));
            });
            return true;
        }
        // Else as well as it can be read: without its NULs, in the charset
        // the rest tells, if any.
        const QByteArray rest = withoutNuls(text.toByteArray());
        const int guess = JConv::WhichEncode(rest);
        out = inPieces(rest, cutOf(guess), pieces,
                       [guess](QByteArrayView piece) { return JConv::ConvCRLF(sjisOf(guess, piece)); });
        return false;
    }
    out = inPieces(text, cutOf(charset), pieces, [charset](QByteArrayView piece) {
        QByteArray sjis = sjisOf(charset, piece);
        return JConv::ConvCRLF(isWide(charset) ? withoutNuls(std::move(sjis)) : sjis);
    });
    return true;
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

int MailBodyDecode(QByteArray& out, QByteArrayView body, int transferCode, const BodyPieces& pieces,
                   const QString& charset) {
    out.clear();
    if (body.isEmpty()) return kTrue;
    return Truth(decodeBody(out, body, transferCode, pieces, charset));
}

}  // namespace MsgString
