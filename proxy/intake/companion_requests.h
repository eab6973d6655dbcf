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

// "DEL": the mail moves to the deleted box, its row to the deleted table.
void DeleteMail(int box, int row, const QString& msid, CompanionServices& services);

}  // namespace ProxyCompanion
