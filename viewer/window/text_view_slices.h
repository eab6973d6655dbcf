// A long text goes into the text view a piece at a time, with the window's
// events between the pieces: a "Q" or a close is answered while a million
// characters are laid in. A piece ends just after a line end where one comes
// soon, so that the view is given whole lines; a line far longer than a piece
// (a text of one line of a million characters) is cut inside, so that no
// piece holds the window for long.
#pragma once

#include <QStringView>

namespace TextViewSlices {

// The characters of a piece: some milliseconds of the view's work.
inline constexpr qsizetype kSliceChars = qsizetype(1) << 16;

// The end (exclusive) of the piece that starts at from: just after the first
// line end from size characters on, when it comes within another size
// characters (or the text's end does); otherwise size characters on, a
// character earlier where that would part a surrogate pair. Each piece starts
// where the one before ended, and the pieces together are the text.
qsizetype End(QStringView text, qsizetype from, qsizetype size = kSliceChars);

}  // namespace TextViewSlices
