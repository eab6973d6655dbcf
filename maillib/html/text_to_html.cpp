/*
 * Rebuilds mail text as an HTML page, or as plain text with new line breaks, by the marks and
 * switches of a record. TextToHtml reads the file and passes its text to TextToHtmlText, which
 * takes lines from LineNext and feeds each to lineConvert. That function adds to the body, and for
 * headings in HTML mode to the contents, through a shared Conversion, so lines must come in order.
 * Lines with no break due between them run together. In HTML mode the template parts go around the
 * result at the end.
 */
#include "maillib/html/text_to_html.h"

#include "foundation/files/base_file_data.h"
#include "foundation/files/file_notice_hook.h"
#include "maillib/html/html_charset.h"
#include "maillib/html/html_texts.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"

namespace HtmlChngeModule {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isBlank(QChar c) { return c == u' ' || c == u'　' || c == u'\t'; }

// The characters a web address runs over: the printable ASCII codes but
// "<", ">", "[" and "]".
bool webAddressChar(QChar c) {
    const char16_t u = c.unicode();
    return u >= 33 && u <= 126 && u != 60 && u != 62 && u != 91 && u != 93;
}

// The characters before the at-sign that belong to a mail address.
bool localPartChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 33 && u <= 41) || (u >= 43 && u <= 57) || (u >= 64 && u <= 126);
}

// The characters after the at-sign that belong to a mail address.
bool domainChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 33 && u <= 90) || u == 92 || (u >= 94 && u <= 126);
}

QString fourDigits(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

QString quoted(const QString& value) { return QLatin1Char('"') + value + QLatin1Char('"'); }

// The page's running state across lines.
struct Conversion {
    const HtmlChgRecord& record;
    bool html;
    QString body;
    QString contents;
    int headings = 0;
    // Raised by an HTML heading and lowered in the same lineConvert call, once the link back is
    // written above that heading.
    bool backLinkPending = false;
    // Starts true so that the first line gets no break above it for a start mark.
    bool lastEndedWithBreak = true;
};

// Links the first web address of t and then one mail address after it (HTML
// mode). Returns the line as written: mail text escaped, markup as it is.
QString linked(const QString& t, bool html, bool& hasWebLink) {
    qsizetype link = t.indexOf(QString::fromUtf16(Texts::kWebScheme));
    if (link < 0) link = t.indexOf(QString::fromUtf16(Texts::kSecureWebScheme));
    hasWebLink = link >= 0;
    // hasWebLink is set before this return because plain text mode needs it for UrlLineBreak too.
    if (!html) return t;

    QString out;
    QString rest = t;
    if (link >= 0) {
        qsizetype end = link;
        while (end < t.size() && webAddressChar(t[end])) ++end;
        // A double quote counts as an address character, so escaping is what keeps it from closing
        // the HREF value; an ampersand becomes its reference in both the link and its text.
        const QString address = t.mid(link, end - link).toHtmlEscaped();
        out = t.left(link).toHtmlEscaped() + kCrLf + QStringLiteral("<A HREF=") + quoted(address) +
              QStringLiteral(" TARGET=") + quoted(QString::fromUtf16(Texts::kLinkTarget)) +
              QLatin1Char('>') + address + QStringLiteral("</A>");
        rest = t.mid(end);
    }
    // The search for a mail address starts after the web link, and its local
    // part does not reach back into it.
    const qsizetype at = rest.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        qsizetype from = at;
        while (from > 0 && localPartChar(rest[from - 1])) --from;
        qsizetype to = at + 1;
        while (to < rest.size() && domainChar(rest[to])) ++to;
        if (from < at && to > at + 1) {
            const QString address = rest.mid(from, to - from).toHtmlEscaped();
            out += rest.left(from).toHtmlEscaped() + QStringLiteral("<A HREF=") +
                   quoted(QString::fromUtf16(Texts::kMailto) + address) + QLatin1Char('>') +
                   address + QStringLiteral("</A>");
            rest = rest.mid(to);
        }
    }
    return out + rest.toHtmlEscaped();
}

void lineConvert(Conversion& c, const QString& raw) {
    const HtmlChgRecord& r = c.record;
    const QString br = c.html ? QString::fromUtf16(Texts::kBreak) : QString();

    QString t = BlankRightTrim(raw);
    qsizetype firstPos = 0;
    if (r.TrimLeading) {
        t = BlankLeftTrim(t);
    } else {
        while (firstPos < t.size() && isBlank(t[firstPos])) ++firstPos;
    }
    // This skips leading blanks whether or not they are trimmed, while head and tail come from the
    // untrimmed line, so that a blank can itself be a start or end mark.
    const QString first = t.mid(firstPos, 1);
    const QString head = raw.left(1);
    const QString tail = raw.right(1);

    bool hasWebLink = false;
    QString out = linked(t, c.html, hasWebLink);
    bool forceBreak = hasWebLink && r.UrlLineBreak;
    if (raw.isEmpty() && r.EmptyLineBreak) forceBreak = true;

    bool breakBefore = MarkMatch(head, r.StartMarks.data(), r.StartMarkCount) ||
                       SeriesMatch(first, r.StartSeries);
    // A line already forced to break, such as one with a web link under UrlLineBreak, is no
    // heading for its leading numeral alone; a heading mark still makes it one.
    const bool heading = MarkMatch(head, r.HeadMarks.data(), r.HeadMarkCount) ||
                         MarkMatch(first, r.HeadMarks.data(), r.HeadMarkCount) ||
                         (!forceBreak && SeriesMatch(first, r.HeadSeries));
    if (heading) {
        forceBreak = true;
        if (c.html) {
            ++c.headings;
            const QString n = fourDigits(c.headings);
            // Heading 2 is named LInksItem0002 in the contents and Link0002 in the body, and its
            // contents entry links to the latter. The leading blanks come through linked as they
            // were, so firstPos still cuts off exactly those.
            const QString anchor = QString::fromUtf16(Texts::kHeadingAnchor) + n;
            // Anchor names go without "#", so the links find them.
            c.contents += QStringLiteral("<A NAME=") +
                          quoted(QString::fromUtf16(Texts::kContentsAnchor) + n) +
                          QStringLiteral("><A HREF=") + quoted(QLatin1Char('#') + anchor) +
                          QLatin1Char('>') + out.mid(firstPos) + QStringLiteral("</A><BR>") + kCrLf;
            out = kCrLf + QStringLiteral("<BR><A NAME=") + quoted(anchor) +
                  QStringLiteral("><Font color=\"blue\">") + out + QStringLiteral("</font></A>");
            c.backLinkPending = true;
        }
    }
    bool breakAfter = MarkMatch(tail, r.EndMarks.data(), r.EndMarkCount) || forceBreak ||
                      SeriesMatch(first, r.EndSeries);
    if (r.RuleLineBreak && !(breakBefore && breakAfter) && RuleLineChk(t, r.RuleLength)) {
        breakBefore = true;
        breakAfter = true;
    }

    if ((breakBefore && !c.lastEndedWithBreak) || c.backLinkPending) {
        c.body += br + kCrLf;
        if (c.backLinkPending) {
            // Leads to the contents entry of the heading before this one: above heading 3 it
            // points to LInksItem0002.
            c.body += QStringLiteral("<A HREF=") +
                      quoted(QLatin1Char('#') + QString::fromUtf16(Texts::kContentsAnchor) +
                             fourDigits(c.headings - 1)) +
                      QLatin1Char('>') + QString::fromUtf16(Texts::kBackLinkText) +
                      QStringLiteral("</A><BR><BR>") + kCrLf;
            c.backLinkPending = false;
        }
    }
    c.body += out;
    if (breakAfter) c.body += br + kCrLf;
    c.lastEndedWithBreak = breakAfter;
}

}  // namespace

// Moves pos past the CR LF, or to -1 once the last line is given. An "a" followed by CR LF yields
// "a" with pos 3, then an empty line with pos -1, so a closing CR LF counts as one more line; a
// lone LF does not split.
QString LineNext(const QString& text, qsizetype& pos) {
    if (pos < 0 || pos > text.size()) {
        pos = -1;
        return QString();
    }
    const qsizetype end = text.indexOf(kCrLf, pos);
    QString line;
    if (end < 0) {
        line = text.mid(pos);
        pos = -1;
    } else {
        line = text.mid(pos, end - pos);
        pos = end + 2;
    }
    return line;
}

QString BlankRightTrim(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && isBlank(text[n - 1])) --n;
    return text.left(n);
}

// The last character stays even when blank, so a text of blanks gives one blank; lineConvert trims
// the right end first and so does not meet that case.
QString BlankLeftTrim(const QString& text) {
    qsizetype i = 0;
    while (i + 1 < text.size() && isBlank(text[i])) ++i;
    return text.mid(i);
}

bool MarkMatch(const QString& character, const QString* marks, int count) {
    for (int i = 0; i < count; ++i)
        if (marks[i] == character) return true;
    return false;
}

bool SeriesMatch(const QString& character, const SeriesFlags& series) {
    if (character.size() != 1) return false;
    const char16_t c = character[0].unicode();
    if (series[1] && c >= u'0' && c <= u'9') return true;
    if (series[2] && c >= u'Ⅰ' && c <= u'Ⅹ') return true;
    if (series[3] && c >= u'①' && c <= u'⑳') return true;
    if (series[4] && QStringView(Texts::kKanjiNumerals).contains(QChar(c))) return true;
    if (series[5] && c >= u'ⅰ' && c <= u'ⅹ') return true;
    return false;
}

// Looks at the last length characters alone: with length 10, "abc" and ten dashes passes just as
// ten dashes do. The first test also ensures that back() has a character to read.
bool RuleLineChk(const QString& text, int length) {
    if (length < 1 || text.size() < length) return false;
    const QChar last = text.back();
    for (qsizetype i = text.size() - length; i < text.size(); ++i)
        if (text[i] != last) return false;
    return true;
}

QString TextToHtmlText(const HtmlChgRecord& record, const QString& text, const GivenUp& givenUp) {
    Conversion c{record, record.HtmlMode != 0, {}, {}};
    for (qsizetype pos = text.isEmpty() ? -1 : 0; pos >= 0;) {
        lineConvert(c, LineNext(text, pos));
        // A long mail must not freeze the window.
        EventWait::pumpOnce();
        if (givenUp && givenUp()) return {};
    }
    if (!c.html) return c.body;
    // The fifth part goes in twice, on both sides of the contents; with the built-in parts that is
    // a rule above and below them. Parts are markup and go in unescaped, unlike the title, sender
    // and date.
    const auto& p = record.TemplatePart;
    const QString title = record.TitleText.toHtmlEscaped();
    return p[0] + title + p[1] + record.SenderText.toHtmlEscaped() + p[2] +
           record.DateLine.toHtmlEscaped() + p[3] + title + p[4] + c.contents + p[4] + c.body + p[5];
}

bool HtmlFileWrite(const QString& path, const QString& result) {
    return WriteFileTold(path, Cp932::encode(HtmlCharset::ShiftJisDeclared(result) + kCrLf),
                         QString::fromUtf16(Texts::kHtmlNotSaved));
}

QString TextToHtml(const HtmlChgRecord& record, int writeFlag, const GivenUp& givenUp) {
    QString text;
    BaseModule::MyFileRead(record.TextFile, text);
    const QString result = TextToHtmlText(record, text, givenUp);
    // A conversion given up returns an empty text, which would replace the HTML file if it went on
    // to the write below.
    if (givenUp && givenUp()) return {};
    if (writeFlag != 0) HtmlFileWrite(record.HtmlFile, result);
    return result;
}

}  // namespace HtmlChngeModule
