// The charset an HTML file of the work folder declares. Its bytes are
// Shift-JIS (CP932) whatever the mail was written in, while the mail's own
// markup still names the charset it came in ("utf-8", "iso-2022-jp"): a
// browser believes the markup, so the markup is made to say Shift_JIS.
#pragma once

#include <QString>

namespace HtmlCharset {

// The label written: the one browsers read as CP932.
inline constexpr char16_t kShiftJis[] = u"Shift_JIS";

// The page with every charset its <meta> tags name replaced by Shift_JIS;
// a page that names none gets <meta charset="Shift_JIS"> at the start of its
// head (after its <html> tag or doctype when it has no head).
QString ShiftJisDeclared(const QString& html);

}  // namespace HtmlCharset
