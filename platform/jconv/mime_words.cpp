#include "platform/jconv/jconv.h"
#include "platform/jconv/jconv_detail.h"

namespace JConv {

namespace {

constexpr qsizetype kMaxCharsetLength = 40;

struct EncodedWord {
    QByteArray charset;  // lower case, without an RFC 2231 language
    char coding = 0;     // 'B' or 'Q'
    QByteArrayView text;
    qsizetype end = 0;  // offset just after "?="
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isCharsetChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == ':' || c == '+' || c == '*';
}

// Reads "=?charset?X?text?=" at src[at]; an encoded word holds no blank.
// *openUntil is where the last search for "?=" gave up (a blank or the end):
// a word whose text starts at or before it cannot close either, and is
// refused without a new search (a header of many "=?" and no "?=" would
// otherwise cost time square to its length).
bool readWord(QByteArrayView src, qsizetype at, EncodedWord* word, qsizetype* openUntil) {
    qsizetype i = at + 2;
    const qsizetype charsetStart = i;
    while (i < src.size() && src[i] != '?') {
        if (!isCharsetChar(src[i]) || i - charsetStart >= kMaxCharsetLength) return false;
        ++i;
    }
    if (i == charsetStart || i + 2 >= src.size() || src[i + 2] != '?') return false;
    const char coding = static_cast<char>(src[i + 1] & ~0x20);
    if (coding != 'B' && coding != 'Q') return false;
    const qsizetype textStart = i + 3;
    if (textStart <= *openUntil) return false;
    qsizetype k = textStart;
    while (k + 1 < src.size() && !(src[k] == '?' && src[k + 1] == '=')) {
        if (isBlank(src[k])) break;
        ++k;
    }
    if (k + 1 >= src.size() || isBlank(src[k])) {
        *openUntil = k;
        return false;
    }
    QByteArray charset = src.sliced(charsetStart, i - charsetStart).toByteArray().toLower();
    if (const qsizetype star = charset.indexOf('*'); star >= 0) charset.truncate(star);
    if (charset.isEmpty()) return false;
    word->charset = charset;
    word->coding = coding;
    word->text = src.sliced(textStart, k - textStart);
    word->end = k + 2;
    return true;
}

QByteArray qDecoded(QByteArrayView text) {
    QByteArray underscoresAsBlanks = text.toByteArray();
    underscoresAsBlanks.replace('_', ' ');
    return QuotedToChar(underscoresAsBlanks);
}

bool isAnyOf(const QByteArray& charset, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (charset == name) return true;
    return false;
}

// Appends the bytes of a charset as Shift-JIS; false for a charset we cannot read.
bool appendAsSjis(const QByteArray& charset, QByteArrayView bytes, QByteArray& out) {
    if (charset.startsWith("iso-2022-jp") || charset == "csiso2022jp") {
        out.append(JisToSjis(bytes));
    } else if (isAnyOf(charset, {"shift_jis", "shift-jis", "sjis", "x-sjis", "cp932", "windows-31j", "ms_kanji",
                                 "csshiftjis", "x-ms-cp932", "us-ascii", "ascii"})) {
        out.append(bytes);
    } else if (isAnyOf(charset, {"euc-jp", "x-euc-jp", "eucjp", "euc-jp-ms", "eucjp-ms", "cseucpkdfmtjapanese"})) {
        out.append(EucToSjis(bytes));
    } else if (isAnyOf(charset, {"utf-8", "utf8"})) {
        out.append(UTF8ToSjis(bytes));
    } else {
        return detail::convertByIconv(charset, bytes, out);
    }
    return true;
}

bool isReadableCharset(const QByteArray& charset) {
    QByteArray probe;
    return appendAsSjis(charset, QByteArrayView(), probe);
}

}  // namespace

bool CharsetToSjis(QByteArrayView charset, QByteArrayView bytes, QByteArray& out) {
    return appendAsSjis(charset.toByteArray().toLower(), bytes, out);
}

QByteArray MimeDec(QByteArrayView src) {
    QByteArray out;
    out.reserve(src.size());
    // Decoded bytes of adjacent words in one charset wait here, so that a
    // character split between two words is converted whole.
    QByteArray pendingCharset;
    QByteArray pending;
    auto flush = [&]() {
        if (!pendingCharset.isEmpty()) appendAsSjis(pendingCharset, pending, out);
        pendingCharset.clear();
        pending.clear();
    };
    bool afterWord = false;
    qsizetype openUntil = -1;
    qsizetype pos = 0;
    while (pos < src.size()) {
        const qsizetype at = src.indexOf("=?", pos);
        EncodedWord word;
        if (at < 0) break;
        if (!readWord(src, at, &word, &openUntil)) {
            flush();
            out.append(src.sliced(pos, at + 2 - pos));
            pos = at + 2;
            afterWord = false;
            continue;
        }
        const bool known = word.charset == pendingCharset || isReadableCharset(word.charset);
        const QByteArrayView between = src.sliced(pos, at - pos);
        const bool onlyBlanks = std::all_of(between.begin(), between.end(), isBlank);
        if (!(known && afterWord && onlyBlanks)) {  // blanks between two encoded words vanish
            flush();
            out.append(between);
        }
        if (!known) {  // a charset we cannot read: the word stays as it stands
            flush();
            out.append(src.sliced(at, word.end - at));
            pos = word.end;
            afterWord = false;
            continue;
        }
        QByteArray decoded;
        if (word.coding == 'B')
            detail::appendBase64Decoded(word.text, decoded);
        else
            decoded = qDecoded(word.text);
        if (word.charset != pendingCharset) {
            flush();
            pendingCharset = word.charset;
        }
        pending.append(decoded);
        pos = word.end;
        afterWord = true;
    }
    flush();
    out.append(src.sliced(pos));
    return out;
}

QByteArray MimeEnc(QByteArrayView jis) {
    if (jis.isEmpty()) return {};
    const bool plain = std::all_of(jis.begin(), jis.end(), [](char c) { return c >= 0x20 && c <= 0x7E; }) &&
                       jis.indexOf("=?") < 0;
    if (plain) return jis.toByteArray();
    return "=?ISO-2022-JP?B?" + detail::base64Encoded(jis, false) + "?=";
}

}  // namespace JConv
