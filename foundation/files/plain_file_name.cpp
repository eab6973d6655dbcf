#include "foundation/files/plain_file_name.h"

#include <QStringView>

#include <algorithm>

namespace PlainFileName {

namespace {

constexpr qsizetype kMaxNameBytes = 255;

QString cutToFileSystem(const QString& name) {
    qsizetype bytes = 0;
    qsizetype keep = 0;
    while (keep < name.size()) {
        const qsizetype step = name.at(keep).isHighSurrogate() && keep + 1 < name.size() ? 2 : 1;
        const qsizetype more = QStringView(name).mid(keep, step).toUtf8().size();
        if (bytes + more > kMaxNameBytes) break;
        bytes += more;
        keep += step;
    }
    return name.left(keep);
}

// Printable ASCII without a separator, short enough: nothing of it is cut,
// so the name is plain unless it is "." or "..". A search asks this of every
// mail id it reads.
bool PlainAscii(QStringView name) {
    if (name.size() > kMaxNameBytes) return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u >= 0x20 && u < 0x7f && u != u'/' && u != u'\\';
    });
}

}  // namespace

QString Reduce(const QString& stored) {
    const qsizetype cut = std::max(stored.lastIndexOf(u'/'), stored.lastIndexOf(u'\\'));
    QString name = stored.mid(cut + 1);
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    name = cutToFileSystem(name);
    if (name == u"." || name == u"..") return {};
    return name;
}

bool IsPlain(const QString& name) {
    if (name.isEmpty()) return false;
    if (PlainAscii(name)) return name != u"." && name != u"..";
    return Reduce(name) == name;
}

bool IsMailId(const QString& id) { return IsPlain(id) && !id.contains(u'*') && !id.contains(u'?'); }

}  // namespace PlainFileName
