// A pane's text in paragraphs of bounded length: lines joined into
// paragraphs, a long line cut into paragraphs of its own, and the pane's text
// and selection read back as the mail has them.
#include "maillib/ui/mail_view_widgets.h"
#include "maillib/ui/pane_paragraphs.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using PaneParagraphs::kParagraphChars;

constexpr qsizetype kCut = 2 * kParagraphChars;

QString repeated(QStringView unit, qsizetype size) {
    QString out;
    while (out.size() < size) out += unit;
    out.truncate(size);
    return out;
}

// The laid text with every LF that cuts a line taken out and the line
// separators as LF: the text as it went in, with LF line ends.
QString readBack(const PaneParagraphs::Laid& laid) {
    QString out;
    int breaks = 0;
    auto cut = laid.cuts.begin();
    for (const QChar c : laid.text) {
        if (c != u'\n') {
            out += c == QChar::LineSeparator ? QChar(u'\n') : c;
        } else if (cut != laid.cuts.end() && *cut == ++breaks) {
            ++cut;
        } else {
            out += u'\n';
        }
    }
    return out;
}

QList<qsizetype> paragraphSizes(const QString& laid) {
    QList<qsizetype> sizes;
    for (const QStringView paragraph : QStringView(laid).split(u'\n')) sizes << paragraph.size();
    return sizes;
}

TEST(PaneParagraphs, TextIsLaidInParagraphsOfBoundedLength) {
    const QString pair = QString::fromUtf16(u"\U0001F600");
    struct Case {
        const char* name;
        QString text;
        int linesPerParagraph;
        QList<qsizetype> paragraphs;  // their lengths
        std::vector<int> cuts;
        QString asRead;  // empty: the text with LF line ends
    };
    const Case cases[] = {
        {"short lines, CR LF and LF, join one paragraph", QStringLiteral("ab\r\ncd\nef"), 64, {8}, {}, {}},
        {"a lone CR and a paragraph separator end lines", QStringLiteral("ab\rcd") + QChar::ParagraphSeparator + "e", 64,
         {7}, {}, QStringLiteral("ab\ncd\ne")},
        {"130 lines make three paragraphs of at most 64", repeated(u"x\n", 260), 64, {127, 127, 4}, {}, {}},
        {"a plain pane takes a line a paragraph", QStringLiteral("ab\ncd\n"), 1, {2, 2, 0}, {}, {}},
        {"lines of 1000 end a paragraph past its characters", repeated(QString(999, u'y') + u'\n', 6000), 64,
         {4999, 1000}, {}, {}},
        {"a line of three and a half cuts is cut thrice", repeated(u"春の遠足", 3 * kCut + kCut / 2), 64,
         {kCut, kCut, kCut, kCut / 2}, {1, 2, 3}, {}},
        {"a line as long as a cut ends normally", QString(kCut, u'z') + u'\n' + u'z', 64, {kCut, 1}, {}, {}},
        {"a surrogate pair at a cut stays whole", QString(kCut - 1, u'a') + pair + u'b', 64, {kCut + 1, 1}, {1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaneParagraphs::OpenParagraph open;
        const PaneParagraphs::Laid laid = PaneParagraphs::Lay(c.text, open, c.linesPerParagraph);
        EXPECT_EQ(paragraphSizes(laid.text), c.paragraphs);
        EXPECT_EQ(laid.cuts, c.cuts);
        const QString expected =
            c.asRead.isEmpty() ? QString(c.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) : c.asRead;
        EXPECT_EQ(readBack(laid), expected);
    }
}

// A line of megabytes given to the body in pieces, as the viewer gives it
// (the pieces cut inside the line), after a few short lines: the body's
// paragraphs stay short, the pane's text and a selection across a cut read
// the line whole, and a note put first joins them.
TEST(PaneParagraphs, ALongLineInPiecesIsLaidShortAndReadWhole) {
    QTextEdit body, header;
    std::unique_ptr<QPlainTextEdit> source(MailEasyOutModule::SourcePane(nullptr, "HeaderText"));
    MailEasyOutModule::MailViewWidgets views(&body, &header, source.get());
    const QString line = repeated(u"お弁当と水筒を忘れずに。abc ", 1 << 20);
    const QString text = QStringLiteral("こんにちは。\r\n遠足のお知らせです。\r\n") + line + QStringLiteral("\r\nおわり\r\n");
    views.clearBody();
    for (qsizetype from = 0; from < text.size(); from += 65536) views.insertBodyText(text.mid(from, 65536));
    views.setSourceText(text);

    const QString expected = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QTextDocument* document : {body.document(), source->document()}) {
        qsizetype longest = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            longest = std::max<qsizetype>(longest, block.length());
        EXPECT_LE(longest, kCut + 1);
        EXPECT_EQ(PaneParagraphs::PlainText(document), expected);
    }
    EXPECT_EQ(MailEasyOutModule::PanePlainText(&body), expected);
    EXPECT_GT(body.toPlainText().count(u'\n'), expected.count(u'\n')) << "the document holds the cuts";

    // A selection from inside one cut paragraph to inside another.
    QTextCursor selection(body.document());
    const int from = int(expected.indexOf(line)) + 100;
    selection.setPosition(from);
    selection.setPosition(from + 3 * int(kCut), QTextCursor::KeepAnchor);
    body.setTextCursor(selection);
    EXPECT_EQ(MailEasyOutModule::SelectedPlainText(&body), line.mid(100, 3 * kCut - 3));

    views.insertBodyTextFirst(QStringLiteral("（お知らせ）\r\n"));
    EXPECT_EQ(MailEasyOutModule::PanePlainText(&body), QStringLiteral("（お知らせ）\n") + expected);
}

// The quick view's pane, set whole: the same paragraphs and the same reading.
TEST(PaneParagraphs, APaneSetWholeReadsAsItsText) {
    QTextEdit pane;
    const QString text = QStringLiteral("件名\r\n") + repeated(u"ab", 5 * kCut) + QStringLiteral("\r\n");
    MailEasyOutModule::PaneTextSet(&pane, text);
    EXPECT_EQ(pane.document()->blockCount(), 6);
    EXPECT_EQ(MailEasyOutModule::PanePlainText(&pane), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

}  // namespace
