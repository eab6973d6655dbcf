/*
 * Tests a text against a wildcard pattern, then as a plain substring, and scans a table's item
 * texts with that test.
 */
#include "foundation/tables/pattern_match.h"

#include "foundation/tables/table.h"
#include "foundation/truth.h"
#include "foundation/text/wildcard_match.h"

namespace AllDEF {

int PatternMatchChk(const QString& text, const QString& pattern) {
    if (WildcardMatch(text, pattern)) return kTrue;
    return Truth(!pattern.isEmpty() && text.contains(pattern, Qt::CaseInsensitive));
}

int ListBoxMatchFind(const Table& listBox, const QString& text, int fromIndex, int wrapStars) {
    const QString pattern = !text.isEmpty() && wrapStars ? u'*' + text + u'*' : text;
    // Index 0 reads row 1, since table rows count from 1; a negative fromIndex starts at the top.
    for (int index = std::max(fromIndex, 0); index < listBox.rowCount(); ++index)
        if (PatternMatchChk(listBox.cell(index + 1, 0), pattern)) return index;
    return -1;
}

}  // namespace AllDEF
