#include "maillib/ui/pane_paragraphs.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace PaneParagraphs {

namespace {

// A block's state when the break before it cut a line.
constexpr int kCutState = 1;
constexpr qsizetype kCutChars = 2 * kParagraphChars;
// A rich text's frames (a table) begin and end with these in its raw text.
constexpr QChar kFrameStart(0xfdd0);
constexpr QChar kFrameEnd(0xfdd1);

// The raw text of a document's span (paragraphs parted by the paragraph
// separator) as plain text, the span beginning in block `block`.
QString plainOf(QString raw, QTextBlock block) {
    QChar* to = raw.data();
    const QChar* from = raw.constData();
    const QChar* const end = from + raw.size();
    for (; from != end; ++from) {
        const QChar c = *from;
        if (c == QChar::ParagraphSeparator) {
            block = block.next();
            if (block.userState() != kCutState) *to++ = u'\n';
        } else if (c == QChar::LineSeparator || c == kFrameStart || c == kFrameEnd) {
            *to++ = u'\n';
        } else {
            *to++ = c;
        }
    }
    raw.truncate(to - raw.constData());
    return raw;
}

}  // namespace

Laid Lay(QStringView text, OpenParagraph& open, int linesPerParagraph) {
    Laid out;
    const qsizetype size = text.size();
    out.text.resize(size + size / kCutChars + 1);
    QChar* to = out.text.data();
    int breaks = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n') continue;  // CR LF: the LF ends the line
        // Whatever the document takes for a paragraph's end ends a line.
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == kFrameStart || c == kFrameEnd) {
            if (++open.lines < linesPerParagraph && open.chars < kParagraphChars) {
                *to++ = QChar::LineSeparator;
                ++open.chars;
            } else {
                *to++ = u'\n';
                ++breaks;
                open = {};
            }
            continue;
        }
        // A surrogate pair stays whole.
        if (open.chars >= kCutChars && !(c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())) {
            *to++ = u'\n';
            out.cuts.push_back(++breaks);
            open = {};
        }
        *to++ = c;
        ++open.chars;
    }
    out.text.truncate(to - out.text.constData());
    return out;
}

void MarkCuts(QTextDocument* document, int firstBlock, const std::vector<int>& cuts) {
    for (const int cut : cuts) {
        QTextBlock block = document->findBlockByNumber(firstBlock + cut);
        if (block.isValid()) block.setUserState(kCutState);
    }
}

QString PlainText(const QTextDocument* document) {
    QString raw = document->toRawText();
    raw.replace(QChar::Nbsp, u' ');
    return plainOf(std::move(raw), document->begin());
}

QString SelectedText(const QTextCursor& cursor) {
    if (!cursor.hasSelection()) return {};
    return plainOf(cursor.selectedText(), cursor.document()->findBlock(cursor.selectionStart()));
}

}  // namespace PaneParagraphs
