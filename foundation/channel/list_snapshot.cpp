/*
 * Saves texts with their numbers as one CP932 file and reads them back; Write builds the whole
 * text first, so a refused item leaves the file untouched.
 */
#include "foundation/channel/list_snapshot.h"

#include "platform/atomic_file.h"
#include "platform/cp932.h"

#include <QFile>

#include <cerrno>

namespace ListSnapshot {

QString FilePath(const QString& workFolder, qint64 id) {
    return workFolder + QStringLiteral("LB%1.lst").arg(id);
}

WriteResult Write(const QString& path, const QVector<Item>& items) {
    QString text;
    for (const Item& item : items) {
        // A line break would make Read see two items. A TAB may stay, because Read splits at the
        // last one: "a", TAB, "b", TAB, "7" gives the text "a", TAB, "b" and data 7.
        if (item.text.contains(QLatin1Char('\r')) || item.text.contains(QLatin1Char('\n')))
            return WriteResult::Failed(EINVAL);
        text += item.text + QLatin1Char('\t') + QString::number(item.data) + QStringLiteral("\r\n");
    }
    return AtomicFile::write(path, Cp932::encode(text));
}

QVector<Item> Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString text = Cp932::decode(file.readAll());
    QVector<Item> items;
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The closing CR LF leaves an empty last piece that is no item; an empty line before it
        // still counts as one.
        if (i == lines.size() - 1 && lines[i].isEmpty()) break;
        const qsizetype tab = lines[i].lastIndexOf(QLatin1Char('\t'));
        Item item;
        item.text = tab < 0 ? lines[i] : lines[i].left(tab);
        item.data = tab < 0 ? 0 : lines[i].mid(tab + 1).toLongLong();
        items.push_back(item);
    }
    return items;
}

}  // namespace ListSnapshot
