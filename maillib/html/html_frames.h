// The frames of a mail's page, made unable to move on by themselves. A frame
// whose document is written in the page (srcdoc) loads without a request the
// browser reports, so no navigation rule can stop it refreshing itself for
// ever; a sandboxed frame (scripts not allowed) ignores every refresh in it
// and in the frames within it, whatever their depth and however they are
// written.
#pragma once

#include <QString>

namespace HtmlFrames {

// The attribute every inline frame of a shown page carries, first among its
// attributes (a repeated attribute keeps its first value). Unquoted, so it
// can stand inside an attribute value of either quote.
inline constexpr char kSandbox[] = " sandbox=allow-same-origin ";

// The page with kSandbox after every "<iframe" that a browser could read as
// the start of an inline frame tag (in any case; comments, attribute values
// and texts are not told apart, so none is missed). A tag that already
// starts with it is left as it is.
QString Sandboxed(const QString& page);

}  // namespace HtmlFrames
