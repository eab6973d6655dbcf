// The mail-check settings dialog, opened for the core.
#pragma once

namespace TreeModule {

// Opens the dialog through the store's port with the opener's tag (page + 1;
// modeless for 0, modal otherwise); while it is open, the mailbox window's
// settings button is released and the dialog comes forward instead. Without
// the port the mailbox window is asked.
void MailchkFormShow(int page);

}  // namespace TreeModule
