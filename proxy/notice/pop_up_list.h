// The pop-up notifier shows the list of a box (the tray menu's list items
// and the desktop pet's request).
#pragma once

namespace NewMailNotice {

void PopUpListShow(int box);

}  // namespace NewMailNotice
