// What the store asks of the layers above it: the mailbox window, the sound
// output, the progress window, and the main program's new-mail notice and
// box counts. The main program's wiring installs them once at start; a port
// left empty does nothing (the window: the idle stand-in, TreeModule::Window).
#pragma once

#include <QString>

#include <functional>

class SoundOutput;
class TreeWindow;

struct StorePorts {
    // The mailbox window while one exists.
    TreeWindow* window = nullptr;
    // Where event sounds play.
    SoundOutput* sound = nullptr;
    // The progress window: ProgressWindows::ProgressStart(total, caption, 1),
    // ProgressStep and ProgressEnd (the start shows only in 状況表示モード).
    std::function<void(const QString& total, const QString& caption)> progressStart;
    std::function<void(const QString& text)> progressStep;
    std::function<void()> progressEnd;
    // NewMailNotice::NewMailNotify(side, 0): 0 the receive side, 1 the send side.
    std::function<void(int side)> newMailNotify;
    // NewMailNotice::MailBoxCountSet(box, 0): the counts of the box's node.
    std::function<void(int box)> mailBoxCountSet;
    // The mail-check settings dialog: opens it with the opener's tag (page +
    // 1; modeless for 0, modal otherwise) or brings the open one forward.
    std::function<void(int tag)> mailchkFormShow;
    // Housekeeping::MailListSave(refresh): writes the index files of the
    // boxes marked changed (refresh -1 also renews counts and notices).
    std::function<void(int refresh)> mailListSave;
};

void InstallStorePorts(StorePorts ports);
const StorePorts& InstalledStorePorts();

// The calls through the ports; each does nothing while its port is empty.
namespace StoreCall {
void ProgressStart(const QString& total, const QString& caption);
void ProgressStep(const QString& text);
void ProgressEnd();
void NewMailNotify(int side);
void MailBoxCountSet(int box);
void MailListSave(int refresh);
}  // namespace StoreCall
