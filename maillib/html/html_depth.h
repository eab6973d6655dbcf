// The nesting of a shown page, bounded: a page of elements within elements
// tens of thousands deep (no script needed) kept the browser laying it out
// for most of a minute and drew nothing. Past a depth no mail reaches, its
// tags are left out and their content stands where the last kept element
// holds it.
#pragma once

#include <QString>

namespace HtmlDepth {

// The deepest nesting kept. A thread quoted reply within reply nests a few
// levels a mail; a mail's page rarely passes a hundred.
inline constexpr int kMostDepth = 256;

// The page with every start tag that opens an element deeper than kMostDepth
// left out, and the end tag that closes such an element too. Nesting is
// counted as the browser builds it, but simply: void elements, elements whose
// end tag may be left out (p, li, td ...) and self-closed ones within SVG or
// MathML do not nest; comments and the texts of raw-text elements (style,
// textarea ...) hold no tags. A page within the bound is given back as it is.
QString Flattened(const QString& page);

}  // namespace HtmlDepth
