// Small texts of the shared module: the version caption and the PostPet test.
#pragma once

#include <QString>

namespace AllDEF {

// "[" + prefix + major.minor.revision + "]" of the running program, in
// decimal without leading zeros ("[Ver4.1.0]").
QString VersionTextGet(const QString& prefix);

// True when text contains "PostPet", letter case ignored.
bool PostPetChk(const QString& text);

}  // namespace AllDEF
