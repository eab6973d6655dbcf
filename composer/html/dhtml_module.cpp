/*
 * Builds and reshapes the composer's HTML as plain strings, without parsing it into a tree.
 * HtmlDocMake writes a new document from text, while HtmlDocPrepare takes an existing one through
 * base, charset, paragraph and refresh steps in that order. The marker comments let a later pass
 * find a block again: StyleBlockSet swaps the style block between its two markers. Positions
 * passed between the tag searches are 1-based with 0 for not found, whereas QString's own are
 * 0-based with -1, so each crossing adds or takes off one.
 */
#include "composer/html/dhtml_module.h"

#include "composer/html/html_texts.h"
#include "composer/html/path_module.h"
#include "composer/window/body_editor_port.h"
#include "composer/window/compose_texts.h"
#include "foundation/files/base_paths.h"
#include "foundation/settings/settings_store.h"
#include "platform/cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <QStringList>

namespace DHTMLModule {

using ComposeWindow::Texts::CrLf;
namespace Texts = ComposeWindow::Texts;

namespace {

// "&", "<" and ">" of a text line as character references.
QString LineEscaped(const QString& line) {
    // One pass over the source, so the ampersand of a reference just written is not escaped a
    // second time.
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        if (c == u'&') out += QStringLiteral("&amp;");
        else if (c == u'<') out += QStringLiteral("&lt;");
        else if (c == u'>') out += QStringLiteral("&gt;");
        else out += c;
    }
    return out;
}

qsizetype IndexNoCase(const QString& text, const QString& find, qsizetype from = 0) {
    return text.indexOf(find, from, Qt::CaseInsensitive);
}

}  // namespace

DefaultFont DefaultFont::Load() {
    const QString app = QString::fromUtf16(Texts::kApplication);
    const QString section = QString::fromUtf16(Texts::kStartSection);
    DefaultFont font;
    font.Name = SettingsStore::GetSetting(app, section, QString::fromUtf16(Texts::kKeyFontName),
                                          QString::fromUtf16(Texts::kDefaultFontName));
    const qint64 size = SettingsStore::GetNumberSetting(app, section, QString::fromUtf16(Texts::kKeyFontSize), 3);
    font.Size = size >= 1 && size <= 7 ? int(size) : 3;
    font.Color = SettingsStore::GetSetting(app, section, QString::fromUtf16(Texts::kKeySelColor), QStringLiteral("0"));
    return font;
}

int FontSizePoints(int size) {
    switch (size) {
    case 1: return 8;
    case 2: return 10;
    case 4: return 14;
    case 5: return 18;
    case 6: return 24;
    case 7: return 36;
    // Size 3, the default of DefaultFont, is answered here together with the values out of range.
    default: return 12;
    }
}

QString StyleRuleMake(const QString& selector, int points, const QString& color, const QString& family) {
    return selector + QStringLiteral("{FONT-SIZE: ") + QString::number(points) + QStringLiteral("pt; COLOR: ") + color +
           QStringLiteral("; FONT-FAMILY: ") + family + QStringLiteral("}") + CrLf();
}

QString StyleBlockMake(const DefaultFont& font) {
    const int points = FontSizePoints(font.Size);
    // Start and end of the block are the bare markers, so StyleBlockSet can exchange one block for
    // another and the line end behind the old one stays where it was.
    return QString::fromUtf16(HtmlTexts::kStyleStart) + CrLf() + QString::fromUtf16(HtmlTexts::kStyleOpen) + CrLf() +
           u'\t' + StyleRuleMake(QStringLiteral("BODY"), points, font.Color, font.Name) + u'\t' +
           StyleRuleMake(QStringLiteral("DIV"), points, font.Color, font.Name) + QStringLiteral("\tP{}") + CrLf() +
           QStringLiteral("</STYLE>") + CrLf() + QString::fromUtf16(HtmlTexts::kStyleEnd);
}

QString StyleBlockSet(const QString& document, const QString& styleBlock) {
    const QString startMarker = QString::fromUtf16(HtmlTexts::kStyleStart);
    const QString endMarker = QString::fromUtf16(HtmlTexts::kStyleEnd);
    QString out = document;
    const qsizetype start = out.indexOf(startMarker);
    if (start >= 0) {
        const qsizetype end = out.indexOf(endMarker, start);
        // A start marker without its end gives no way to tell where the block stops, so nothing is
        // cut.
        if (end < 0) return out;
        return out.replace(start, end + endMarker.size() - start, styleBlock);
    }
    const qsizetype head = out.indexOf(QStringLiteral("</HEAD>"));
    if (head < 0) return out;
    return out.insert(head, styleBlock + CrLf());
}

int TagPosGet(const QString& text, const QString& tag, int start) {
    // An empty tag would match at every position; it counts as not found.
    if (tag.isEmpty()) return 0;
    // From the 1-based start to a 0-based index; a start below 1 counts as 1.
    qsizetype from = qMax(start, 1) - 1;
    qsizetype scanned = from;
    // Counting begins at level 0, so start must itself lie outside a comment, as it does at 1 or
    // just behind a tag found here.
    int level = 0;
    for (;;) {
        const qsizetype at = IndexNoCase(text, tag, from);
        if (at < 0) return 0;
        // Comment levels up to the occurrence.
        for (qsizetype i = scanned; i < at; ++i) {
            if (text.mid(i, 4) == QLatin1String("<!--")) {
                ++level;
                i += 3;
            } else if (text.mid(i, 3) == QLatin1String("-->")) {
                --level;
                i += 2;
            }
        }
        // The next round counts on from here, so the level carries over and no stretch is counted
        // twice.
        scanned = at;
        // A five-letter tag at index 10 covers 10 to 14 and gives 16, the 1-based position of the
        // character at index 15.
        if (level <= 0) return int(at + tag.size() + 1);
        from = at + 1;
    }
}

QString TextReplaceAll(const QString& text, const QString& find, const QString& replacement) {
    // An empty find would match without moving on, and the loop below would not end.
    if (find.isEmpty()) return text;
    QString out;
    qsizetype from = 0;
    for (qsizetype at = IndexNoCase(text, find); at >= 0; at = IndexNoCase(text, find, from)) {
        out += QStringView(text).mid(from, at - from);
        out += replacement;
        // The search goes on in the source behind the match, so a replacement that contains find
        // is not replaced again.
        from = at + find.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

QString FolderPathFix(const QString& current, const QString& folder) {
    // The folder is looked up on the disk: an empty name, a missing folder or a plain file leaves
    // current standing.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return current;
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

Prepared HtmlDocPrepare(const QString& source, int flags, const QString& baseFolder) {
    Prepared result;
    QString text;
    QString base;
    if (flags & kSourceIsText) {
        text = source;
        base = baseFolder;
    } else {
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly)) {
            // The caller has to look at readable first: document and baseFolder stay empty here.
            result.readable = false;
            return result;
        }
        text = Cp932::decode(file.readAll());
        base = BaseModule::PathFolderGet(source);
    }
    // The source's own folder is kept as the fallback; the document's BASE takes its place further
    // down only when it names an existing folder.
    result.baseFolder = base;

    // The base: the document's own BASE, else a BASE block for the folder.
    const int basePos = TagPosGet(text, QStringLiteral("<BASE"), 1);
    // basePos lies just behind the tag's name, where BaseFolderGet begins its search for the
    // reference.
    if (basePos > 0) {
        base = PathModule::UniversalNameGet(PathModule::BaseFolderGet(text, basePos));
    } else {
        const QString block = QString::fromUtf16(HtmlTexts::kBaseStart) + CrLf() + QStringLiteral("<BASE href=\"file://") +
                              base + QStringLiteral("\">") + CrLf() + QString::fromUtf16(HtmlTexts::kBaseEnd);
        const qsizetype title = IndexNoCase(text, QStringLiteral("<title"));
        // A title at index 6 or later gets the block in front of it, and one nearer the start gets
        // none. The head tag is tried only when there is no title at all.
        if (title >= 6) {
            text.insert(title, block + CrLf());
        } else if (title < 0) {
            const qsizetype head = IndexNoCase(text, QStringLiteral("<head>"));
            // The head tag is 6 characters long, so the block lands directly behind it.
            if (head >= 0) text.insert(head + 6, CrLf() + block);
        }
    }
    result.baseFolder = FolderPathFix(result.baseFolder, base);

    // The charset line, unless a META of the head names one.
    const int headPos = TagPosGet(text, QStringLiteral("<head"), 1);
    if (headPos > 0) {
        // headPos is 1-based and points behind the tag's name; less one, it is the index from
        // which the tag's closing bracket is sought, past any attributes.
        const qsizetype headEnd = text.indexOf(u'>', headPos - 1);
        bool charset = false;
        // Looks at one META tag after another, from the head tag on, and stops at the first that
        // mentions a charset. Each search starts behind the name of the tag before, so the loop
        // moves forward.
        for (int meta = TagPosGet(text, QStringLiteral("<META"), headPos); meta > 0 && !charset;
             meta = TagPosGet(text, QStringLiteral("<META"), meta)) {
            const qsizetype close = text.indexOf(u'>', meta - 1);
            // The piece runs from behind the tag's name up to its closing bracket: with meta 21
            // and close 60 it is 40 characters from index 20. Without a bracket, -1 takes the rest
            // of the text.
            charset = IndexNoCase(text.mid(meta - 1, close < 0 ? -1 : close - meta + 1), QStringLiteral("charset")) >= 0;
        }
        if (!charset && headEnd >= 0) {
            const QString meta = QString::fromUtf16(HtmlTexts::kMetaLine);
            // When a line end follows the head tag already, the META line goes behind it (two
            // characters further on); otherwise it brings its own, so it stands on a line by
            // itself either way.
            if (text.mid(headEnd + 1, 2) == CrLf())
                text.insert(headEnd + 3, meta + CrLf());
            else
                text.insert(headEnd + 1, CrLf() + meta + CrLf());
        }
    }

    text = RefreshRemove(TextReplaceAll(text, QStringLiteral("<P></P>"), QStringLiteral("<DIV></DIV>")));

    if (flags & kBodyStartsEmpty) {
        const qsizetype head = IndexNoCase(text, QStringLiteral("<head"));
        // The search starts at the head when there is one, so a match in front of it is passed
        // over.
        const qsizetype body = IndexNoCase(text, QStringLiteral("<BODY"), head < 0 ? 0 : head);
        const qsizetype bodyEnd = body < 0 ? -1 : text.indexOf(u'>', body);
        const QString empty = QString::fromUtf16(HtmlTexts::kEmptyDiv);
        // The exact empty DIV anywhere behind the body tag is enough to add none, so a document
        // prepared twice does not gather a second one.
        if (bodyEnd >= 0 && text.indexOf(empty, bodyEnd + 1) < 0) text.insert(bodyEnd + 1, CrLf() + empty);
    }
    result.document = text;
    return result;
}

QString RefreshRemove(const QString& document) {
    // The closing quote must be the same as the opening one, or absent when that was. The
    // lookahead then wants a blank, a slash or the bracket, so a longer unquoted value that only
    // begins with refresh is left alone. Being static, the expression is compiled once.
    static const QRegularExpression refresh(
        QStringLiteral("<meta\\b[^>]*\\bhttp-equiv\\s*=\\s*([\"']?)\\s*refresh\\s*\\1(?=[\\s/>])[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    return QString(document).remove(refresh);
}

QString TableAttrs(int border, int cellSpacing) {
    return QStringLiteral("border=") + QString::number(border) + QStringLiteral(" cellPadding=1 cellSpacing=") +
           QString::number(cellSpacing) + QStringLiteral(" width=95%");
}

QString TableMarkup(int rows, int columns, int border, int cellSpacing, const QString& caption) {
    QString out = QStringLiteral("<TABLE ") + TableAttrs(border, cellSpacing) + u'>';
    // The caption is escaped, so a "<" in it shows as a character and cannot open a tag.
    if (!caption.isEmpty()) out += QStringLiteral("<CAPTION>") + LineEscaped(caption) + QStringLiteral("</CAPTION>");
    out += QStringLiteral("<TBODY>");
    for (int r = 0; r < rows; ++r) {
        out += QStringLiteral("<TR>");
        // Each cell holds a non-breaking space instead of being empty; 2 rows and 3 columns give 6
        // of them.
        for (int c = 0; c < columns; ++c) out += QStringLiteral("<TD>&nbsp;</TD>");
        out += QStringLiteral("</TR>");
    }
    return out + QStringLiteral("</TBODY></TABLE>");
}

void TableInsert(ComposeWindow::BodyEditorPort& editor, int rows, int columns, int border, int cellSpacing,
                 const QString& caption) {
    editor.controlExec(5022, TableMarkup(rows, columns, border, cellSpacing, caption));
}

QString HtmlDocMake(const QString& text, const QString& baseFolder, const QString& styleBlock, bool separator) {
    QString doc;
    doc += QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">") + Texts::CrLf();
    doc += QStringLiteral("<HTML>") + Texts::CrLf() + QStringLiteral("<HEAD>") + Texts::CrLf();
    // HtmlDocPrepare finds the BASE and the charset written here and therefore adds neither again.
    if (!baseFolder.isEmpty()) {
        doc += QStringLiteral("<!-- HTMLEDITOR BASE ADD START -->") + Texts::CrLf();
        doc += QStringLiteral("<BASE href=\"file://") + baseFolder + QStringLiteral("\">") + Texts::CrLf();
        doc += QStringLiteral("<!-- HTMLEDITOR BASE ADD END -->") + Texts::CrLf();
    }
    doc += QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">") + Texts::CrLf();
    doc += QStringLiteral("<TITLE></TITLE>") + Texts::CrLf();
    // The style block goes in unescaped and without a line end of its own. Its markers are what
    // StyleBlockSet looks for later.
    doc += styleBlock + Texts::CrLf();
    doc += QStringLiteral("</HEAD>") + Texts::CrLf() + QStringLiteral("<BODY>") + Texts::CrLf();
    if (separator) {
        doc += QStringLiteral("<DIV>&nbsp;</DIV>") + Texts::CrLf();
        doc += QStringLiteral("<DIV><HR color=\"blue\"></DIV>") + Texts::CrLf();
    }
    // An empty text still gets one paragraph, so the body is never without one.
    if (text.isEmpty()) {
        doc += QStringLiteral("<DIV>&nbsp;</DIV>") + Texts::CrLf();
    } else {
        // Empty parts are kept: a text that ends in CR LF gives one more DIV, holding a
        // non-breaking space, for the empty last line. A lone LF does not split.
        for (const QString& line : text.split(Texts::CrLf()))
            doc += QStringLiteral("<DIV>") + (line.isEmpty() ? QStringLiteral("&nbsp;") : LineEscaped(line)) +
                   QStringLiteral("</DIV>") + Texts::CrLf();
    }
    doc += QStringLiteral("</BODY>") + Texts::CrLf() + QStringLiteral("</HTML>") + Texts::CrLf();
    return doc;
}

}  // namespace DHTMLModule
