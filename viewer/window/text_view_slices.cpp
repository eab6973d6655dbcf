#include "viewer/window/text_view_slices.h"

namespace TextViewSlices {

qsizetype End(QStringView text, qsizetype from, qsizetype size) {
    const qsizetype n = text.size();
    const qsizetype at = from + qMax<qsizetype>(size, 1);
    if (at >= n) return n;
    const qsizetype soon = qMin(n, at + (at - from));
    const qsizetype lineEnd = text.first(soon).indexOf(u'\n', at);
    if (lineEnd >= 0) return lineEnd + 1;
    if (soon == n) return n;
    // Had a CR LF been at the cut, its line end would have been found.
    if (text[at - 1].isHighSurrogate() && text[at].isLowSurrogate()) return at - 1 > from ? at - 1 : at + 1;
    return at;
}

}  // namespace TextViewSlices
