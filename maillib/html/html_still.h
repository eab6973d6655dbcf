// A shown mail page stands still once drawn: no CSS animation or transition,
// no marquee and no SVG animation runs in it, whatever its own rules say.
// Scripts are off in every mail view, so the page itself is rewritten: the
// station's style goes first with rules no page rule outranks, the page's
// keyframes are made unknown rules and the elements that move by themselves
// unknown elements (their content stays shown where they stood).
#pragma once

#include <QString>
#include <QStringView>

namespace HtmlStill {

// The station's style: every box and its pseudo-elements without animation
// or transition, as an ID-heavy selector no page rule of sane length
// outranks, and the renamed marquee kept a block of its own.
inline constexpr char kStillStyle[] =
    "<style>:is(*,#s#t#i#l#l#s#t#i#l#l#s#t#i#l#l),:is(*,#s#t#i#l#l#s#t#i#l#l#s#t#i#l#l)::before,"
    ":is(*,#s#t#i#l#l#s#t#i#l#l#s#t#i#l#l)::after{animation:none!important;transition:none!important}"
    "x-marquee{display:inline-block}x-style,x-script,x-title,x-noembed,x-noframes{display:none}</style>";

// The station's style in an SVG picture, first in its root element: in the
// SVG namespace whatever prefix the document gives it.
inline constexpr char kStillSvgStyle[] =
    "<style xmlns=\"http://www.w3.org/2000/svg\">:is(*,#s#t#i#l#l#s#t#i#l#l#s#t#i#l#l){animation:none!important;"
    "transition:none!important}</style>";

// The prefix the elements that move by themselves and the keyframes rules
// get: "<marquee" becomes "<x-marquee", "@keyframes" "@x-keyframes".
inline constexpr char kStillPrefix[] = "x-";

// The page with kStillStyle first (after a doctype and the comments before
// it: a tag before the doctype would put the page in quirks mode), every
// tag of a marquee or of an SVG animation element (animate, animateMotion,
// animateTransform, animateColor, set; opening and closing, in any case)
// renamed, and every keyframes rule (however prefixed or escaped) made an
// unknown rule the browser skips. Comments, attribute values (frames written
// in the page) and texts are not told apart, so none is missed. Its nesting
// is bounded first (HtmlDepth::Flattened): a page too deep is laid out for
// a minute; an SVG style, whose keyframes character references could hide,
// is no style sheet there. A page made so already is left as it is.
QString Stilled(const QString& page);

// A style sheet the page links, as the browser is given it: every keyframes
// rule made an unknown one. Its own imports are given so in turn.
QString StilledSheet(const QString& sheet);

// An SVG picture as the browser is given it: kStillSvgStyle first in its
// root element, its moving elements and keyframes renamed as in a page
// (namespace prefixes read), and a style sheet it names by a processing
// instruction unnamed. Made so already, it is left as it is.
QString StilledSvg(const QString& svg);

// What Stilled reads, for the rewrites that must find the same places:
// whether the name of a moving element (any case) starts at `name` and ends
// there; where a tag's name starts that follows a namespace prefix ("svg:"
// of "<svg:animate"), or `name` itself; the name of the CSS at-rule whose
// "@" is at `at` (escapes read, ASCII letters in lower case); and where the
// station's style goes in a page (after the blanks, comments and doctype
// that open it).
bool MovingNameAt(QStringView page, qsizetype name);
qsizetype AfterNamespacePrefix(QStringView page, qsizetype name);
QString AtRuleName(QStringView page, qsizetype at);
qsizetype StylePlace(QStringView page);

}  // namespace HtmlStill
