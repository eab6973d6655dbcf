// The user a mail row belongs to, as the look-up found it.
#pragma once

struct MailUserInfo {
    int userRow = 0;    // row of the user table; 0 when none was found
    int direction = 0;  // 1 sent mail (matched by its To), 0 received (by its From)
};
