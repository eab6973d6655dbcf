/*
 * Hands the request to the installed port when there is one, otherwise to the mailbox window,
 * never to both.
 */
#include "store/tree/mailchk_form_show.h"

#include "store/ports.h"
#include "store/tree/tree_window.h"

namespace TreeModule {

void MailchkFormShow(int page) {
    if (const auto& show = InstalledStorePorts().mailchkFormShow) {
        show(page);
        return;
    }
    Window().mailchkFormShow(page);
}

}  // namespace TreeModule
