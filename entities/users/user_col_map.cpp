#include "entities/users/user_col_map.h"

#include "foundation/tables/table_kind.h"

namespace MailModule {

namespace {
constexpr int kMailTree = 13;
constexpr int kUserRecvTree = 11;
constexpr int kUserSendTree = 12;
constexpr int kUserPetName = 4;
constexpr int kUserSubPetName = 6;
constexpr int kUserAutoDelete = 17;
constexpr int kUserAutoHtml = 18;
}  // namespace

UserColumnMap UserColMapSet(const MailUserInfo& info) {
    const bool sent = info.direction == 1;
    return {{{MailRow::kMasterAcountId, UserRow::kAcountId},
             {MailRow::kUserInfo, UserRow::kUserId},
             {kMailTree, sent ? kUserSendTree : kUserRecvTree},
             {MailRow::kPetKind, sent ? UserRow::kSubPetKind : UserRow::kPetKind},
             {MailRow::kPetName, sent ? kUserSubPetName : kUserPetName},
             {MailRow::kAutoDelete, kUserAutoDelete},
             {MailRow::kAutoHtml, kUserAutoHtml}}};
}

}  // namespace MailModule
