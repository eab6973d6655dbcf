// Literal texts of address parsing.
#pragma once

namespace AllDEF::Texts {

inline constexpr char16_t kLocalDomain[] = u"local";
// A PostPet room label holds the pet's name between these two.
inline constexpr char16_t kPetRoomOpen[] = u"（";
inline constexpr char16_t kPetRoomClose[] = u"の部屋）";

}  // namespace AllDEF::Texts
