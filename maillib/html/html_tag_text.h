// How the HTML tokenizer reads the few characters the station's page
// rewrites look for: what ends a tag's name, and ASCII case.
#pragma once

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

}  // namespace HtmlTagText
