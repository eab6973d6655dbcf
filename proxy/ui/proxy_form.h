// The hidden main window of the main program. Its load runs the whole
// start-up of the station and its unload the whole shut-down; it holds the
// channel receiver of slot 0, the tray icon and the log window.
#pragma once

#include "platform/kivo_map.h"
#include "proxy/core/proxy_options.h"
#include "proxy/default_mailer/default_mailer.h"
#include "proxy/startup/single_instance.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class ChannelIntake;
class CompanionServices;
class EngineLineHandlers;
class EngineWatch;
class LogForm;
class TrayIcon;
class frmSplash;

class ProxyForm : public QWidget {
    Q_OBJECT
public:
    // Close-request reasons: the user, the program itself, the session end.
    static constexpr int kReasonUser = 0;
    static constexpr int kReasonProgram = 1;
    static constexpr int kReasonSession = 2;

    ProxyForm(TrayIcon& tray, EngineLineHandlers& engineHandlers, CompanionServices& services);
    ~ProxyForm() override;

    // The start-up. False when the process is to end now (a second instance
    // handed its argument over, or no usable account).
    bool Form_Load(const QString& commandLine, frmSplash* splash);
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
    ProxyOptions options;
    DefaultMailer::Previous previousMailers;
    LogForm* logForm() const;
    ChannelIntake* intake() const { return intake_.get(); }
    bool unloaded() const { return unloaded_; }

signals:
    // The shut-down has run; the process may end.
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool StandardAcountChk();
    void StartLocalServers();
    void InstallSendRun();

    TrayIcon& tray_;
    EngineLineHandlers& engineHandlers_;
    CompanionServices& services_;
    SingleInstance instance_;
    std::unique_ptr<ChannelIntake> intake_;
    std::unique_ptr<EngineWatch> engineWatch_;
    QPointer<LogForm> logForm_;
    QTimer IntervalTimer;
    QTimer FlashTimer;
    QTimer DelayTimer;
    int closeReason_ = kReasonUser;
    bool unloaded_ = false;
    bool loadedFully_ = false;
};
