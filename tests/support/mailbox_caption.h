// The mailbox window of a running KivoMail as its caption shows it on the
// screen: the caption names the node whose list is shown and its count.
#pragma once

#include "tests/support/x_screen.h"

#include <QString>

#include <algorithm>

namespace kivotest {

inline const QString kMailboxTitle = QStringLiteral("詳細表示");

// The mailbox window's caption ("詳細表示［…受信\\ ： 2］"), "" when it is not shown.
inline QString MailboxCaption(XScreen& screen) {
    for (const QString& title : screen.titles())
        if (title.startsWith(kMailboxTitle)) return title;
    return QString();
}

// The node the caption names (未登録 in 「詳細表示［…未処理\未登録\ ： 2］」):
// its last name before the count.
inline QString CaptionNode(const QString& caption) {
    QString path = caption.section(QStringLiteral(" ： "), 0, 0);
    if (path.endsWith(u'］')) path.chop(1);
    if (path.endsWith(u'\\')) path.chop(1);
    const qsizetype from = std::max({path.lastIndexOf(u'\\'), path.lastIndexOf(u'［'), path.lastIndexOf(u'…')});
    return path.mid(from + 1);
}

}  // namespace kivotest
