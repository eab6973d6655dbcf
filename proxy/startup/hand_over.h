// The command line of the main program: a "mailto:" text for the composer or
// an "/eml:" mail file for the viewer.
#pragma once

#include <QString>

namespace HandOver {

// The text after "mailto:" (found anywhere, letter case ignored), else the
// command line unchanged.
QString GetMailURL(const QString& commandLine);

// "/eml:" counts only at the very start and in exactly that case.
bool IsMailFile(const QString& argument);
QString MailFileOf(const QString& argument);

// Asks the composer (slot 2) for a new mail from a mailto text.
void MailURLSendReq(const QString& mailtoText);
// Either of the two, by the argument's form.
void Dispatch(const QString& argument);

}  // namespace HandOver
