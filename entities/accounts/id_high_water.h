// The highest id a table ever handed out, kept in "idmark.ini" in the program
// folder, so that an id freed by a delete is never given again: mails and
// users that named the old row must not attach to a new one.
#pragma once

#include <QString>

class Table;

namespace IdHighWater {

// The mark of the user table's ids (users and groups share them).
inline const QString kUserIdMark = QStringLiteral("user");
// The mark of the mail-program table's ids.
inline const QString kMailerIdMark = QStringLiteral("mailer");

// The highest number a column of the table holds (0 when none).
int HighestInColumn(const Table& table, int column);
// The id for a new row: the larger of the kept mark and highestInTable, plus one.
int NextId(const QString& tableKey, int highestInTable);
// Keeps id as the table's mark when it is above the mark. False when the
// file could not be written (told as a failed table save is).
bool Record(const QString& tableKey, int id);
// The four-digit text of an id ("0001").
QString IdText(int id);

}  // namespace IdHighWater
