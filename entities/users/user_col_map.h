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

// By the info's direction: mail cells 16, 12, 13, 8, 7, 21, 22 from the user's account id, user id,
// folder of the direction (sent 12, received 11), pet kind and pet name of
// the pet that carries the mail (received: the friend's 5 and 4; sent: the
// family member's 7 and 6), auto-delete and auto-HTML flags.
UserColumnMap UserColMapSet(const MailUserInfo& info);

}  // namespace MailModule
