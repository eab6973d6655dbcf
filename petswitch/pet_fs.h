// The file system under a pet switch: what a path names (links are never
// followed), and copies and moves that never replace what lies at their
// target. A copy is built under a hidden name beside its target and renamed
// into place, so the target is either missing or whole. Each returns 0 or
// the errno value of the failure.
#pragma once

#include <QString>

namespace PetFs {

enum class Kind { None, File, Folder, Other };

// What the path (without a trailing "/") names itself: a link is Other.
Kind KindOf(const QString& path);
inline bool IsFile(const QString& path) { return KindOf(path) == Kind::File; }
inline bool IsFolder(const QString& path) { return KindOf(path) == Kind::Folder; }
inline bool Exists(const QString& path) { return KindOf(path) != Kind::None; }

// The path without its trailing "/".
QString Bare(const QString& path);

// Moves a file or folder; EEXIST when the target is there. A file on another
// file system is copied and then removed.
[[nodiscard]] int MoveNew(const QString& from, const QString& to);

// Copies a plain file, or a folder with every plain file and folder below it
// (links and special files are left out); EEXIST when the target is there.
[[nodiscard]] int CopyNew(const QString& from, const QString& to);

// The hidden name beside path under which a folder copy is built.
QString BuildingName(const QString& path);

// Removes a file, or a folder with everything below it (links are removed,
// never followed). True when nothing is left.
bool RemoveAll(const QString& path);

// True when path lies strictly inside folder (both compared without "."
// or ".." parts and without their trailing "/") and no part of it between
// folder and its end (the end included) is a link.
bool StrictlyInside(const QString& path, const QString& folder);

// A file's bytes from start (1: the first) to its end, at most maxBytes;
// empty for a missing or unreadable file.
QByteArray BytesFrom(const QString& path, qint64 start, qint64 maxBytes);

}  // namespace PetFs
