// A QStringList written inline from literals and texts alike:
// texts({u"a", name, u"c"}).
#pragma once

#include <QStringList>
#include <QStringView>

#include <initializer_list>

namespace kivotest {

inline QStringList texts(std::initializer_list<QStringView> items) {
    QStringList list;
    for (const QStringView item : items) list << item.toString();
    return list;
}

}  // namespace kivotest
