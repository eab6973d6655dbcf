// The fixed lines and marker comments of the composer's HTML documents.
#pragma once

namespace HtmlTexts {

// DHTMLModule::HtmlDocMake spells out these two markers and the META line itself, so a change here
// has to be made there too.
inline constexpr char16_t kBaseStart[] = u"<!-- HTMLEDITOR BASE ADD START -->";
inline constexpr char16_t kBaseEnd[] = u"<!-- HTMLEDITOR BASE ADD END -->";
// StyleBlockSet finds the block by this exact text, letter case included; documents that carry an
// older wording would not be recognised.
inline constexpr char16_t kStyleStart[] = u"<!-- STYLE ADD START -->";
inline constexpr char16_t kStyleEnd[] = u"<!-- STYLE ADD END -->";
inline constexpr char16_t kStyleOpen[] = u"<STYLE TYPE=\"TEXT/CSS\">";
inline constexpr char16_t kMetaLine[] = u"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">";
inline constexpr char16_t kDocType[] = u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">";
inline constexpr char16_t kEmptyDiv[] = u"<DIV>&nbsp;</DIV>";
inline constexpr char16_t kForwardRule[] = u"<DIV><HR color=\"blue\"></DIV>";

}  // namespace HtmlTexts
