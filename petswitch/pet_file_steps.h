// The file and folder operations with which the pet switcher moves a pet's
// data, each one step of a swap's journal: what lies at the target is put
// aside, not deleted, and the whole swap is taken back when a later step
// fails. A missing source does nothing. False when the step failed.
#pragma once

#include <QString>

class SwapJournal;

namespace PexoModule {

// Copies a file, replacing the target.
[[nodiscard]] bool PetFileCopy(SwapJournal& journal, const QString& from, const QString& to);
// Moves a file, replacing the target.
[[nodiscard]] bool PetFileMove(SwapJournal& journal, const QString& from, const QString& to);
// Copies a folder with every plain file and folder below it, replacing the
// target.
[[nodiscard]] bool PetFolderCopy(SwapJournal& journal, const QString& from, const QString& to);
// Moves a folder, replacing the target.
[[nodiscard]] bool PetFolderMove(SwapJournal& journal, const QString& from, const QString& to);

}  // namespace PexoModule
