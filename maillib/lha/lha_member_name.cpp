/*
 * Takes the last part of a stored name and trims it to the byte limit.
 */
#include "maillib/lha/lha_member_name.h"

#include <QStringView>

#include <algorithm>

namespace LhaMemberName {

namespace {

constexpr qsizetype kMaxNameBytes = 255;

QString cutToFileSystem(const QString& name) {
    qsizetype bytes = 0;
    qsizetype keep = 0;
    while (keep < name.size()) {
        // A surrogate pair is one step of two units, so it stays whole. Three-byte characters stop
        // at 85, as 85 * 3 = 255.
        const qsizetype step = name.at(keep).isHighSurrogate() && keep + 1 < name.size() ? 2 : 1;
        const qsizetype more = QStringView(name).mid(keep, step).toUtf8().size();
        if (bytes + more > kMaxNameBytes) break;
        bytes += more;
        keep += step;
    }
    return name.left(keep);
}

}  // namespace

QString plainName(const QString& stored) {
    // With neither separator both searches give -1, so mid(0) keeps the whole name.
    const qsizetype cut = std::max(stored.lastIndexOf(u'/'), stored.lastIndexOf(u'\\'));
    const QString name = cutToFileSystem(stored.mid(cut + 1));
    if (name == u"." || name == u"..") return {};
    return name;
}

}  // namespace LhaMemberName
