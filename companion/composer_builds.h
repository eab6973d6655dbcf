// The composer's own forms of two shared routines, which the viewer links too:
// the version caption of its menu and the search for a window by the start of
// its title.
#pragma once

#include "platform/x11_windows.h"

#include <QString>
#include <QtGlobal>

namespace ComposerBuilds {

// "ﾊﾞｰｼﾞｮﾝ " and the program's version as major.minor.revision.
QString VersionCaption();

// The first window, walking those below startWindow in the stacking order
// and then, from startWindow up, those above it, whose title (its first 128
// characters) begins with text, letter case counting; hidden windows count,
// windows without a title do not. A start window the list does not hold
// stands below all others. 0 when none.
quint64 WindowTitleFind(const X11Windows::WindowList& list, quint64 startWindow, const QString& text);

}  // namespace ComposerBuilds
