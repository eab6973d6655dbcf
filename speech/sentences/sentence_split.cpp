#include "speech/sentences/sentence_split.h"

#include <algorithm>

namespace SpeechSentences {
namespace {

enum class CharClass { Break, End, Mark, Dropped, Ordinary };

bool isControl(char16_t c) { return c <= 0x20; }

CharClass classOf(char16_t c) {
    if (isControl(c) || (c >= 0x2500 && c <= 0x2542)) return CharClass::Break;
    switch (c) {
    case u'￣': case u'＿': case u'-': case u'－': case u'　': case u'=': case u'＝': return CharClass::Break;
    case u'。': case u'｡': return CharClass::End;
    case u'§': case u'※': case u'・': case u'【': case u'[': return CharClass::Mark;
    case u'■': return CharClass::Dropped;
    default: break;
    }
    if (c >= 0x25BC && c <= 0x2606) return CharClass::Mark;
    return CharClass::Ordinary;
}

// The last character of the run a "head*" pattern takes after its head: the
// single-byte characters a web address is written in (ASCII). Kana, kanji
// and the half-width kana behind an address are the sentence going on.
constexpr char16_t kSingleByteLast = 0x7F;

// Blanks at both ends: the half-width blank only, as sentences are trimmed.
QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ') ++begin;
    while (end > begin && text[end - 1] == u' ') --end;
    return text.mid(begin, end - begin);
}

class Scanner {
public:
    QStringList sentences;

    void add(QChar c) {
        buffer_.append(c);
        if (buffer_.size() > kMaxPieceLength) cutPiece();
    }
    // A line ends here: a piece too long is cut at its last line end.
    void lineEnd() {
        if (!buffer_.isEmpty()) lineEnd_ = buffer_.size();
    }
    void close() {
        if (buffer_ == last_) buffer_.clear();
        if (!buffer_.isEmpty()) push(trimBlanks(buffer_));
        clearBuffer();
    }
    void end(QChar c) {
        if (buffer_ == last_) buffer_.clear();
        if (!buffer_.isEmpty()) push(trimBlanks(buffer_ + c));
        clearBuffer();
    }
    void startWith(QChar c) {
        close();
        buffer_ = c;
    }
    void finish() {
        if (!buffer_.isEmpty() && buffer_ != last_) sentences.append(buffer_);
    }

private:
    void cutPiece() {
        const qsizetype at = lineEnd_ > 0 ? lineEnd_ : kMaxPieceLength;
        const QString rest = buffer_.mid(at);
        buffer_.truncate(at);
        close();
        buffer_ = rest;
    }
    void clearBuffer() {
        buffer_.clear();
        lineEnd_ = 0;
    }
    void push(const QString& sentence) {
        sentences.append(sentence);
        last_ = sentence;
    }
    QString buffer_;
    QString last_;
    qsizetype lineEnd_ = 0;  // where the buffer's last line ended, 0: none
};

}  // namespace

QStringList Split(const QString& text, qsizetype limit) {
    Scanner scan;
    char16_t previous = 0;
    for (const QChar ch : text) {
        if (scan.sentences.size() >= limit) break;
        const char16_t c = ch.unicode();
        switch (classOf(c)) {
        case CharClass::Break:
            if (previous == u'！' || previous == u'!') scan.close();
            if (c == u'\n' || c == u'\r') scan.lineEnd();
            previous = 0;
            continue;
        case CharClass::End: scan.end(ch); break;
        case CharClass::Mark:
            if (isControl(previous)) scan.startWith(ch);
            else scan.add(ch);
            break;
        case CharClass::Dropped: break;
        case CharClass::Ordinary: scan.add(ch); break;
        }
        previous = c;
    }
    if (scan.sentences.size() < limit) scan.finish();
    if (scan.sentences.size() > limit) scan.sentences.resize(limit);
    return scan.sentences;
}

QString ExceptWord(const QString& pattern, const QString& text) {
    const qsizetype star = pattern.indexOf(u'*');
    const QString head = star < 0 ? pattern : pattern.left(star);
    // An empty word or head matches everywhere and would never be done.
    if (head.isEmpty()) return text;
    QString out = text;
    // Every search starts again at the text's beginning after a change that
    // shortens the text; a change that does not (one character becoming
    // ",") goes on behind it instead, so every pass ends.
    qsizetype from = 0;
    while (true) {
        const qsizetype at = out.indexOf(head, from);
        if (at < 0) return out;
        qsizetype stop = 0;
        bool toEnd = false;
        if (star < 0) {
            stop = at + head.size();
        } else if (star + 1 < pattern.size()) {
            const QString tail = pattern.mid(star + 1);
            const qsizetype t = out.indexOf(tail, at);
            if (t < 0) return out;
            stop = t + tail.size();
        } else {
            stop = at;
            while (stop < out.size() && out[stop].unicode() <= kSingleByteLast) ++stop;
            // The head itself is always part of the stretch.
            stop = std::max(stop, at + head.size());
            toEnd = stop == out.size();
        }
        const qsizetype before = out.size();
        if (star < 0 || toEnd) out.remove(at, stop - at);
        else out.replace(at, stop - at, QStringLiteral(","));
        from = out.size() < before ? 0 : at + 1;
    }
}

QString GetExceptWord(const QStringList& patterns, const QString& sentence) {
    QString out = sentence;
    for (const QString& pattern : patterns) out = ExceptWord(pattern, out);
    return out;
}

}  // namespace SpeechSentences
