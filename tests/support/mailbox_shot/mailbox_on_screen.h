// The mailbox window of a helper program on a test's display: the station's
// mail boxes registered empty (their folders made), and the window over
// them shown at the screen's top left with its first mail.
#pragma once

#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "mailbox/ui/frame/tree_form_window.h"
#include "store/ports.h"

#include <QDir>

#include <array>
#include <memory>

namespace kivotest {

using MailBoxTables = std::array<std::unique_ptr<Table>, MailBoxes::kLastMail + 1>;

inline MailBoxTables RegisterEmptyBoxes() {
    MailBoxTables boxes;
    for (int box = 0; box <= MailBoxes::kLastMail; ++box) {
        boxes[size_t(box)] = std::make_unique<Table>();
        AllDEF::SetTableColumns(TableKinds::kMail, *boxes[size_t(box)]);
        RegisterTable(box, boxes[size_t(box)].get());
        QDir().mkpath(MailBoxPath(box));
    }
    return boxes;
}

// Loads the window over the boxes and shows it, its first mail shown.
inline void ShowMailbox(TreeFormWindow& window) {
    StorePorts ports = InstalledStorePorts();
    ports.window = &window.form();
    InstallStorePorts(ports);
    window.form().Load(0);
    // The list the load leaves to fill, filled as the window's first show fills it.
    window.form().ShownListFill();
    window.resize(1000, 680);
    window.move(0, 0);
    window.show();
    window.rowShow(1);
}

}  // namespace kivotest
