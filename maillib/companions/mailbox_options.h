// The options the mailbox window keeps in its section "TreeForm" that the
// rest of the main program reads and its settings dialogs edit: where mail
// due for packing is listed, where old mail of no user goes, and the desktop
// pet's settings. Their one home in memory is MainOptions::Current(): the
// main program reads them at its start and the mailbox window writes them
// back when it closes for good.
#pragma once

#include <QString>

struct ProxyOptions;

namespace MailboxOptionStore {

inline const QString kSection = QStringLiteral("TreeForm");

// A missing or unreadable value keeps the stored default.
void Read(ProxyOptions& options);
void Write(const ProxyOptions& options);

}  // namespace MailboxOptionStore
