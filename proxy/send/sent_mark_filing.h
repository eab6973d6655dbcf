// The filing of the mails a provider took, by the engine's lasting marks
// (SentMarks): each marked mail moves from 送信 to 送信済 as on the engine's
// note, and its mark goes only then. A mail that cannot be moved keeps its
// mark, is told with its folder and cause, and no send run takes it until a
// later filing moves it.
#pragma once

#include <QSet>
#include <QString>

namespace SendRun {

// Moves a mail the provider took from 送信 to 送信済, with its envelope
// file; a move that fails is told (once, until the mail is filed). True
// when the mail no longer waits in 送信 (filed now or before).
bool SentMailFile(const QString& mailMsid);

// The mail a mark names: the MSID itself, or for a part of a split mail
// (the MSID, "-" and three digits) the mail the send box holds.
QString MailOfMark(const QString& mark);

// Files every marked mail and removes the marks whose mail no longer waits
// in 送信. The MSIDs of the send box's mails still marked: held back.
QSet<QString> MarkedMailsFile();

// The mark of msid, once its mail was filed on the engine's note.
void SentMarkDrop(const QString& msid);

}  // namespace SendRun
