// Compose windows that only record what the shell asks of them, for the
// shell's tests: each reports its load at once and its unload when closed.
#pragma once

#include "composer/shell/composer_shell.h"

#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

namespace kivotest {

class RecordingWindow : public ComposeWindowPort {
public:
    explicit RecordingWindow(ComposerShell& shell) : shell_(shell) { shell_.windowLoaded(this); }
    void startCom(const QString& sendLine) override { startLine = sendLine; }
    void closeForQuit() override {
        quitClosed = true;
        if (keepingMailMs > 0)
            QTimer::singleShot(keepingMailMs, [this] { close(); });
        else
            close();
    }
    void closeAsking() override {
        askedToClose = true;
        if (!declineClose) close();
    }
    void close() {
        if (open) shell_.windowUnloaded(this);
        open = false;
    }

    QString startLine;
    bool open = true;
    bool quitClosed = false;
    bool askedToClose = false;
    bool declineClose = false;
    int keepingMailMs = 0;  // how long keeping the mail as a memo takes on "Q"

private:
    ComposerShell& shell_;
};

class RecordingWindows {
public:
    ComposeWindowFactory factory() {
        return [this](ComposerShell& shell) {
            windows.push_back(std::make_unique<RecordingWindow>(shell));
            return windows.back().get();
        };
    }
    std::vector<std::unique_ptr<RecordingWindow>> windows;
};

}  // namespace kivotest
