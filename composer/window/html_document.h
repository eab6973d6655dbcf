// The HTML documents the compose window starts from: a new document built
// from plain text, and the style block of the composer's default font. Pure
// text work; the editor only shows the result.
#pragma once

#include <QString>

namespace ComposeWindow {

// The start form's default font ("FontName", "FontSize" 1..7, "SelColor").
struct DefaultFont {
    QString Name;
    int Size = 3;
    QString Color = QStringLiteral("0");

    // From the composer's settings (section of the start form); a size
    // outside 1..7 becomes 3.
    static DefaultFont Load();
};

// The style block between its two marker comments (no line end after the
// last one).
QString StyleBlockMake(const DefaultFont& font);

// A new document: DOCTYPE, head with the base folder's BASE block (when the
// folder is not empty), the Shift_JIS META line, the style block; a body of
// one DIV per line of text (CR LF separated), with the separator (an empty
// DIV and a blue rule) first when asked. Every line ends in CR LF. The text
// is escaped, so "<" and "&" typed in a mail stay text.
QString HtmlDocMake(const QString& text, const QString& baseFolder, const QString& styleBlock, bool separator);

}  // namespace ComposeWindow
