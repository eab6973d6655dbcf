// The station of the road benchmarks: four family members, their mails, the
// lines of the account and user tables, and the real KivoMail (with its
// engine KivoSock) started on a station folder and stopped again.
#pragma once

#include "bench/bench_rounds.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace kivotest {
class StationProcess;
}

namespace RoadStation {

constexpr int kMembers = 4;
constexpr int kRounds = 5;
constexpr int kRoundTimeoutMs = 600000;

QString Member(int m);
QString Password(int m);
QString Id(int m);

// One line of a table file, every cell quoted.
QByteArray TableLine(const QStringList& cells);
// The account row of a provider mailbox; options as the account's option bits.
QByteArray AccountLine(const QString& name, const QString& password, const QString& id, const QString& pop3Host,
                       int pop3Port, int options);
// Member m's user row: the correspondent who writes to m@example.jp through
// the account accountId.
QByteArray UserLine(int m, const QString& accountId);
// A mail of 18 to 22 KB from member m's correspondent, with its own
// Message-Id and Date, so that filing adds nothing to it.
QByteArray Mail(QRandomGenerator& random, int m, int number);

// The POP3 server on the loopback port greets with "+OK".
bool Answers(int port);

// The settings of a station whose local servers listen on free loopback
// ports, with automatic receiving off; gives the POP3 server's port.
int SaveStationSettings();
// Starts KivoMail offscreen without desktop tools (it registers no mail
// handler); true once its local POP3 server, run by the engine, answers.
bool StartMain(kivotest::StationProcess& main, const QString& emptyBin, int pop3Port);
// Ends KivoMail and the engine of the current station folder.
void StopMain(kivotest::StationProcess& main);

// The mail count of the command line, 2,000 by default.
int MailCount(int argc, char** argv);
// Whether Dovecot runs here; prints why not.
bool DovecotRuns();
// The closing line: both medians and the median of the rounds' ratios with
// their spread and the goal.
void PrintRatio(const char* what, const char* peer, const Rounds& ours, const Rounds& theirs, double goal);

// Debian's own Python: a version manager's shim costs seconds a start.
QString SystemPython();

}  // namespace RoadStation
