// The nesting of a shown page, bounded: a page of elements within elements
// tens of thousands deep (no script needed) kept the browser laying it out
// for most of a minute and drew nothing. Past a depth no mail reaches, its
// tags are left out and their content stands where the last kept element
// holds it.
#pragma once

#include <QString>
#include <QStringView>

namespace HtmlDepth {

// The deepest nesting kept. A thread quoted reply within reply nests a few
// levels a mail; a mail's page rarely passes a hundred.
inline constexpr int kMostDepth = 256;

// What the name of a raw-text element (style, title, textarea ...) gets
// past an svg or math element: "<style" becomes "<x-style".
inline constexpr char kRenamedPrefix[] = "x-";

// Whether the name of a raw-text element (any case) starts at `name` and
// ends there: what Flattened renames, for the rewrites that must find it.
bool RawTextNameAt(QStringView page, qsizetype name);

// The page with every start tag that opens an element deeper than kMostDepth
// left out, and the end tag that closes such an element too. Nesting is
// counted as the browser builds it, but simply: void elements, elements whose
// end tag may be left out (p, li, td ...) and self-closed ones within SVG or
// MathML do not nest; comments (read as the browser reads them, HtmlMarkup)
// and the texts of raw-text elements (style, textarea ...) hold no tags. Past
// the first svg or math element, where the browser reads such an element as
// text or as markup by where it stands (an SVG style's sheet is markup, its
// character references read), each is renamed (kRenamedPrefix): an unknown
// element, markup for the browser as for the count, and no style sheet. A
// page within the bound and without them is given back as it is.
QString Flattened(const QString& page);

}  // namespace HtmlDepth
