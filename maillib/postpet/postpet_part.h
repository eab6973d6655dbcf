// The pet part of a PostPet mail ("application/x-postpet", base64): reading
// its record, rewriting its tail text, and the test of a mail row.
#pragma once

#include "maillib/postpet/postpet_record.h"

#include <QByteArray>
#include <QString>

class Table;

namespace MailBaseModule {

// 0 not a PostPet mail ("ﾀｲﾌﾟ" lacks "PostPet", any case); 1 one whose
// "PostPet種類" is empty; 2 one whose kind is set.
int PostPetRowChk(const Table& table, int row);

// Reads the pet record of the mail (mailText when not empty, else the file
// mailPath) into record; mode 2 rewrites its tail text with record.TailText
// and gives the new mail back in mailText. The decoded record's size minus 1
// when the pet part was found, else 0 (record left as it was).
int PostPetPartAccess(const QString& mailPath, QString& mailText, PostPetDataRecord& record);

// The mail of a PostPet row with its pet tail text set to newTail, written
// to outPath when that is given (see the module's rules for mails without a
// pet part); "" when the row is no PostPet mail. error, when given, gets why
// outPath could not be written (an errno, for WriteCause) and 0 otherwise.
QString PostPetDataChg(const Table& table, int row, const QString& sourcePath, const QString& newTail,
                       const QString& mailText, const QString& outPath, int* error = nullptr);

}  // namespace MailBaseModule

namespace PostPetPart {

// The same search on bytes: found tells whether the part was there; with
// record.Mode 2, mail receives the rewritten mail.
int Access(QByteArray& mail, PostPetDataRecord& record, bool& found);

// The mail's line end: the first CR from index 1 on followed by LF gives
// CR LF, preceded by LF gives LF CR, else CR alone; no CR at all CR LF.
QByteArray LineEnd(const QByteArray& mail);

}  // namespace PostPetPart
