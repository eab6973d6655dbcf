/*
 * Classifies the markup at a "<" and finds where it ends, without building a tree. Read looks at
 * the character after the "<" and passes comments to CommentEnd or AfterNext and tags to ReadTag,
 * which fills in the rest of the token. The end returned lies past the "<", so a scan that goes on
 * from there moves forward. Read knows nothing of the element it stands in: after the start tag of
 * a raw-text element the caller has to go on with RawTextEnd.
 */
#include "maillib/html/html_markup.h"

#include "maillib/html/html_tag_text.h"

namespace HtmlMarkup {

namespace {

using HtmlTagText::AsciiLower;

// ASCII only, as in the HTML standard: "<" before an accented letter is text, not a tag.
bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Blanks as the tokenizer takes them (a CR is a line end by then).
bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// Just after the first ">" from `from`, or the page's end.
qsizetype AfterNext(QStringView page, qsizetype from, QChar what = u'>') {
    const qsizetype at = page.indexOf(what, from);
    return at < 0 ? page.size() : at + 1;
}

bool HoldsAnyCase(QStringView page, qsizetype at, QStringView what) {
    return page.sliced(at).startsWith(what, Qt::CaseInsensitive);
}

// A comment from its "<!--": "<!-->" and "<!--->" are whole comments, any
// other ends at the first "-->" or "--!>".
qsizetype CommentEnd(QStringView page, qsizetype at) {
    qsizetype i = at + 4;
    if (i < page.size() && page[i] == u'>') return i + 1;
    if (i + 1 < page.size() && page[i] == u'-' && page[i + 1] == u'>') return i + 2;
    // Moves one character at a time, so that in "--->" the last two dashes are still found as the
    // start of "-->".
    for (; i + 2 < page.size(); ++i) {
        if (page[i] != u'-' || page[i + 1] != u'-') continue;
        if (page[i + 2] == u'>') return i + 3;
        if (page[i + 2] == u'!' && i + 3 < page.size() && page[i + 3] == u'>') return i + 4;
    }
    return page.size();
}

// A tag from its name on, its attributes read state by state: where it ends
// and whether it closes itself.
void ReadTag(QStringView page, Token& token) {
    qsizetype i = token.nameAt;
    while (i < page.size() && !HtmlTagText::EndsName(page[i].unicode())) token.name += QChar(AsciiLower(page[i++].unicode()));
    enum class State { BeforeName, Name, AfterName, BeforeValue, Unquoted, AfterQuoted, SelfClosing };
    State state = State::BeforeName;
    while (i < page.size()) {
        const QChar c = page[i];
        // In the cases below, break leaves the switch with i at the ">" and ends the tag, while
        // continue goes on reading.
        switch (state) {
        case State::BeforeName:
            if (c == u'/') state = State::SelfClosing;
            else if (c == u'>') break;
            else if (!IsBlank(c)) state = State::Name;
            // A "=" here starts a name instead of a value, so the quote in <a ="> opens nothing
            // and the tag ends at that ">".
            ++i;
            continue;
        case State::Name:
            if (IsBlank(c)) state = State::AfterName;
            else if (c == u'/') state = State::SelfClosing;
            else if (c == u'=') state = State::BeforeValue;
            else if (c == u'>') break;
            ++i;
            continue;
        case State::AfterName:
            if (c == u'/') state = State::SelfClosing;
            else if (c == u'=') state = State::BeforeValue;
            else if (c == u'>') break;
            else if (!IsBlank(c)) state = State::Name;
            ++i;
            continue;
        case State::BeforeValue:
            // A quote opens a value only here, straight after "=" and blanks. Jumping to its
            // partner keeps the ">" in title="a>b" from ending the tag; without a partner the tag
            // runs to the page's end.
            if (c == u'"' || c == u'\'') {
                const qsizetype close = page.indexOf(c, i + 1);
                if (close < 0) {
                    token.end = page.size();
                    return;
                }
                i = close + 1;
                state = State::AfterQuoted;
                continue;
            }
            if (c == u'>') break;
            if (!IsBlank(c)) state = State::Unquoted;
            ++i;
            continue;
        // A "/" belongs to an unquoted value, so <br a=b/> does not close itself.
        case State::Unquoted:
            if (IsBlank(c)) state = State::BeforeName;
            else if (c == u'>') break;
            ++i;
            continue;
        case State::AfterQuoted:
            if (c == u'/') {
                state = State::SelfClosing;
                ++i;
            } else if (c == u'>') {
                break;
            } else {
                // The character is left unread unless blank, so in a="1"b the b starts the next
                // name.
                state = State::BeforeName;
                if (IsBlank(c)) ++i;
            }
            continue;
        case State::SelfClosing:
            if (c == u'>') {
                token.selfClosing = true;
                break;
            }
            // Nothing is consumed: the character after a stray "/" is read again as the start of a
            // name.
            state = State::BeforeName;
            continue;
        }
        // At the ">" that ends the tag.
        token.end = i + 1;
        return;
    }
    // The page ended inside the tag; the token keeps its kind, and its end alone does not show
    // that the ">" is missing.
    token.end = page.size();
}

}  // namespace

Token Read(QStringView page, qsizetype at) {
    Token token;
    // The early returns below rely on this default: plain text that ends just after the "<".
    token.end = at + 1;
    const qsizetype next = at + 1;
    if (next >= page.size()) return token;
    const QChar c = page[next];
    if (c == u'!') {
        if (page.sliced(next + 1).startsWith(u"--")) {
            token.kind = Kind::Comment;
            token.end = CommentEnd(page, at);
        } else {
            token.kind = HoldsAnyCase(page, next + 1, u"doctype") ? Kind::Doctype : Kind::Comment;
            // A CDATA section outside SVG or MathML is a bogus comment to
            // the first ">"; read so inside them too, it may only show more
            // tags than the browser makes, never fewer.
            token.end = AfterNext(page, next + 1);
        }
        return token;
    }
    if (c == u'?') {
        token.kind = Kind::Comment;
        token.end = AfterNext(page, next + 1);
        return token;
    }
    if (c == u'/') {
        // "</" at the very end of the page is text.
        if (next + 1 >= page.size()) return token;
        const QChar first = page[next + 1];
        if (first == u'>') {
            token.kind = Kind::Comment;  // "</>" is dropped
            token.end = next + 2;
            return token;
        }
        if (!IsAsciiLetter(first)) {
            token.kind = Kind::Comment;
            token.end = AfterNext(page, next + 1);
            return token;
        }
        token.kind = Kind::EndTag;
        token.nameAt = next + 1;
        ReadTag(page, token);
        // A "/" before the ">" means nothing in an end tag, so </p/> is a plain one.
        token.selfClosing = false;
        return token;
    }
    // Covers cases such as "a < b" and "<3", which stay text.
    if (!IsAsciiLetter(c)) return token;
    token.kind = Kind::StartTag;
    token.nameAt = next;
    ReadTag(page, token);
    return token;
}

qsizetype RawTextEnd(QStringView page, qsizetype from, QStringView name) {
    for (qsizetype at = page.indexOf(u"</", from); at >= 0; at = page.indexOf(u"</", at + 2)) {
        const qsizetype after = at + 2 + name.size();
        // The name must end here too: "</styles>" does not close a style element, while "</style"
        // cut off by the page's end does.
        if (HoldsAnyCase(page, at + 2, name) && (after >= page.size() || HtmlTagText::EndsName(page[after].unicode())))
            return at;
    }
    return page.size();
}

}  // namespace HtmlMarkup
