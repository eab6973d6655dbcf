// Finding mail clients that run on the machine, by their windows (the X
// display's, where one exists) or by the process list (/proc), so that they
// can be registered. The known clients are those of "mailer.inf".
#pragma once

#include "maillib/mailers/mailer_record.h"

#include <QString>
#include <QtGlobal>

namespace MailModule {

// -1 when a visible window of a known client that is not yet registered
// was found (the last such window in window order fills record); 0 when
// none, as always without a display.
int MailerWindowFind(quint64 window, MailerRecord& record);

// With a name: -1 when a process whose executable contains it runs
// (ProcessPath filled). Without: -1 when a known, unregistered client runs
// (record filled).
int MailerProcessFind(quint64 window, const QString& name, MailerRecord& record);

// -1 when the executable is that of a known client not yet registered with
// its folder and window title (record filled).
int MailerInfMatch(quint64 window, const QString& executable, MailerRecord& record);

// The full path of an executable name by the PATH search; "" when none.
QString AppPathGet(const QString& executableName);

}  // namespace MailModule
