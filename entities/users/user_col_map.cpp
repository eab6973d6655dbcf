#include "entities/users/user_col_map.h"

#include "foundation/tables/table_kind.h"

namespace MailModule {

namespace {
}  // namespace

UserColumnMap UserColMapSet(const MailUserInfo& info) {
    const bool sent = info.direction == 1;
    return {{{MailRow::kMasterAcountId, UserRow::kAcountId},
             {MailRow::kUserInfo, UserRow::kUserId},
             {MailRow::kTreeInfo, sent ? UserRow::kSendTreeId : UserRow::kRecvTreeId},
             {MailRow::kPetKind, sent ? UserRow::kSubPetKind : UserRow::kPetKind},
             {MailRow::kPetName, sent ? UserRow::kSubPetName : UserRow::kPetName},
             {MailRow::kAutoDelete, UserRow::kAutoDelete},
             {MailRow::kAutoHtml, UserRow::kAutoHtml}}};
}

}  // namespace MailModule
