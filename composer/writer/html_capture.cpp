/*
 * Makes the HTML body of an outgoing mail from the editor's document. For a mail it finds the base
 * folder, cuts the base marker, scans the start tags and lets a Collector swap references to local
 * pictures for content ids while listing the files to attach. The swaps are applied to the text
 * afterwards, and JisLines encodes the result. A memo goes through JisLines alone.
 */
#include "composer/writer/html_capture.h"

#include "composer/html/dhtml_module.h"
#include "composer/html/html_texts.h"
#include "composer/html/path_module.h"
#include "foundation/text/md5.h"
#include "foundation/text/percent_decode.h"
#include "maillib/html/html_charset.h"
#include "maillib/msg_string.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

namespace OutgoingMail {

namespace {

// An attribute of a tag: where its value (with its quotes) stands.
struct Attribute {
    QString name;  // lower case
    QString value;  // character references decoded
    qsizetype start = 0;
    // One past the value, closing quote included, so start and end cover just what an Edit has to
    // replace.
    qsizetype end = 0;
};

struct Tag {
    QString name;  // lower case
    std::vector<Attribute> attributes;
    // The name must be given in lower case. When an attribute is repeated the first one wins; null
    // means it is absent.
    const Attribute* find(const QString& name) const {
        for (const Attribute& a : attributes)
            if (a.name == name) return &a;
        return nullptr;
    }
};

// Handles these five references and leaves others as they stand. The ampersand comes last so that
// text escaped twice is decoded only once; decoding it first would create new references for the
// later pairs.
QString Decoded(QString value) {
    static const std::pair<const char*, const char*> entities[] = {
        {"&quot;", "\""}, {"&#39;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    for (const auto& [entity, text] : entities)
        value.replace(QLatin1String(entity), QLatin1String(text), Qt::CaseInsensitive);
    return value;
}

bool IsSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; }

// The start tags of the document, outside comments and script or style text.
std::vector<Tag> StartTags(const QString& html) {
    std::vector<Tag> tags;
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = html.indexOf(u'<', i);
        if (lt < 0 || lt + 1 >= n) break;
        if (html.mid(lt, 4) == QLatin1String("<!--")) {
            const qsizetype close = html.indexOf(QStringLiteral("-->"), lt + 4);
            // A comment that is never closed hides the rest of the document.
            if (close < 0) break;
            i = close + 3;
            continue;
        }
        // End tags, declarations and a stray less-than sign are stepped over by one character.
        if (!html[lt + 1].isLetter()) {
            i = lt + 1;
            continue;
        }
        Tag tag;
        qsizetype p = lt + 1;
        while (p < n && !IsSpace(html[p]) && html[p] != u'>' && html[p] != u'/') tag.name += html[p++].toLower();
        while (p < n && html[p] != u'>') {
            if (IsSpace(html[p]) || html[p] == u'/') {
                ++p;
                continue;
            }
            Attribute a;
            while (p < n && !IsSpace(html[p]) && html[p] != u'=' && html[p] != u'>') a.name += html[p++].toLower();
            while (p < n && IsSpace(html[p])) ++p;
            if (p < n && html[p] == u'=') {
                ++p;
                while (p < n && IsSpace(html[p])) ++p;
                a.start = p;
                if (p < n && (html[p] == u'"' || html[p] == u'\'')) {
                    const QChar quote = html[p];
                    const qsizetype close = html.indexOf(quote, p + 1);
                    // A quote that is never closed takes the rest of the document as its value.
                    const qsizetype stop = close < 0 ? n : close;
                    a.value = Decoded(html.mid(p + 1, stop - p - 1));
                    p = close < 0 ? n : close + 1;
                } else {
                    while (p < n && !IsSpace(html[p]) && html[p] != u'>') ++p;
                    a.value = Decoded(html.mid(a.start, p - a.start));
                }
                a.end = p;
                // Attributes without an equals sign are not kept, as they have no value to
                // replace.
                tag.attributes.push_back(a);
            }
        }
        i = p + 1;
        // Script and style text holds no tags.
        if (tag.name == QLatin1String("script") || tag.name == QLatin1String("style")) {
            // Jumps to the matching end tag, so a less-than sign in a script is not taken for a
            // tag. With no end tag the scan stops here.
            const qsizetype close = html.indexOf(QStringLiteral("</") + tag.name, i, Qt::CaseInsensitive);
            i = close < 0 ? n : close;
        }
        tags.push_back(std::move(tag));
    }
    return tags;
}

struct Edit {
    qsizetype start;
    qsizetype end;
    QString text;
};

// Gathers two results side by side: body.pictures, the files to send, and edits, the changes to
// the text. It does not touch the document itself, so the attribute positions stay valid until the
// caller applies the edits.
class Collector {
public:
    // The paths are cleaned the same way as in localFile, because allowed compares them as plain
    // strings.
    Collector(const QString& base, const PictureSources& sources) : base_(base), work_(QDir::cleanPath(sources.workFolder)) {
        for (const QString& file : sources.inserted) inserted_ << QDir::cleanPath(file);
    }

    // A reference that goes out as a picture: its attribute becomes the cid.
    void take(const Attribute& a) {
        const QString file = localFile(a.value);
        // A reference that is refused keeps its attribute as written.
        if (file.isEmpty() || !allowed(file)) return;
        QString cid;
        // A file used twice is sent once, and both places share its content id.
        for (const HtmlPicture& p : body.pictures)
            if (p.file == file) cid = QStringLiteral("cid:") + p.contentId;
        if (cid.isEmpty()) {
            // The id is made from the path, not from the file's content. The picture keeps it
            // without the four characters of the "cid:" prefix.
            cid = QStringLiteral("cid:") + MD5::MD5TextGet(file) + QStringLiteral("@localhost");
            body.pictures.push_back({file, cid.mid(4)});
        }
        // The range covers the old quotes, so the new value brings its own, also where there were
        // none.
        edits.push_back({a.start, a.end, u'"' + cid + u'"'});
    }

    HtmlBody body;
    std::vector<Edit> edits;

private:
    // The plain local file a reference names, or "" for anything else.
    QString localFile(const QString& reference) const {
        QString path = reference.trimmed();
        static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
        const QRegularExpressionMatch m = scheme.match(path);
        if (m.hasMatch()) {
            // Any scheme but file is left alone. A drive letter looks like a scheme too, so
            // "C:/a.png" ends here.
            if (m.captured(1).compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) return {};
            // file:///path only: a host names another machine.
            const QString rest = path.mid(m.capturedLength());
            if (!rest.startsWith(QLatin1String("///"))) return {};
            path = UrlPathGet(path);
        } else if (path.startsWith(QLatin1String("//")) || path.contains(u'\\')) {
            return {};
        }
        path = QString::fromUtf8(PercentDecode(path.toUtf8()));
        if (path.isEmpty()) return {};
        if (!path.startsWith(u'/')) {
            // A relative name needs an absolute base folder; HtmlBodyMake has made sure that it
            // ends with a slash.
            if (base_.isEmpty() || !base_.startsWith(u'/')) return {};
            path = base_ + path;
        }
        // Dot segments are resolved before allowed looks at the path: /work/../a.png becomes
        // /a.png and no longer counts as lying under /work.
        return QDir::cleanPath(path);
    }

    bool allowed(const QString& file) const {
        // The file must exist and have a picture suffix, and must either be one the user inserted
        // or lie under the work folder.
        if (!IsPictureFile(file) || !QFileInfo(file).isFile()) return false;
        if (inserted_.contains(file)) return true;
        // The added slash makes the match end at a folder name: /tmp/work does not cover
        // /tmp/work2/a.png.
        return !work_.isEmpty() && work_ != QLatin1String(".") && file.startsWith(work_ + u'/');
    }

    QString base_;
    QString work_;
    QStringList inserted_;
};

// The document as its part carries it: ISO-2022-JP in CR LF lines, its
// <meta> naming that charset (the editor's document says Shift_JIS).
QByteArray JisLines(QString html) {
    html = HtmlCharset::CharsetDeclared(html, QString::fromUtf16(HtmlCharset::kIso2022Jp));
    // Line ends are first reduced to LF and only then widened. Widening at once would turn an
    // existing CR LF into CR CR LF.
    html.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    html.replace(u'\r', u'\n');
    html.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return MsgString::JisTextChgBytes(html);
}

}  // namespace

// Goes by the suffix after the last dot, in any case; the content is not looked at.
bool IsPictureFile(const QString& path) {
    static const QStringList types = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                                      QStringLiteral("bmp"), QStringLiteral("png")};
    return types.contains(QFileInfo(path).suffix().toLower());
}

// Removes the block from the start marker through the end marker. The text comes back unchanged
// when either is missing or no LF stands right before the end marker.
QString BaseMarkerCut(const QString& html) {
    const QString startMarker = QString::fromUtf16(HtmlTexts::kBaseStart);
    const QString endMarker = QString::fromUtf16(HtmlTexts::kBaseEnd);
    const qsizetype start = html.indexOf(startMarker, 0, Qt::CaseInsensitive);
    if (start < 0) return html;
    // The browser gives its lines back with LF alone.
    const qsizetype end = html.indexOf(endMarker, start + startMarker.size(), Qt::CaseInsensitive);
    if (end < 0 || html[end - 1] != u'\n') return html;
    QString out = html;
    return out.remove(start, end + endMarker.size() - start);
}

// Drops the scheme and all slashes after it, then puts one back: file: with three slashes and
// a/b.png gives /a/b.png. Text without a scheme comes back as it is.
QString UrlPathGet(const QString& url) {
    const qsizetype scheme = url.indexOf(QStringLiteral("://"));
    if (scheme < 0) return url;
    qsizetype from = scheme + 3;
    while (from < url.size() && url[from] == u'/') ++from;
    return u'/' + url.mid(from);
}

QByteArray PercentDecode(const QByteArray& bytes) { return PercentText::Decode(bytes); }

HtmlBody HtmlBodyMake(const QString& documentHtml, int boxNo, const PictureSources& sources) {
    if (boxNo == 6) {
        // A memo keeps its base and local paths, to be edited again.
        HtmlBody memo;
        memo.jisHtml = JisLines(documentHtml);
        return memo;
    }
    // Read from the uncut document, since BaseMarkerCut may take the base tag away.
    const int basePos = DHTMLModule::TagPosGet(documentHtml, QStringLiteral("<BASE"), 1);
    QString base = basePos > 0 ? PathModule::BaseFolderGet(documentHtml, basePos) : QString();
    if (!base.isEmpty() && !base.endsWith(u'/')) base += u'/';
    const QString html = BaseMarkerCut(documentHtml);

    Collector collector(base, sources);
    // Tags are scanned in the cut text, the same text the edits are applied to; positions from
    // documentHtml would not fit.
    const std::vector<Tag> tags = StartTags(html);
    for (const Tag& tag : tags)
        if (tag.name == QLatin1String("body"))
            if (const Attribute* a = tag.find(QStringLiteral("background"))) collector.take(*a);
    // Body backgrounds, then embed, then img: this sets the order of the picture list, whatever
    // the order in the document.
    for (const char* name : {"embed", "img"})
        for (const Tag& tag : tags)
            if (tag.name == QLatin1String(name))
                if (const Attribute* a = tag.find(QStringLiteral("src"))) collector.take(*a);

    QString out = html;
    // Replacing from the back keeps the earlier positions valid: an edit at 100 that changes the
    // length does not move one at 40.
    std::sort(collector.edits.begin(), collector.edits.end(), [](const Edit& a, const Edit& b) { return a.start > b.start; });
    for (const Edit& e : collector.edits) out.replace(e.start, e.end - e.start, e.text);
    collector.body.jisHtml = JisLines(out);
    return collector.body;
}

}  // namespace OutgoingMail
