// What the launcher and the mail-client starter ask of the main program's
// higher layers (the user look-up of a mail, marking a mail read, the tray,
// the communication log, message boxes). The main program installs them at
// start-up; until then each does nothing and gives its "none" value.
#pragma once

#include <QString>

#include <functional>

class Table;

struct MainProgramHooks {
    // Adds a line of the main program to the communication log.
    std::function<void(const QString& text)> logLine;
    // The user row of the mail of row (look-up only, no dialog); direction 1
    // for sent mail, 0 for received; 0 when none, bit 0x8000 on an error.
    std::function<int(int direction, int row, Table& table)> mailUserLookup;
    // Marks the mail of a box row read (and its row in the shown list).
    std::function<void(int box, int row)> markMailRead;
    // Stops the tray icon's new-mail blinking.
    std::function<void()> trayBlinkStop;
    // A warning beep.
    std::function<void()> beep;
    // An OK message box with the given icon.
    std::function<void(const QString& text, int icon)> msgOk;
    // A caution that does not wait for its OK (the caller goes on).
    std::function<void(const QString& text)> notice;
    // A yes/no message box; 6 for yes, 7 for no.
    std::function<int(const QString& text, int defaultButton, int icon)> msgYesNo;
};

void InstallMainProgramHooks(MainProgramHooks hooks);
const MainProgramHooks& InstalledMainProgramHooks();

namespace MainProgramCall {

void LogLine(const QString& text);
int MailUserLookup(int direction, int row, Table& table);
void MarkMailRead(int box, int row);
void TrayBlinkStop();
void Beep();
void MsgOk(const QString& text, int icon);
void Notice(const QString& text);
// 7 (no) when no message box is installed.
int MsgYesNo(const QString& text, int defaultButton, int icon);

}  // namespace MainProgramCall
