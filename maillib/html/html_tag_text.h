// How the HTML tokenizer reads the few characters the station's page
// rewrites look for: what ends a tag's name, and ASCII case.
#pragma once

#include <QStringView>

namespace HtmlTagText {

// What may end a tag's name: blanks as the tokenizer takes them, "/" and ">".
constexpr bool EndsName(char16_t c) {
    switch (c) {
    case u'\t':
    case u'\n':
    case u'\f':
    case u'\r':
    case u' ':
    case u'/':
    case u'>': return true;
    default: return false;
    }
}

constexpr char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// Whether one of the names (in lower case) starts at `at` in any case and
// a tag's name ends just after it (or the text does).
template <typename Names>
bool NameAt(QStringView text, qsizetype at, const Names& names) {
    for (const QStringView name : names) {
        if (at < 0 || at + name.size() > text.size()) continue;
        bool same = true;
        for (qsizetype i = 0; same && i < name.size(); ++i) same = AsciiLower(text[at + i].unicode()) == name[i];
        const qsizetype end = at + name.size();
        if (same && (end >= text.size() || EndsName(text[end].unicode()))) return true;
    }
    return false;
}

}  // namespace HtmlTagText
