// What the main program's timed jobs and notices ask of its hidden main
// window: the caption, the buttons, the toolbar's pop-up button, the tray
// picture and the three timers. The window implements it; tests record it.
// The jobs themselves are windowless.
#pragma once

#include "proxy/core/proxy_options.h"
#include "proxy/core/tick_timer.h"

#include <QString>

class MainFormPort {
public:
    virtual ~MainFormPort() = default;

    // The options in memory (the settings dialogs change them there).
    virtual ProxyOptions& Options() = 0;

    // The window's tag: its caption without a status text.
    virtual QString Tag() const = 0;
    virtual QString Caption() const = 0;
    virtual void CaptionSet(const QString& caption) = 0;

    // RECVCOM and SENDCOM: captions, tool-tip, the send button's switch.
    virtual void RecvCaptionSet(const QString& caption) = 0;
    virtual void RecvToolTipSet(const QString& tip) = 0;
    virtual void SendCaptionSet(const QString& caption) = 0;
    virtual void SendEnabledSet(bool enabled) = 0;

    // The buttons' clicks: the receive run, the send run, the end.
    virtual void RecvClick() = 0;
    virtual void SendClick() = 0;
    virtual void EndClick() = 0;

    // The toolbar's "PopUpMail" button, set without its handler.
    virtual void PopUpButtonSet(int value) = 0;
    // The tray icon takes the picture of a key of the tree image list.
    virtual void TrayPictureSet(const QString& key) = 0;
    // The platform's flash of the window caption.
    virtual void CaptionFlash(bool on) = 0;
    // The mailbox window's date-range nodes at midnight.
    virtual void TreeRangeChange() = 0;
    // The tray menu's "詳細表示": the mailbox window shown, restored and
    // brought forward, its button pressed.
    virtual void MailboxShow() = 0;

    virtual TickTimer& IntervalTimer() = 0;
    virtual TickTimer& FlashTimer() = 0;
    virtual TickTimer& DelayTimer() = 0;
};

namespace ProxyModule {

// The main window the jobs work on; null before the start-up sets it.
void MainFormPortSet(MainFormPort* form);
MainFormPort* MainForm();

}  // namespace ProxyModule
