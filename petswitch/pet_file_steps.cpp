/*
 * Runs the four file and folder operations through two shared helpers, so both kinds of item take
 * the same path: a missing source succeeds at once, anything else goes to the journal.
 */
#include "petswitch/pet_file_steps.h"

#include "petswitch/pet_fs.h"
#include "petswitch/swap_journal.h"

namespace PexoModule {

namespace {

bool copyStep(SwapJournal& journal, const QString& from, const QString& to) {
    // Success for a missing source lets a pet that lacks an item go on with its swap.
    return !PetFs::Exists(from) || journal.copyOver(from, to);
}

bool moveStep(SwapJournal& journal, const QString& from, const QString& to) {
    return !PetFs::Exists(from) || journal.moveOver(from, to);
}

}  // namespace

bool PetFileCopy(SwapJournal& journal, const QString& from, const QString& to) { return copyStep(journal, from, to); }
bool PetFileMove(SwapJournal& journal, const QString& from, const QString& to) { return moveStep(journal, from, to); }
bool PetFolderCopy(SwapJournal& journal, const QString& from, const QString& to) { return copyStep(journal, from, to); }
bool PetFolderMove(SwapJournal& journal, const QString& from, const QString& to) { return moveStep(journal, from, to); }

}  // namespace PexoModule
