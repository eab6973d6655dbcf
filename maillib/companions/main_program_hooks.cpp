#include "maillib/companions/main_program_hooks.h"

namespace {

MainProgramHooks& installed() {
    static MainProgramHooks hooks;
    return hooks;
}

}  // namespace

void InstallMainProgramHooks(MainProgramHooks hooks) { installed() = std::move(hooks); }

const MainProgramHooks& InstalledMainProgramHooks() { return installed(); }

namespace MainProgramCall {

void LogLine(const QString& text) {
    if (installed().logLine) installed().logLine(text);
}

int MailUserLookup(int direction, int row, Table& table) {
    return installed().mailUserLookup ? installed().mailUserLookup(direction, row, table) : 0;
}

void MarkMailRead(int box, int row) {
    if (installed().markMailRead) installed().markMailRead(box, row);
}

void TrayBlinkStop() {
    if (installed().trayBlinkStop) installed().trayBlinkStop();
}

void Beep() {
    if (installed().beep) installed().beep();
}

void MsgOk(const QString& text, int icon) {
    if (installed().msgOk) installed().msgOk(text, icon);
}

int MsgYesNo(const QString& text, int defaultButton, int icon) {
    return installed().msgYesNo ? installed().msgYesNo(text, defaultButton, icon) : 7;
}

}  // namespace MainProgramCall
