// The cells of a pet row of the PostPet client (kind 18, the pet switcher's
// pet lists).
#pragma once

namespace PexoRow {
constexpr int kPetName = 0;    // "ペット名"
constexpr int kPetKind = 1;    // "ペット種類"
constexpr int kPetFolder = 2;  // "ペットがいるホルダー"
constexpr int kFile = 3;       // "ファイル"
constexpr int kColumns = 4;
}  // namespace PexoRow
