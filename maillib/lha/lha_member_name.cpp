#include "maillib/lha/lha_member_name.h"

#include <algorithm>
namespace LhaMemberName {

QString plainName(const QString& stored) {
    const qsizetype cut = std::max(stored.lastIndexOf(u'/'), stored.lastIndexOf(u'\\'));
    const QString name = stored.mid(cut + 1);
    if (name == u"." || name == u"..") return {};
    return name;
}

}  // namespace LhaMemberName
