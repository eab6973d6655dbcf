// Pattern tests of spam lists and list searches: a wildcard match that falls
// back to a containment test.
#pragma once

#include <QString>

class Table;

namespace AllDEF {

// -1 when the text matches the pattern (see WildcardMatch), or else when the
// pattern is not empty and occurs in the text, ignoring case; a malformed
// pattern gets only the containment test.
int PatternMatchChk(const QString& text, const QString& pattern);

// The 0-based index of the first entry (item text of row index + 1) from
// fromIndex on that PatternMatchChk finds; with wrapStars set a non-empty
// text is searched as "*text*". -1 when none.
int ListBoxMatchFind(const Table& listBox, const QString& text, int fromIndex, int wrapStars);

}  // namespace AllDEF
