// Existence, copy, move and delete of files and folder trees. Every function
// traps its own errors and answers -1 (true) or 0 (false); paths use "/".
#pragma once

#include <QString>

namespace BaseModule {

// The path names an existing plain file that is not hidden (its name does
// not start with "."). A last part with "*" or "?" asks whether any such file
// of that folder matches ("*.*" matches every name).
int FileExists(const QString& path);

// The path, without one trailing "/", names an existing folder (or file).
int FolderExists(const QString& path);

// Copies a file; never replaces an existing target. A busy file is tried once
// more after the pending events have been processed. error, when given, gets
// the errno of a failure (EEXIST: the target is there) and 0 otherwise.
[[nodiscard]] int FileCopyRetry(const QString& from, const QString& to, int* error = nullptr);

// Moves a file; never replaces an existing target. Across file systems the
// file is copied and the source removed. Busy files are retried as above;
// error, when given, gets the errno of a failure and 0 otherwise.
[[nodiscard]] int FileMoveRetry(const QString& from, const QString& to, int* error = nullptr);

// Deletes a file; true when there is nothing to delete. A last part with a
// wildcard deletes every matching non-folder entry of that folder (links
// themselves, hidden files too), only in a sub-folder of the program folder.
int FileDeleteSilent(const QString& path);

// Deletes everything inside folder; with depth > 0 the folder too. Refused
// (nothing deleted) for a folder that is not a sub-folder of the program
// folder. Links are removed, never followed. Always true.
int FolderTreeDelete(const QString& folder, int depth);

// Copies the folder parent/name with all its content into targetParent/name
// (with an empty parent, name and targetParent are the full paths), replacing
// files of the same name. Links are copied as links. The source may be any
// absolute folder but the root (a folder dropped from outside); the target
// must be a sub-folder of the program folder and not inside the source.
// Always true; error, when given, gets the errno of the first entry that
// could not be copied (0 when each was).
int FolderTreeCopy(const QString& parent, const QString& name, const QString& targetParent, int* error = nullptr);

// Moves a folder; refuses, with a message, when the target already exists.
[[nodiscard]] int FolderMoveRetry(const QString& from, const QString& to);

}  // namespace BaseModule
