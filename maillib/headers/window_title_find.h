// Finding another program's visible window by a part of its title.
#pragma once

#include <QString>
#include <QtGlobal>

namespace MailBaseModule {

// Walks the windows below the given window's owner, then the windows above
// the given window, for a visible one whose title (cut to 127 bytes in the
// code page, trimmed) contains titlePart or is contained in it, letter case
// ignored. window receives its handle and the title is returned; 0 and ""
// when there is none or the given handle names no window. A window that the
// list does not hold (a hidden one) counts as standing below all others.
QString WindowTitleFind(quint64& window, const QString& titlePart);

// A window's title as the searches read it: cut at a NUL and to 127 bytes in
// the code page, trimmed.
QString WindowTitleShown(const QString& title);

}  // namespace MailBaseModule
