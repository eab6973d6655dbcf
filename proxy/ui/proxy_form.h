// The hidden main window of the main program. Its load runs the whole
// start-up of the station and its unload the whole shut-down; it holds the
// channel receiver of slot 0, the tray icon and the log window.
#pragma once

#include "platform/kivo_map.h"
#include "proxy/core/main_form_port.h"
#include "proxy/core/proxy_options.h"
#include "proxy/core/tick_timer.h"
#include "proxy/default_mailer/default_mailer.h"
#include "proxy/startup/single_instance.h"

#include <QIcon>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

#include <sysexits.h>

class ChannelIntake;
class CompanionServices;
class EngineLineHandlers;
class EngineWatch;
class FrontRequest;
class LogForm;
class ProxyToolbar;
class QPushButton;
class TrayIcon;
class TrayMenu;
class frmSplash;

class ProxyForm : public QWidget, public MainFormPort {
    Q_OBJECT
public:
    // Close-request reasons: the user, the program itself, the session end.
    static constexpr int kReasonUser = 0;
    static constexpr int kReasonProgram = 1;
    static constexpr int kReasonSession = 2;

    ProxyForm(TrayIcon& tray, EngineLineHandlers& engineHandlers, CompanionServices& services);
    ~ProxyForm() override;

    // Exit code of a start that found the channel folder refused.
    static constexpr int kChannelFolderRefused = EX_CONFIG;

    // The start-up. False when the process is to end now (a second instance
    // handed its argument over, no usable account, or a refused channel
    // folder); StartExitCode() then gives the process's exit code.
    bool Form_Load(const QString& commandLine, frmSplash* splash);
    int StartExitCode() const { return startRefused_ ? kChannelFolderRefused : 0; }
    // Whether a close request with that reason really unloads the window.
    bool QueryUnload(int reason);
    // The shut-down.
    void Form_Unload();
    // The end button: ends the program.
    void END_Com_Click();

    static QString GetMailURL(const QString& commandLine);
    void EndMessegeOut();
    bool AcountExistChk();
    void AllTaskActiveChkAndClose();

    KivoMapWindow GetMsgText;
    // The station's options (MainOptions::Current), read at load.
    ProxyOptions& options = MainOptions::Current();
    DefaultMailer::Previous previousMailers;
    LogForm* logForm() const;
    // Loads the log window, hidden (once).
    void LogFormLoad();

    // The toolbar, the tray menu and the window's own buttons.
    ProxyToolbar* Toolbar = nullptr;
    TrayMenu* M_S = nullptr;
    QPushButton* RECVCOM = nullptr;
    QPushButton* SENDCOM = nullptr;
    QPushButton* MakeMailCom = nullptr;
    QPushButton* END_Com = nullptr;

    void ToolbarSetUp();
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
    // The log window hid; the pop-up notifier quit.
    void LogButtonsRelease();
    void PopUpButtonRelease();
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
    ChannelIntake* intake() const { return intake_.get(); }
    bool unloaded() const { return unloaded_; }
    // The start-up ran to its end.
    bool loaded() const { return loadedFully_; }

signals:
    // The shut-down has run; the process may end.
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool StandardAcountChk();
    // Tells the family of kept passwords their key did not open.
    void UnopenedPasswordChk();
    void StartLocalServers();
    void BuildControls();
    void StayHidden();
    // The tray's tip takes the caption when it differs.
    void TrayTipRefresh();
    void MailboxWindowToggle(int value);
    // The tray's picture of a key of the tree image list.
    QIcon TrayPicture(const QString& key) const;

    TrayIcon& tray_;
    EngineLineHandlers& engineHandlers_;
    CompanionServices& services_;
    SingleInstance instance_;
    std::unique_ptr<ChannelIntake> intake_;
    std::unique_ptr<EngineWatch> engineWatch_;
    QPointer<LogForm> logForm_;
    QtTickTimer intervalTimer_;
    QtTickTimer flashTimer_;
    QtTickTimer delayTimer_;
    std::unique_ptr<FrontRequest> frontRequest_;
    QPointer<QWidget> lastActive_;
    QIcon trayIcon_;
    QString trayKey_;
    QString trayTip_;
    int closeReason_ = kReasonUser;
    bool unloaded_ = false;
    bool loadedFully_ = false;
    bool startRefused_ = false;
    bool portsRefusedTold_ = false;
};
