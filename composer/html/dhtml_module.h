// The HTML documents the compose window edits, kept in a fixed shape: a new
// document built from plain text, an existing HTML text or file prepared for
// editing (BASE block, Shift_JIS META line, DIV paragraphs), the style block
// of the composer's default font and the table markup. Pure text work; the
// editor only shows the result. Paths use "/".
#pragma once

#include <QString>

namespace ComposeWindow {
class BodyEditorPort;
}

namespace DHTMLModule {

// The start form's default font ("FontName", "FontSize" 1..7, "SelColor").
struct DefaultFont {
    QString Name;
    int Size = 3;
    QString Color = QStringLiteral("0");

    // From the composer's settings (section of the start form); a size
    // outside 1..7 becomes 3.
    static DefaultFont Load();
};

// The points of an HTML font size: 1 8, 2 10, 4 14, 5 18, 6 24, 7 36, any
// other 12.
int FontSizePoints(int size);

// One rule line: selector{FONT-SIZE: n pt; COLOR: c; FONT-FAMILY: f} CR LF.
QString StyleRuleMake(const QString& selector, int points, const QString& color, const QString& family);

// The style block between its two marker comments (no line end after the
// last one).
QString StyleBlockMake(const DefaultFont& font);

// The document with a fresh style block: the old block (from its start marker
// through its end marker) replaced, or the block and CR LF put before the
// first "</HEAD>". Unchanged when neither is there.
QString StyleBlockSet(const QString& document, const QString& styleBlock);

// A position (1-based) just after the first occurrence of tag at or after
// start (1-based) that lies outside HTML comments, compared without regard
// to case; 0 when there is none.
int TagPosGet(const QString& text, const QString& tag, int start);

// Every occurrence of find (without regard to case), left to right.
QString TextReplaceAll(const QString& text, const QString& find, const QString& replacement);

// The folder with a trailing "/" when it exists; otherwise current unchanged.
QString FolderPathFix(const QString& current, const QString& folder);

// What HtmlDocPrepare is told and gives back.
enum PrepareFlags { kBodyStartsEmpty = 1, kSourceIsText = 64 };
struct Prepared {
    QString document;
    QString baseFolder;  // the folder the document refers to ("/"-ended when it exists)
    bool readable = true;  // false: the file could not be read
};

// The document to load into the editor. With kSourceIsText the source is the
// HTML itself and baseFolder its folder; otherwise the source is a file (read
// whole, from Shift_JIS) and its folder is the base. The BASE of the document
// (outside comments) names the base; without one a BASE block for the base
// folder goes before the title or after the head tag. A head without a
// charset META gets the Shift_JIS META line; "<P></P>" becomes
// "<DIV></DIV>"; kBodyStartsEmpty puts an empty DIV after the body tag when
// the body has none. A META refresh goes (RefreshRemove).
Prepared HtmlDocPrepare(const QString& source, int flags, const QString& baseFolder = QString());

// The document without its META refresh tags (http-equiv "refresh", in any
// case and quoting): a forwarded or re-edited mail's document would
// otherwise take the editor away to where it points.
QString RefreshRemove(const QString& document);

// The attributes of an inserted table.
QString TableAttrs(int border, int cellSpacing);
// The markup of a table of rows x columns with a caption, as the editor
// inserts it at the caret.
QString TableMarkup(int rows, int columns, int border, int cellSpacing, const QString& caption);
// Inserts that table at the editor's caret.
void TableInsert(ComposeWindow::BodyEditorPort& editor, int rows, int columns, int border, int cellSpacing,
                 const QString& caption);

// A new document: DOCTYPE, head with the base folder's BASE block (when the
// folder is not empty), the Shift_JIS META line, the style block; a body of
// one DIV per line of text (CR LF separated), with the separator (an empty
// DIV and a blue rule) first when asked. Every line ends in CR LF. The text
// is escaped, so "<" and "&" typed in a mail stay text.
QString HtmlDocMake(const QString& text, const QString& baseFolder, const QString& styleBlock, bool separator);

}  // namespace DHTMLModule
