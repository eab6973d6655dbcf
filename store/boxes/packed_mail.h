// Packing one mail file into its archive so that the plain file goes only
// once the archive is known to hold it.
#pragma once

#include <QString>

namespace PackedMail {

// Packs file into base + ".lzh" (the member named id), lists the archive
// back, and only then removes the plain file. A failed pack leaves no new
// archive behind and the plain file where it was.
bool PackChecked(const QString& file, const QString& id, const QString& base);

}  // namespace PackedMail
