// How a split mail was cut, kept from its staging until it is filed:
// "SentMarks/Split/<MSID>" beside the marks of its parts. Once a provider
// took a part, the parts still to go are cut as those were (the same part
// size, number of parts and id domain), whatever the settings or the
// account say since, so that a recipient's join gives the whole mail.
#pragma once

#include "platform/write_result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace SplitPlan {

struct Plan {
    int total = 0;      // the number of parts
    float sizeKB = 0;   // the part size in kilobytes
    QString domain;     // the domain of the parts' ids
};

// The plan's file of the mail.
QString PathOf(const QString& msid);

// The plan of the mail; none when there is none or it is not whole.
std::optional<Plan> Read(const QString& msid);

// Writes the plan whole (the folders made when missing).
WriteResult Write(const QString& msid, const Plan& plan);

void Remove(const QString& msid);

// The MSIDs that have a plan.
QStringList Listed();

}  // namespace SplitPlan
