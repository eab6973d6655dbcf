/*
 * Prepares file dialog filters and results. ToNull turns a "|" list of descriptions and patterns
 * into a NUL-separated one, which NameFilters splits into one filter text per pair. ChosenFileName
 * joins the selected paths into a single text.
 */
#include "foundation/text/file_filter.h"

#include <QFileInfo>

namespace FileFilter {

QString StandardFilterList() {
    return QStringLiteral(
        "All Files(*.*)|*.*|Txt Files(*.txt,*.ini)|*.txt;*.ini|CSV Files(*.csv)|*.csv|WAV Files(*.wav)|*.wav|"
        "実行 Files(*.com,*.exe)|*.com;*.exe|圧縮 Files(*.zip,*.lzh)|*.zip;*.lzh|"
        "HTML Files(*.html,*.htm)|*.html;*.htm|"
        "映像 Files(*.jpg,*gif,*.bmp,*.png)|*.jpg;*.gif;*.bmp;*.png");
}

QString ToNull(const QString& filter) {
    QString list = filter;
    list.replace(QLatin1Char('|'), QChar(u'\0'));
    return list + QChar(u'\0');
}

QStringList NameFilters(const QString& nullList) {
    QStringList parts = nullList.split(QChar(u'\0'));
    while (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
    QStringList filters;
    // Parts are taken in twos, description then patterns, so a last description without patterns
    // is dropped. "*.txt;*.ini" comes out as "(*.txt *.ini)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            // As a wildcard "*.*" demands a dot, so names without an extension would be hidden.
            if (p == u"*.*") p = QStringLiteral("*");
        }
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

QString ChosenFileName(const QStringList& paths) {
    if (paths.size() <= 1) return paths.value(0);
    // Only the first path's folder is kept, so all paths must lie in the same one. Two files give
    // folder, NUL, name, NUL, name.
    QString result = QFileInfo(paths.first()).absolutePath();
    for (const QString& path : paths) result += QChar(u'\0') + QFileInfo(path).fileName();
    return result;
}

bool NameRefused(const QString& fileName) {
    return fileName.contains(QLatin1Char('?')) || fileName.contains(QLatin1Char('*'));
}

}  // namespace FileFilter
