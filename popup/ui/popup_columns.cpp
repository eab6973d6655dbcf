/*
 * Connects the column chooser to the pop-up: the links let OutSetForm read and store column texts
 * through PopForm. They hold the form by reference, so it must outlive the dialog.
 */
#include "popup/ui/popup_columns.h"

#include "foundation/controls/msg_box_options.h"
#include "foundation/ui/msg_out_module.h"
#include "foundation/ui/window_routines.h"
#include "popup/shell/pop_form.h"
#include "settings/columns/out_set_form.h"

#include <QApplication>
#include <QPointer>

namespace PopUpColumns {

void Open(PopForm& form, int kind) {
    static QPointer<OutSetForm> open;
    // The QPointer turns null when the closed dialog deletes itself, so only a chooser that still
    // exists is closed before the next opens.
    if (open) open->close();
    OutSetLinks links;
    links.text = [&form](int k) { return form.columnText(k); };
    links.setText = [&form](int k, const QString& text) { form.columnsChosen(k, text); };
    links.list = [&form](int k) -> const Table* { return k == 16 ? &form.MeiWakuList : &form.PopUpList; };
    links.redraw = [](int) {};
    links.beep = [] { QApplication::beep(); };
    links.refuse = [](const QString& text) { MsgOutModule::MsgOk(text, MsgIcon::kCaution, 0, MsgMode::kModal); };
    open = new OutSetForm(std::move(links));
    open->setAttribute(Qt::WA_DeleteOnClose);
    AllDEF::StartComExec(open, kind);
}

}  // namespace PopUpColumns
