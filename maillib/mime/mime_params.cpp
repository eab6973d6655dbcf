/*
 * Reads parameter values out of header text. The extended form is first gathered into a map of
 * numbered pieces, in whatever order they stand, then joined from piece 0 upward as bytes and
 * converted to text once, at the end. The charset parameter is found by a pattern and checked
 * against a second one before it is given back. Text without the parameter gives an empty string.
 */
#include "maillib/mime/mime_params.h"

#include "platform/cp932.h"
#include "platform/jconv/jconv.h"

#include <QRegularExpression>

#include <map>

namespace MailEasyOutModule {

namespace {

// More pieces than any real name needs; a hostile header gets no further.
constexpr int kMaxPieces = 100;

struct Piece {
    bool extended = false;  // "*" after the number: percent-encoded
    QByteArray value;
};

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// An escape needs two hex digits: %41 gives 4 * 16 + 1 = 65, the letter A. A cut or malformed one,
// such as %4 at the end, is kept as it stands.
QByteArray percentDecoded(QByteArrayView text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out.append(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.append(text[i]);
        }
    }
    return out;
}

// The value at text[at]: a quoted string, or a token up to ";" or a blank.
QString valueAt(const QString& text, qsizetype at) {
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
    QString value;
    if (at < text.size() && text[at] == u'"') {
        for (++at; at < text.size() && text[at] != u'"'; ++at) {
            // The character after a backslash is taken literally, so an escaped quote does not end
            // the value.
            if (text[at] == u'\\' && at + 1 < text.size()) ++at;
            value += text[at];
        }
        return value;
    }
    while (at < text.size() && text[at] != u';' && text[at] > u' ') value += text[at++];
    return value;
}

}  // namespace

QString ExtendedParamGet(const QString& text, const QString& name) {
    if (!text.contains(u'*')) return {};  // the common case, decided at once
    std::map<int, Piece> pieces;
    const QString head = name + u'*';
    for (qsizetype at = text.indexOf(head, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(head, at + 1, Qt::CaseInsensitive)) {
        if (at > 0 && isNameChar(text[at - 1])) continue;  // "filename*" is not "name*"
        qsizetype pos = at + head.size();
        int number = -1;  // name*= alone: one extended piece
        if (pos < text.size() && text[pos].isDigit()) {
            number = 0;
            // Stopping at the bound keeps number from overflowing: 1000 is read only as far as
            // 100, and the check below drops the piece.
            while (pos < text.size() && text[pos].isDigit() && number < kMaxPieces)
                number = number * 10 + text[pos++].digitValue();
        }
        bool extended = number < 0;
        if (number >= 0 && pos < text.size() && text[pos] == u'*') {
            extended = true;
            ++pos;
        }
        if (pos >= text.size() || text[pos] != u'=' || number >= kMaxPieces) continue;
        // A piece met twice keeps the later value; name*= and name*0= share key 0.
        Piece& piece = pieces[qMax(number, 0)];
        piece.extended = extended;
        piece.value = Cp932::encode(valueAt(text, pos + 1));
    }

    QByteArray charset;
    QByteArray bytes;
    // The first missing number ends the value: of pieces 0, 1 and 3 the last is dropped, and
    // without piece 0 the result is empty.
    for (int number = 0; pieces.count(number) > 0; ++number) {
        Piece& piece = pieces[number];
        if (!piece.extended) {
            bytes += piece.value;
            continue;
        }
        QByteArrayView value(piece.value);
        // UTF-8'ja'%41 has its quotes at 5 and 8, which leaves charset UTF-8 and value %41. With
        // fewer than two quotes the whole value is data.
        if (number == 0) {
            // charset'language'value; either may be empty.
            const qsizetype first = value.indexOf('\'');
            const qsizetype second = first < 0 ? -1 : value.indexOf('\'', first + 1);
            if (second >= 0) {
                charset = value.first(first).toByteArray();
                value = value.sliced(second + 1);
            }
        }
        // Joined before the charset is applied, since a multi-byte character may be cut between
        // two pieces.
        bytes += percentDecoded(value);
    }
    if (bytes.isEmpty()) return {};
    QByteArray sjis;
    // With no charset, or one that fails to convert, the bytes are read as Shift-JIS.
    if (charset.isEmpty() || !JConv::CharsetToSjis(charset, bytes, sjis)) sjis = bytes;
    return Cp932::decode(sjis);
}

QString CharsetParamGet(const QString& contentType) {
    static const QRegularExpression charset(QStringLiteral("(?:^|[;\\s])charset\\s*=\\s*(?:\"([^\"]*)\"|([^;\\s\"]*))"),
                                            QRegularExpression::CaseInsensitiveOption);
    // A name as charsets are named: anything else names none.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9._:+()-]{1,40}$"));
    const QRegularExpressionMatch m = charset.match(contentType);
    if (!m.hasMatch()) return {};
    // capturedStart tells an empty quoted value from a group that did not match.
    const QString value = (m.capturedStart(1) >= 0 ? m.captured(1) : m.captured(2)).trimmed();
    return name.match(value).hasMatch() ? value.toLower() : QString();
}

}  // namespace MailEasyOutModule
