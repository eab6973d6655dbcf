// The pop-up notifier shows the list of a box (the tray menu's list items
// and the desktop pet's request).
#pragma once

namespace ProxyModule {

void PopUpListShow(int box);

}  // namespace ProxyModule
