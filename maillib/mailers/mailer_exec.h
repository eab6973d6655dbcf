// Starting the mail client of a mail-client row: through the pet switcher
// for PostPet with pets, bringing a running copy forward, or closing another
// copy first.
#pragma once

#include <QString>
#include <QtGlobal>

namespace MailModule {

// The message after a copy that was asked to close is still there after
// kMailerCloseWaitMs.
inline constexpr int kMailerCloseWaitMs = 10000;

// -1 when the client was started (or handed to the pet switcher), 0 when
// nothing was started.
int MailerExec(quint64 window, int row);

}  // namespace MailModule
