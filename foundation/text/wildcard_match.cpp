/*
 * Matches text against wildcard patterns in two steps: the pattern is cut into tokens, then one
 * pass walks text and tokens together and falls back to the latest star when a character fails.
 * The comparison functions on top decide which of two strings is the pattern, or look for one
 * string in the other. A set token holds a view into the pattern, so the pattern's characters must
 * outlive the match.
 */
#include "foundation/text/wildcard_match.h"

#include <vector>

namespace AllDEF {
namespace {

struct Token {
    enum Type { Star, Any, Digit, Set, Literal } type;
    QChar ch;           // Literal
    QStringView list;   // Set: the characters between the brackets (without "!")
    bool negated = false;
};

bool inList(QStringView list, QChar c) {
    for (qsizetype i = 0; i < list.size(); ++i) {
        // A dash makes a range only between two characters: in "a-z" it does, in "a-" or "-a" it
        // is compared as itself.
        if (i + 2 < list.size() && list[i + 1] == QLatin1Char('-')) {
            if (c >= list[i] && c <= list[i + 2]) return true;
            i += 2;
        } else if (list[i] == c) {
            return true;
        }
    }
    return false;
}

bool tokenMatches(const Token& t, QChar c) {
    switch (t.type) {
    case Token::Any: return true;
    case Token::Digit: return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    // With an empty list "[]" matches no character and "[!]" matches any one.
    case Token::Set: return inList(t.list, c) != t.negated;
    case Token::Literal: return t.ch == c;
    case Token::Star: break;
    }
    return false;
}

bool tokenize(QStringView pattern, std::vector<Token>& out) {
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('*')) {
            out.push_back({Token::Star, {}, {}});
        } else if (c == QLatin1Char('?')) {
            out.push_back({Token::Any, {}, {}});
        } else if (c == QLatin1Char('#')) {
            out.push_back({Token::Digit, {}, {}});
        } else if (c == QLatin1Char('[')) {
            // The first "]" closes the set, so a list cannot contain "]" itself.
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) return false;
            Token t{Token::Set, {}, pattern.mid(i + 1, close - i - 1)};
            if (t.list.startsWith(QLatin1Char('!'))) {
                t.negated = true;
                t.list = t.list.mid(1);
            }
            out.push_back(t);
            i = close;
        } else {
            out.push_back({Token::Literal, c, {}});
        }
    }
    return true;
}

bool looksLikePattern(const QString& s) {
    // A "#" alone does not count here: StoredPatternCompare takes the cell "12#" literally, though
    // the tokenizer would read a digit.
    return (s.contains(QLatin1Char('[')) && s.contains(QLatin1Char(']'))) ||
           s.contains(QLatin1Char('?')) || s.contains(QLatin1Char('*'));
}

}  // namespace

bool WildcardMatch(QStringView text, QStringView pattern, bool* malformed) {
    std::vector<Token> tokens;
    const bool ok = tokenize(pattern, tokens);
    if (malformed) *malformed = !ok;
    if (!ok) return false;
    const std::size_t m = tokens.size();
    std::size_t pi = 0;
    qsizetype ti = 0;
    std::size_t starP = m;  // none
    qsizetype starT = 0;
    while (ti < text.size()) {
        if (pi < m && tokens[pi].type == Token::Star) {
            starP = pi++;
            starT = ti;
        } else if (pi < m && tokenMatches(tokens[pi], text[ti])) {
            ++pi;
            ++ti;
        } else if (starP < m) {
            // The latest star takes one more character and the tokens after it are tried again:
            // for "*ab" on "aab", b fails at the second a, starT goes from 0 to 1, and "ab" then
            // fits.
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < m && tokens[pi].type == Token::Star) ++pi;
    // The text is used up: leftover stars stand for empty runs, any other leftover token means no
    // match.
    return pi == m;
}

bool WildCardCompare(const QString& a, const QString& b) {
    // Equality comes first so that a text with an unclosed "[" still equals itself.
    if (a == b) return true;
    if (looksLikePattern(a)) return WildcardMatch(b, a);
    return WildcardMatch(a, b);
}

bool StoredPatternCompare(const QString& cell, const QString& value) {
    if (cell == value) return true;
    return looksLikePattern(cell) && WildcardMatch(value, cell);
}

bool TextContainChk(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return a.isEmpty() && b.isEmpty();
    if (a.size() <= b.size()) return b.contains(a, Qt::CaseInsensitive);
    return a.contains(b, Qt::CaseInsensitive);
}

}  // namespace AllDEF
