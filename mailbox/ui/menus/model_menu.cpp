#include "mailbox/ui/menus/model_menu.h"

#include <QAction>
#include <QMenu>

namespace ModelMenu {

void Fill(QMenu& menu, const QList<ListMenuEntry>& entries, const std::function<void(int index)>& chosen) {
    menu.clear();
    for (int index = 0; index < entries.size(); ++index) {
        const ListMenuEntry& entry = entries[index];
        if (entry.separator()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(entry.caption);
        action->setEnabled(entry.enabled);
        // Queued: a command may lay the menu out anew, which deletes the
        // action still emitting.
        QObject::connect(
            action, &QAction::triggered, &menu,
            [chosen, index] {
                if (chosen) chosen(index);
            },
            Qt::QueuedConnection);
    }
}

}  // namespace ModelMenu
