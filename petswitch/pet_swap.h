// The move of one pet's files between PostPet's folder and the pet's own
// folder (a wake or a sleep), with the shared friend book and mail holders.
// Every step goes through a journal: the swap is done whole or not at all.
#pragma once

#include "petswitch/pexo_paths.h"

#include <QString>

class SwapJournal;

namespace PetSwap {

struct Sharing {
    bool friendBook = true;  // one friend book for every pet
    bool holders = true;     // one pair of mail holders for every pet
};

// Moves the pet's file set from source to destination. When destination is
// PostPet's folder the pet wakes, else the pet in PostPet's folder sleeps
// into destination. The steps go into the journal, which the caller begins
// and commits; false at the first step that failed.
bool PetInfoChg(SwapJournal& journal, const QString& destination, const QString& source, const Sharing& sharing,
                const PexoPaths::Paths& paths);

}  // namespace PetSwap
