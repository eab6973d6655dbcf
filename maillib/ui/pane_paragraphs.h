// A text pane's document lays each paragraph out whole, and again whenever
// text joins it: a mail of one line of half a megabyte held the window for a
// minute. A pane's text therefore goes in as paragraphs of bounded length:
// up to a number of lines joined by line breaks inside (a paragraph costs far
// more than its characters), ended at the first line end past
// kParagraphChars, and a line longer than twice that is cut into paragraphs
// of its own, each marked as the rest of the line above it. The pane's plain
// text and its selection read such a cut as no line end: what is copied,
// saved or printed is the mail's text.
#pragma once

#include <QString>
#include <QStringView>

#include <vector>

class QTextCursor;
class QTextDocument;

namespace PaneParagraphs {

// The characters after which a paragraph ends at its next line end; a line
// is cut at twice as many.
inline constexpr qsizetype kParagraphChars = qsizetype(1) << 12;
// The lines of a mail's text in one paragraph.
inline constexpr int kMailLinesPerParagraph = 64;

// The last paragraph of a pane, which text added at its end joins.
struct OpenParagraph {
    int lines = 0;
    qsizetype chars = 0;
};

// Text as a pane takes it: LF for a paragraph's end, a line separator for a
// line end inside one (CR LF, LF and a lone CR alike), and the ordinals (from 1)
// of the LFs that cut a line rather than end one.
struct Laid {
    QString text;
    std::vector<int> cuts;
};
// Lays text after the open paragraph (which it then describes) with at most
// linesPerParagraph lines a paragraph.
Laid Lay(QStringView text, OpenParagraph& open, int linesPerParagraph);

// Marks as cut the blocks that Laid's cuts begin, the text having gone in
// with its start in block firstBlock.
void MarkCuts(QTextDocument* document, int firstBlock, const std::vector<int>& cuts);

// The document's text, or the cursor's selection, with its line ends as LF
// and no line end where a line was cut.
QString PlainText(const QTextDocument* document);
QString SelectedText(const QTextCursor& cursor);

}  // namespace PaneParagraphs
