// What the account list gives the account dialog before it starts: the
// account's id and mode, and the options, ports, login name, minutes and
// days of the account or, for a child, of its master (the values its save
// copies from the master).
#pragma once

#include <QString>

class AcountForm;

// aid "0000" (or any id without a value above 0) for a new account.
void AcountFormFill(AcountForm& form, int mode, const QString& aid);
