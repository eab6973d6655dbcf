// The pet cells of a PostPet mail's row, read from the mail's pet part.
#pragma once

#include <QString>

class Table;

namespace LVModule {

// Cells 7 and 8 of the mail row from the pet part of the mail (mailText,
// else the file folderPath + the row's MSID), emptied when none is found;
// then the row's picture. True when pet data was found.
bool MailPetInfoSet(Table& table, int row, const QString& folderPath, const QString& mailText);

}  // namespace LVModule
