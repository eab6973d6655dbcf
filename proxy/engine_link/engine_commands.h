// The commands with which the main program starts work in the socket
// engine: a local server, a POP3 fetch (or POP-before-SMTP login) and an
// SMTP send for one account.
#pragma once

#include <QString>
#include <QStringList>

class Table;

namespace EngineCommands {

// smtp true: the local SMTP server on the send box; false: the local POP3
// server on the engine's work folder. Starts the engine when it does not run.
void ServerStartReq(bool smtp, int port);

// -1 when sent, 0 when no account row has that id or the engine did not take it.
int CPOP3StartReq(const QString& accountId, bool normalReceive);
int CSMTPStartReq(const QString& accountId, qint64 scriptListHandle);


// What the builders read besides the account table.
struct Environment {
    qint64 logListHandle = 0;
    QString engineWorkFolder;  // ends in "/"
    QString sendBoxFolder;     // ends in "/"
    bool mailScanInstalled = false;
    bool mailScanOn = false;
    int virusScanSetting = 0;
};

// The fields of the commands, built from the account row (nothing for a
// missing row).
QStringList ServerCommand(bool smtp, int port, const Environment& env);
QStringList Pop3Command(const Table& accounts, int row, bool normalReceive, const Environment& env);
QStringList SmtpCommand(const Table& accounts, int row, qint64 scriptListHandle,
                        const Environment& env);

// The environment of the running main program (the scanner's switch is
// looked up anew each call).
Environment Current();
// Whether the scanner's mail scan is installed; looked up once at start-up.
void MailScanInstalledSet(bool installed);

}  // namespace EngineCommands
