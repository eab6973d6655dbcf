// The charset an HTML file of the work folder declares. Its bytes are
// Shift-JIS (CP932) whatever the mail was written in, while the mail's own
// markup still names the charset it came in ("utf-8", "iso-2022-jp"): a
// reader of the file believes the markup, so the markup is made to say
// Shift_JIS. A <meta> tag is read as a browser reads it: a quoted value is
// one value, whatever it holds, and only a charset attribute and the charset
// of a content type name a charset.
#pragma once

#include <QString>

namespace HtmlCharset {

// The label written: the one browsers read as CP932.
inline constexpr char16_t kShiftJis[] = u"Shift_JIS";
// The label of a page a mail carries in ISO-2022-JP, as its part names it.
inline constexpr char16_t kIso2022Jp[] = u"iso-2022-jp";

// The page with every charset its <meta> tags name replaced by the label;
// a page that names none gets <meta charset="label"> at the start of its
// head (after its <html> tag or doctype when it has no head).
QString CharsetDeclared(const QString& html, const QString& label);
// The same with Shift_JIS.
QString ShiftJisDeclared(const QString& html);

}  // namespace HtmlCharset
