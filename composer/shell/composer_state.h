// The state one composer process shares between its shell and its compose
// windows; whether the end was ordered or has run, the shell says
// (ComposerShell::QuitOrdered, ShellClosing).
#pragma once

#include <QString>

struct ComposerState {
    int SendListState = 0;  // the recipient picker: 0 not loaded, 1 loaded, 2 confirmed
    QString StationeryFolder;  // last folder of templates, pictures and links
    QString RegistFolder;      // last folder files were stored in
    int HtmlComposeMode = 1;   // the mode the last compose window used (1 HTML)
    QString SendListFile;
    QString MailingListFile;
};
