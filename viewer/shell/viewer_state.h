// What one viewer process shares between its start window and its mail
// windows.
#pragma once

#include <QString>

struct ViewerState {
    QString ProgramFolder;  // ends in "/"
    QString TemplateFile;
    // 1: new mail windows show the source pane; any other value hides it.
    int HeaderPaneMode = 1;
    // Start folder of every save dialog; ends in "/".
    QString AttachFolder;
    int MailWindowCount = 0;
    bool WindowsTiled = false;
    bool SpeechAvailable = false;
    bool QuitOrdered = false;
    bool Unloading = false;
};
