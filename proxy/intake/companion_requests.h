// The companions' work requests, taken one at a time from the companion ring:
// a finished mail ("SendMail"), the "Command" verbs, the read notice ("Fl")
// and the desktop pet's requests. Fields missing from a line read as ""; a
// mail named by anything but a plain file name, or a file outside the
// station, is logged and dropped, so no request moves or deletes a file
// elsewhere.
#pragma once

#include <QString>

class CompanionServices;

namespace ProxyCompanion {

void CompanionLineDispatch(const QString& line, int autoUserSetting, CompanionServices& services);
void FinishedMailRegist(const QString& line, int userMode, CompanionServices& services);
void CommandExec(const QString& line, CompanionServices& services);
void MailReadNotice(const QString& msid, CompanionServices& services);
void WandrelRequestExec(const QString& line, CompanionServices& services);

// The "DEL" and "MOVE" requests that came during a receive run wait for its
// end (it files into 受信 meanwhile), each told in the log; they run in
// their order here, at the run's end.
void HeldRequestsRun(CompanionServices& services);
int HeldRequestCount();

// "DEL": the mail moves to the deleted box, its row to the deleted table.
// False (logged, the mail and its row where they were) when the file could
// not be moved.
bool DeleteMail(int box, int row, const QString& msid, CompanionServices& services);

}  // namespace ProxyCompanion
