// A QMenu filled from the menu model's entries at the moment it opens: a
// separator for "-", the captions with their access keys, the enabled
// states; a chosen entry is announced by its index once the menu's event
// has returned.
#pragma once

#include "mailbox/menus/list_menus.h"

#include <functional>

class QMenu;

namespace ModelMenu {

void Fill(QMenu& menu, const QList<ListMenuEntry>& entries, const std::function<void(int index)>& chosen);

}  // namespace ModelMenu
