/*
 * Builds the seven mail-to-user cell pairs, three of which vary: Kind picks the folder, PetColumn
 * the pet's kind and name.
 */
#include "entities/users/user_col_map.h"

#include "foundation/tables/table_kind.h"

namespace MailModule {

UserColumnMap UserColMapSet(const MailUserInfo& info) {
    // Any PetColumn other than 4, not just 6, selects the family member's pet.
    const bool friendPet = info.PetColumn == 4;
    return {{{MailRow::kMasterAcountId, UserRow::kAcountId},
             {MailRow::kUserInfo, UserRow::kUserId},
             {MailRow::kTreeInfo, info.Kind == 1 ? UserRow::kSendTreeId : UserRow::kRecvTreeId},
             {MailRow::kPetKind, friendPet ? UserRow::kPetKind : UserRow::kSubPetKind},
             {MailRow::kPetName, friendPet ? UserRow::kPetName : UserRow::kSubPetName},
             {MailRow::kAutoDelete, UserRow::kAutoDelete},
             {MailRow::kAutoHtml, UserRow::kAutoHtml}}};
}

}  // namespace MailModule
