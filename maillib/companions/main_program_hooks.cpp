/*
 * Keeps the one set of callbacks through which lower code reaches the main program's windows, log
 * and user look-up. The MainProgramCall functions test a callback before calling it, so their
 * callers need no check of their own. During static initialisation each callback is also entered
 * by name in HookRegistry, with a test of whether it is filled.
 */
#include "maillib/companions/main_program_hooks.h"

#include "foundation/hook_registry.h"

namespace {

// Made on first use, so it is there even when another static initialiser asks for it.
MainProgramHooks& installed() {
    static MainProgramHooks hooks;
    return hooks;
}

// The array exists for the Add calls in its initialiser. The lambdas look at the set when they are
// called, so hooks installed later count.
[[maybe_unused]] const bool mainProgramHooks[] = {
    HookRegistry::Add("MainProgramHooks::logLine", [] { return bool(installed().logLine); }),
    HookRegistry::Add("MainProgramHooks::mailUserLookup", [] { return bool(installed().mailUserLookup); }),
    HookRegistry::Add("MainProgramHooks::markMailRead", [] { return bool(installed().markMailRead); }),
    HookRegistry::Add("MainProgramHooks::trayBlinkStop", [] { return bool(installed().trayBlinkStop); }),
    HookRegistry::Add("MainProgramHooks::beep", [] { return bool(installed().beep); }),
    HookRegistry::Add("MainProgramHooks::msgOk", [] { return bool(installed().msgOk); }),
    HookRegistry::Add("MainProgramHooks::notice", [] { return bool(installed().notice); }),
    HookRegistry::Add("MainProgramHooks::msgYesNo", [] { return bool(installed().msgYesNo); }),
};

}  // namespace

// The whole set is exchanged: a callback left empty in hooks becomes empty here too, even if it
// was filled before.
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

void Notice(const QString& text) {
    if (installed().notice) installed().notice(text);
}

int MsgYesNo(const QString& text, int defaultButton, int icon) {
    return installed().msgYesNo ? installed().msgYesNo(text, defaultButton, icon) : 7;
}

}  // namespace MainProgramCall
