/*
 * Works on paths and on a BASE tag's raw text as strings only, without asking the disk whether
 * anything exists. HtmlDocPrepare takes a reference out of the text with BaseFolderGet and passes
 * it through UniversalNameGet.
 */
#include "composer/html/path_module.h"

#include <QStringList>

namespace PathModule {

QString RelativePathGet(const QString& base, const QString& target) {
    QStringList baseFolders = base.split(u'/');
    baseFolders.removeLast();  // the document's name, or the empty part after the last "/"
    const QStringList targetParts = target.split(u'/');
    qsizetype common = 0;
    // The target's last part is left out of the comparison, so its file name stays in the result
    // even when a folder of base is called the same.
    while (common < baseFolders.size() && common < targetParts.size() - 1 &&
           baseFolders[common].compare(targetParts[common], Qt::CaseInsensitive) == 0)
        ++common;
    // Only the root in common is as good as another drive.
    if (common == 0 || (common == 1 && baseFolders[0].isEmpty())) return target;
    QString out;
    // For base /a/b/doc.htm and target /a/c/x.png the root and a are common; b costs one step up,
    // which gives ../c/x.png.
    for (qsizetype i = common; i < baseFolders.size(); ++i) out += QStringLiteral("../");
    return out + targetParts.mid(common).join(u'/');
}

QString UniversalNameGet(const QString& path) { return path; }

QString BaseFolderGet(const QString& text, int position) {
    const qsizetype from = qMax(position, 1) - 1;
    const qsizetype scheme = text.indexOf(QStringLiteral("://"), from);
    if (scheme < 0) return {};
    // A quote between position and the scheme means the value ends at the next quote, and a ">"
    // inside it belongs to the value.
    bool quoted = text.mid(from, scheme - from).contains(u'"');
    QString value;
    bool afterBreak = false;
    for (qsizetype i = scheme + 3; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            if (quoted) return value.trimmed();
            // A quote before any end opens the value anew.
            quoted = true;
            value.clear();
            continue;
        }
        if (c == u'>' && !quoted) return value.trimmed();
        if (c == u'\r' || c == u'\n' || c == u'\t') {
            afterBreak = true;
            continue;
        }
        // Blanks count as indentation only until the next other character; blanks inside a line
        // stay.
        if (c == u' ' && afterBreak) continue;
        afterBreak = false;
        value += c;
    }
    return {};
}

}  // namespace PathModule
