// The mail-check settings dialog, opened for the core.
#pragma once

namespace TreeModule {

// Opens the dialog on a page (modeless for 0, modal otherwise) through the
// installed window; while it is open, the mailbox window's settings button
// is released and the dialog comes forward instead.
void MailchkFormShow(int page);

}  // namespace TreeModule
