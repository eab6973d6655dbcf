// The station's rules for showing a mail page (its frames sandboxed, standing
// still, its nesting bounded) go only into what a browser is given to draw:
// the page files, the HTML source view and every mail the family sends keep
// the page as it came. A browser that hands its document back (the
// composer's editor, whose document becomes the mail) is given the page with
// the rules put on so that they can be taken off again exactly: whatever of
// the page already looks like a mark of the rules (a tag named x-marquee, an
// iframe's own sandbox attribute, the station's style) is marked once more,
// and taking off removes one mark from each.
#pragma once

#include <QString>

namespace HtmlPageRules {

// The policy every page a browser is given states, just after the
// station's style: no script and no plug-in object, in the page and in
// every frame it writes, whatever the page adds; style sheets only its own
// and local files (which the views and the composer's editor give
// stilled), none from a data: address, which reaches no request filter.
inline constexpr char kPagePolicy[] =
    "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; object-src 'none'; "
    "style-src 'unsafe-inline' file:\">";

// The page as a browser draws it: frames sandboxed (HtmlFrames), standing
// still with its nesting bounded (HtmlStill), and its policy stated.
QString Applied(const QString& page);

// The same for a browser that hands the document back: TakenOff of it, or
// of the browser's writing of it, gives the page back, but for the tags left
// out of a page nested past the bound.
QString AppliedForEditing(const QString& page);

// The document a browser was given by AppliedForEditing, as it hands it
// back (the page's markup in the browser's writing, the family's edits in
// it), with the station's rules taken off: its style, the prefix of the
// elements and keyframes rules it renamed, and the sandbox it gave frames.
QString TakenOff(const QString& document);

}  // namespace HtmlPageRules
