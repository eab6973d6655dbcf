// The SMTP dialogue script of one send run and the body file of each mail
// in it, as the socket engine plays them.
#pragma once

#include <QString>
#include <QStringList>

class Table;

namespace SendRun {

// The body file of a staged mail: the engine's work folder + MSID + ".smtp".
QString SmtpBodyFile(const QString& msid);

// Where a mail of the local SMTP server keeps its recipients in the send
// box (one address a line).
QString EnvelopeRecipientsFile(const QString& msid);
// The recipients kept in that file; none for a mail without one.
QStringList EnvelopeRecipients(const QString& msid);

// Writes the script of the staged mails into scriptList and a body file per
// mail; the number of mails scripted. A staged mail without its file is
// left out. A part (a row with a split id) is looked for in the work folder,
// and with splitMode 1 any mail missing from the send box.
int SMTPSendFileRemake(const QString& smtpServerName, const QString& senderAddress, QStringList& scriptList,
                       Table& stagingList, int splitMode);

// Adds "RCPT TO:<address>" for the bare form of the address, when it has one.
void SMTPAddRCPT(QStringList& scriptList, const QString& address);

}  // namespace SendRun
