// The status text of the mailbox window (panel 3): a kept text and a shown
// one, which a run can hold while it works.
#pragma once

#include <QString>

namespace TreeModule {

// mode 0: keeps the text and, unless held, shows it; 1: shows the text and
// holds it; 2: keeps it only; 3: shows the kept text again and releases.
void StatusMsgSet(int mode, const QString& text);

// Tests: forget the kept text and the hold.
void StatusMsgReset();

}  // namespace TreeModule
