// Files of another mail client's folder, found by the "*" and "?" patterns
// the client's own system used, where letter case does not count.
#pragma once

#include <QString>
#include <QStringList>

namespace ImportFiles {

// The names of the plain, not hidden files of folder that are literal
// followed by something matching pattern, letter case ignored; sorted.
QStringList Matching(const QString& folder, const QString& literal, const QString& pattern);

// The first such name, or "".
QString FirstMatching(const QString& folder, const QString& literal, const QString& pattern);

// folder + name, or folder + the first name that differs from it only in
// letter case when there is no file of that exact name.
QString CaseFreePath(const QString& folder, const QString& name);

}  // namespace ImportFiles
