/*
 * Judges a name by its characters alone: "..." passes, while "a/b", ".." and an embedded NUL fail.
 */
#include "engine/sessions/work_file_name.h"

namespace WorkFileName {

bool IsPlain(const QString& name) {
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

}  // namespace WorkFileName
