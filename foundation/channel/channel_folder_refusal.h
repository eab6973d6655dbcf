// Why the station's channel folder cannot be used, in the words every
// program tells the family: which folder, whose it is and what is wrong.
#pragma once

#include "platform/kivo_map_folder.h"

#include <QString>

namespace ChannelFolderRefusal {

// The sentence for a refusal, ending in "。"; empty when there is none.
QString Text(const KivoMapFolder::Refusal& refusal);

// Makes the channel folder when it is missing; empty when it can be used,
// else the sentence that says why not.
QString Check();

}  // namespace ChannelFolderRefusal
