// The bracketed counts in the mailbox window's tree: a box's node, the
// node shown, and the settings nodes. Nothing while the window is not
// loaded.
#pragma once

namespace NewMailNotice {

// The box's fixed node and the folders under it take their counts from the
// box's table; with boxNode 0 the node shown then takes the count of the
// shown list (and the caption).
void MailBoxCountSet(int box, int boxNode);
// Kind 0 accounts, 1 users and groups, 2 mail clients, 3 address book,
// 4 groups; other kinds do nothing.
void SettingCountSet(int kind);

}  // namespace NewMailNotice
