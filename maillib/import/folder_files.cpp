/*
 * Lists a folder's files whose names fit a wildcard pattern, ignoring letter case by putting both
 * sides in upper case before the match. The fixed part of a name is bracketed first, so that only
 * the caller's pattern can act as a wildcard. The single-name lookups build on that sorted list
 * and take its first entry.
 */
#include "maillib/import/folder_files.h"

#include "foundation/text/wildcard_match.h"

#include <QDir>
#include <QFileInfo>

namespace ImportFiles {

namespace {

// The literal part of a name taken into the pattern: characters that the
// wildcard match would read as pattern syntax stand in brackets.
QString escaped(const QString& literal) {
    QString out;
    for (const QChar c : literal) {
        if (c == u'[' || c == u'#' || c == u'?' || c == u'*') {
            out += u'[';
            out += c;
            out += u']';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

QStringList Matching(const QString& folder, const QString& literal, const QString& pattern) {
    // For example, the literal "a#1" with the pattern "*.mbx" gives "A[#]1*.MBX".
    const QString wanted = (escaped(literal) + pattern).toUpper();
    QStringList names;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        if (AllDEF::WildcardMatch(name.toUpper(), wanted)) names.append(name);
    }
    return names;
}

QString FirstMatching(const QString& folder, const QString& literal, const QString& pattern) {
    const QStringList names = Matching(folder, literal, pattern);
    return names.isEmpty() ? QString() : names.first();
}

QString CaseFreePath(const QString& folder, const QString& name) {
    const QString exact = folder + name;
    if (QFileInfo(exact).isFile()) return exact;
    // The empty pattern lets nothing follow the name, so only spellings in other letter case fit.
    const QString other = FirstMatching(folder, name, QString());
    return other.isEmpty() ? exact : folder + other;
}

}  // namespace ImportFiles
