// Which cells of a user row are copied into a mail row that belongs to it.
#pragma once

#include "entities/users/mail_user_info.h"

#include <array>

namespace MailModule {

struct UserColumnPair {
    int mailCell;
    int userCell;
};
using UserColumnMap = std::array<UserColumnPair, 7>;

// Mail cells 16, 12, 13, 8, 7, 21, 22 from the user's account id, user id,
// folder of the info's Kind (sent 12, received 11), pet kind and pet name of
// the pet of its PetColumn (4: the friend's 5 and 4; 6: the
// family member's 7 and 6), auto-delete and auto-HTML flags.
UserColumnMap UserColMapSet(const MailUserInfo& info);

}  // namespace MailModule
