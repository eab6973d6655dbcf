// The subtrees under 外部メール: the mailboxes of the family's own PostPet and
// Outlook Express clients, one folder node per index file of theirs. Built
// once when the window loads; later changes show after the next start.
#pragma once

#include <QString>

class FolderTree;

namespace OutMailTree {

// Adds the subtree of one row of the mail-client table (1-based). Types
// other than 0 (Outlook Express) and 1 (PostPet) get none; a mailbox without
// index files gets its mailbox and folder nodes only.
void MakeOutMailTree(FolderTree& tree, int mailerRow);

// The folder of a PostPet client started through the pet switcher: the pet's
// room under the PostPet program's folder when the room holds a folder
// ending in "フォルダ", else the program's folder; "" when the pet switcher
// has no PostPet program.
QString PetRoomFolder(const QString& nickName);

}  // namespace OutMailTree
