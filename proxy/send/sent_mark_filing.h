// The filing of the mails a provider took, by the engine's lasting marks
// (SentMarks): each marked mail moves from 送信 to 送信済 as on the engine's
// note, and its mark goes only then. A split mail moves once every part of
// it was taken; until then the marks of its parts say which parts went, and
// the next run sends only the others. A mail that cannot be moved keeps its
// mark, is told with its folder and cause, and no send run takes it until a
// later filing moves it.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace SendRun {

// Moves a mail the provider took from 送信 to 送信済, with its envelope
// file; a move that fails is told (once, until the mail is filed). True
// when the mail no longer waits in 送信 (filed now or before).
bool SentMailFile(const QString& mailMsid);

// The mail a mark names: the MSID itself, or for a part of a split mail
// (the MSID, "-" and three digits or more) the mail the send box holds.
QString MailOfMark(const QString& mark);

// The engine's note that the provider took msid (a mail or a part): its mark
// is made sure of (written here when the engine could not, a failure told),
// and it counts as taken while this program runs whatever the disk does.
void TakenHeard(const QString& msid, const QString& accountId);

// The numbers of the parts of the mail that a provider took.
QSet<int> PartsTaken(const QString& mailMsid);

// A mail the provider took, or some of whose parts it took: filed once all
// of it was taken, its marks, its parts' marks and its plan then removed.
enum class Filing { Filed, Held, Partly };
Filing TakenMailFile(const QString& mailMsid);

// Files every marked mail and removes the marks whose mail no longer waits
// in 送信. The MSIDs of the send box's mails taken whole and still waiting:
// held back.
QSet<QString> MarkedMailsFile();

// A line for each mail of 送信 of which the provider took some parts but
// not all: what went, and that the rest goes with the next run.
QStringList PartlySentLines();

}  // namespace SendRun
