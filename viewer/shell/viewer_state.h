// What one viewer process shares between its start window and its mail
// windows.
#pragma once

#include <QString>

struct ViewerState {
    QString ProgramFolder;  // ends in "/"
    QString TemplateFile;
    // Whether a new mail window opens with its header pane (1) or without it;
    // the last window's choice is kept for the next run.
    int HeaderPaneMode = 1;
    // Start folder of every save dialog; ends in "/".
    QString AttachFolder;
    bool WindowsTiled = false;
    bool SpeechAvailable = false;
};
