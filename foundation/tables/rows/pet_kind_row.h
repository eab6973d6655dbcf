// The cell of a pet kind row (kind 20).
#pragma once

namespace PetKindRow {
constexpr int kPetKind = 0;  // "ペット種類"
constexpr int kColumns = 1;
}  // namespace PetKindRow
