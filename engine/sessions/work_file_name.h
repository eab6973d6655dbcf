// Names the main program gives for files in the engine's work folder (mail
// ids): only a plain file name may be joined to the folder, so an answer can
// never make the engine write or read outside it.
#pragma once

#include <QString>

namespace WorkFileName {

bool IsPlain(const QString& name);

}  // namespace WorkFileName
