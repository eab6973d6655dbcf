// The PostPet hand-over's reach on the X display: PostPet's window among the
// others' (the composer's own windows left out, whatever their titles),
// brought to the front as a pager would, the clipboard offered one paste at
// a time, and the keyboard.
#pragma once

#include "composer/rules/postpet_hand_over.h"

namespace PostPetOnTheDisplay {

PostPetHandOver::Links Links();

}  // namespace PostPetOnTheDisplay
