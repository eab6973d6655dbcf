// The settings dialogs' column chooser on the pop-up's two lists.
#pragma once

class PopForm;

namespace PopUpColumns {

// Opens the chooser on the mail list (kind 3) or the spam list (kind 16); a
// confirmed choice goes to the pop-up's column settings.
void Open(PopForm& form, int kind);

}  // namespace PopUpColumns
