// What the main program does with a companion's "Tran" line, and the two
// actions a relay may lead to.
#pragma once

#include <QString>
#include <QtGlobal>

namespace Companions {

// Passes the record after the first TAB on to the companion its kind names
// ("Ma" viewer, "Se" composer, "Sp" speech reader), at once and in one
// piece; "Me" starts the mail client of the mail instead; anything else is
// dropped.
void TranRelay(const QString& line);

// Starts the mail client of the user a stored mail belongs to.
void MailerOfMailExec(quint64 window, const QString& mailId);

// Marks a stored mail read because another program opened it.
void MailOpenedSet(const QString& mailId);

}  // namespace Companions
