// An HTML page as the text a reader sees of it: markup gone, the texts of
// scripts, style sheets and the title left out, character references
// resolved. Works on Shift-JIS bytes, where "<", ">" and "&" are never the
// second byte of a character.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace HtmlPlainText {

// The page's text in Shift-JIS: a tag that breaks a line (br, p, div, li,
// tr, headings) becomes CR LF, any other tag nothing, so that a word marked
// up in the middle stays one word. A reference to a character that
// Shift-JIS lacks becomes "?", an unknown named one stays as written.
QByteArray Of(QByteArrayView page);

}  // namespace HtmlPlainText
