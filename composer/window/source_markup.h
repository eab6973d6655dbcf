// The markup the source view puts around the selected text, the font and
// colour texts it is made of, and the wrap itself. Pure text work.
#pragma once

#include <QString>

#include <optional>

namespace ComposeWindow {

// A colour (red in the low byte, green in the middle, blue in the high) as
// "#RRGGBB", upper case.
QString ColorToHtml(int color);
// "#RRGGBB" read back into a colour; a missing or unreadable pair counts 0.
int HtmlToColor(const QString& text);
// The HTML font size of a point size: 0-8 1, 9-10 2, 11-12 3, 13-14 4,
// 15-18 5, 19-24 6, any other 7.
int FontSizeToHtml(int points);

// What the font dialog gave.
struct FontChoice {
    QString name;
    int points = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int color = 0;
};

struct Markup {
    QString start;
    QString end;
};
// The FONT tag of a choice, then B, I, U as chosen; the end closes them in
// reverse order.
Markup FontTagMake(const FontChoice& font);
// The markup of a source-view command (bold, italic, underline, the three
// alignments; the font colour with its "#" text); none for other commands.
std::optional<Markup> SourceMarkupOf(int command, const QString& colorText = QString());

// The text with the selection (0-based start, length) wrapped: start +
// selected + end; with nothing selected the pair stands at the caret.
QString SourceWrap(const QString& text, int selStart, int selLength, const Markup& markup);

}  // namespace ComposeWindow
