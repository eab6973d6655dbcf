// A list handed from the main program to the socket engine (SMTP script,
// maildrop): the main program writes a snapshot file into the engine's work
// folder when it hands the list over, and the decimal id in the line names it.
// Form: CP932, one item a line ending in CR LF, the item text, a TAB and the
// item data as a decimal number.
#pragma once

#include "platform/write_result.h"

#include <QString>
#include <QVector>

namespace ListSnapshot {

struct Item {
    QString text;
    qint64 data = 0;
};

// workFolder + "LB" + id + ".lst" (workFolder ends in "/").
QString FilePath(const QString& workFolder, qint64 id);

// Writes the whole list at once. Failed when the file cannot be written, with
// its errno; EINVAL when an item text holds a line break (nothing written).
WriteResult Write(const QString& path, const QVector<Item>& items);

// The items of the file; empty when it is missing. A line without a TAB is
// an item with data 0.
QVector<Item> Read(const QString& path);

}  // namespace ListSnapshot
