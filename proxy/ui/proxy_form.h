// The hidden main window of the main program: the view of the start-up
// (StationStart, which its load runs) and the place of the shut-down, which
// its unload runs; it holds the tray icon, the toolbar and the log window.
#pragma once

#include "platform/kivo_map.h"
#include "proxy/core/main_form_port.h"
#include "proxy/core/proxy_options.h"
#include "proxy/core/tick_timer.h"
#include "proxy/startup/station_start.h"

#include <QIcon>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class ChannelIntake;
class CompanionServices;
class EngineLineHandlers;
class FrontRequest;
class LogForm;
class ProxyToolbar;
class QPushButton;
class TrayIcon;
class TrayMenu;
class frmSplash;

class ProxyForm : public QWidget, public MainFormPort, private StartView {
    Q_OBJECT
public:
    // Close-request reasons: the user, the program itself, the session end.
    static constexpr int kReasonUser = 0;
    static constexpr int kReasonProgram = 1;
    static constexpr int kReasonSession = 2;

    ProxyForm(TrayIcon& tray, EngineLineHandlers& engineHandlers, CompanionServices& services);
    ~ProxyForm() override;

    // The start-up. False when the process is to end now (a second instance
    // handed its argument over, no usable account, or a refused channel
    // folder); StartExitCode() then gives the process's exit code.
    bool Form_Load(const QString& commandLine, frmSplash* splash);
    int StartExitCode() const { return start_.ExitCode(); }
    StationStart& start() { return start_; }
    // Whether a close request with that reason really unloads the window.
    bool QueryUnload(int reason);
    // The shut-down.
    void Form_Unload();
    // The options as the end writes them, written now (the mail-check
    // settings' 確定): a settings file that cannot be written is told while
    // the family can act on it. Values that did not change are not written.
    void OptionsSave();
    // The end button: ends the program.
    void END_Com_Click();

    // The station's options (MainOptions::Current), read at load.
    ProxyOptions& options = MainOptions::Current();
    LogForm* logForm() const;
    // Loads the log window, hidden (once).
    void LogFormLoad() override;

    // The toolbar, the tray menu and the window's own buttons.
    ProxyToolbar* Toolbar = nullptr;
    TrayMenu* M_S = nullptr;
    QPushButton* RECVCOM = nullptr;
    QPushButton* SENDCOM = nullptr;
    QPushButton* MakeMailCom = nullptr;
    QPushButton* END_Com = nullptr;

    void ToolbarSetUp() override;
    void ToolbarButtonClick(const QString& key);
    // Sets a toolbar button's value and runs its handler.
    void ToolbarButtonPress(const QString& key, int value);
    void TopModeSet();
    // A tray event by its mouse-message number.
    void TrayMouseMessage(int message);
    void M_S_Main_Click(int index);
    void M_S_Detail_Click(int index);
    void M_S_Popup_Sub_Click(int box);
    void M_S_Mail_Click(int index);
    // The tray's log item: the log window shows as by its toolbar button.
    void M_S_Log_Click();
    void MakeMailCom_Click();
    // The log window hid.
    void LogButtonsRelease();
    // A second start without argument: the window last in use comes forward.
    void BringForward();
    QString trayPictureKey() const { return trayKey_; }

    // MainFormPort
    ProxyOptions& Options() override { return options; }
    QString Tag() const override;
    QString Caption() const override { return windowTitle(); }
    void CaptionSet(const QString& caption) override { setWindowTitle(caption); }
    void RecvCaptionSet(const QString& caption) override;
    void RecvToolTipSet(const QString& tip) override;
    void SendCaptionSet(const QString& caption) override;
    void SendEnabledSet(bool enabled) override;
    void RecvClick() override;
    void SendClick() override;
    void EndClick() override { END_Com_Click(); }
    void PopUpButtonSet(int value) override;
    void TrayPictureSet(const QString& key) override;
    void CaptionFlash(bool on) override;
    void TreeRangeChange() override;
    void MailboxShow() override { M_S_Detail_Click(0); }
    TickTimer& IntervalTimer() override { return intervalTimer_; }
    TickTimer& FlashTimer() override { return flashTimer_; }
    TickTimer& DelayTimer() override { return delayTimer_; }
    ChannelIntake* intake() const { return start_.intake(); }
    bool unloaded() const { return unloaded_; }
    // The start-up ran to its end.
    bool loaded() const { return start_.finished(); }

signals:
    // The shut-down has run; the process may end.
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // StartView
    void WindowStateReset() override;
    bool ShiftHeld() const override;
    bool NoDisplayActive() const override;
    void Tell(const QString& text, int icon, int timeOutSeconds, int mode) override;
    void Beep() override;
    void AskRunningForward() override;
    void SplashShow() override;
    quint64 WindowHandle() override { return quint64(winId()); }
    void PopUpButtonEnable(bool enabled) override;
    void WindowEnable(bool enabled) override { setEnabled(enabled); }
    void TrayShow() override;
    void WindowPark() override { move(-width(), -height()); }
    void ButtonPress(const QString& key, int value) override { ToolbarButtonPress(key, value); }
    void FrontRequestListen() override;
    void PopUpButtonRelease() override;

    void BuildControls();
    void StayHidden();
    // The tray's tip takes the caption when it differs.
    void TrayTipRefresh();
    void MailboxWindowToggle(int value);
    // The tray's picture of a key of the tree image list.
    QIcon TrayPicture(const QString& key) const;

    TrayIcon& tray_;
    CompanionServices& services_;
    QPointer<LogForm> logForm_;
    QtTickTimer intervalTimer_;
    QtTickTimer flashTimer_;
    QtTickTimer delayTimer_;
    std::unique_ptr<FrontRequest> frontRequest_;
    frmSplash* splash_ = nullptr;
    // Declared last: its steps reach the members above.
    StationStart start_;
    QPointer<QWidget> lastActive_;
    QIcon trayIcon_;
    QString trayKey_;
    QString trayTip_;
    int closeReason_ = kReasonUser;
    bool unloaded_ = false;
};
