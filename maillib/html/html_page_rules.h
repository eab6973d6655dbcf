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

// The page as a browser draws it: frames sandboxed (HtmlFrames), standing
// still with its nesting bounded (HtmlStill).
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
