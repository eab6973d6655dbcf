// The local server ports dialog without its widgets: changes the ports of the
// local SMTP and POP3 servers while the station runs. A changed port closes
// the running listener and starts one on the new port; when the engine
// reports the new port in use, the former port is put back and its listener
// started again in place of the new one, so the server does not stay down.
#pragma once

#include "settings/mailchk/mailchk_calls.h"

#include <QString>

struct ProxyOptions;

namespace ServerSetState {
// Which server's port a conflict reported while the dialog was applying.
enum Conflict { kNone = 0, kSmtp = 1, kPop3 = 2 };
// The dialog is open; its 確定 was pressed; the conflict reported meanwhile.
extern bool Open;
extern bool Confirmed;
extern Conflict Reported;
}  // namespace ServerSetState

class ServerSetDialog {
public:
    static constexpr int kPop3Only = 0;
    static constexpr int kSmtpOnly = 1;
    static constexpr int kBoth = 3;

    ServerSetDialog(ProxyOptions& options, SettingsCalls calls);
    ~ServerSetDialog();
    ServerSetDialog(const ServerSetDialog&) = delete;
    ServerSetDialog& operator=(const ServerSetDialog&) = delete;

    // Start with the mode: 0 only the POP3 field editable, 1 only the SMTP
    // field, other values both.
    void start(int mode);
    // 確定: true when the dialog closes.
    bool confirm();

    // 0 SMTP, 1 POP3.
    QString portText[2];
    bool portEnabled[2] = {true, true};

    // The engine reports a local port in use (mode 1 SMTP, 0 POP3). While the
    // dialog is applying, the conflict is recorded for it; otherwise the
    // message is shown and the dialog opened for that port.
    static void PortInUse(const QString& message, int mode, const SettingsCalls& calls);

private:
    // Closes the server's listener (one that serves, or waits for a port
    // another program holds) and starts one on the port.
    void listenerMove(bool smtp, int port);

    ProxyOptions& options_;
    SettingsCalls calls_;
    int formerPort_[2] = {};
};
