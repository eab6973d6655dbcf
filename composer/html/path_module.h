// Paths and references of the composer's HTML documents: a target relative
// to a base, the reference of a BASE tag, characters replaced. Paths use "/".
#pragma once

#include <QString>

namespace PathModule {

// The target relative to base (a document path, or a folder ending in "/"):
// the common leading folders (compared without regard to case) cut off and
// one "../" for every further folder of base. The target unchanged when the
// two share no folder.
QString RelativePathGet(const QString& base, const QString& target);

// A network path's own name. This platform mounts no drive letters: every
// path is its own universal name.
QString UniversalNameGet(const QString& path);

// The reference of a BASE tag: from position (1-based) the text after the
// next "://" up to its closing double quote (when quoted) or ">"; line
// breaks, tabs and blanks right after them dropped; trimmed. Empty without
// "://" or without an end.
QString BaseFolderGet(const QString& text, int position);

}  // namespace PathModule
