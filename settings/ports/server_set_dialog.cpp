/*
 * Edits the two local server ports, moves the listeners when they change, and takes a port back
 * when it turns out to be in use. start fills the fields and remembers the former ports; confirm
 * checks, restarts and stores. The conflict comes from outside through PortInUse, which leaves it
 * in ServerSetState while confirm's message box is open; confirm reads it once the box is closed.
 */
#include "settings/ports/server_set_dialog.h"

#include "maillib/companions/main_options.h"
#include "settings/ports/server_set_texts.h"
#include "settings/windows/settings_windows.h"

#include <utility>

namespace ServerSetState {
bool Open = false;
bool Confirmed = false;
Conflict Reported = kNone;
}  // namespace ServerSetState

namespace {

namespace T = ServerSetTexts;
constexpr int kSmtpField = 0;
constexpr int kPop3Field = 1;
constexpr qint64 kHighestPort = 65535;

int& PortOf(ProxyOptions& options, int field) { return field == kSmtpField ? options.smtpPort : options.pop3Port; }

}  // namespace

ServerSetDialog::ServerSetDialog(ProxyOptions& options, SettingsCalls calls)
    : options_(options), calls_(std::move(calls)) {
    ServerSetState::Open = true;
    SettingsWindows::ServerSetFormOpen = -1;
    ServerSetState::Confirmed = false;
    ServerSetState::Reported = ServerSetState::kNone;
}

ServerSetDialog::~ServerSetDialog() {
    ServerSetState::Open = false;
    SettingsWindows::ServerSetFormOpen = 0;
}

void ServerSetDialog::start(int mode) {
    for (int field : {kSmtpField, kPop3Field}) {
        formerPort_[field] = PortOf(options_, field);
        portText[field] = QString::number(formerPort_[field]);
        portEnabled[field] = true;
    }
    if (mode == kPop3Only) portEnabled[kSmtpField] = false;
    if (mode == kSmtpOnly) portEnabled[kPop3Field] = false;
}

bool ServerSetDialog::confirm() {
    int wanted[2] = {};
    for (int field : {kSmtpField, kPop3Field}) {
        // Both fields are checked before any listener is touched. An empty field counts as 0 and
        // is refused.
        const qint64 port = SettingsNumbers::RoundedValue(portText[field]);
        if (port < 1 || port > kHighestPort) {
            calls_.MsgOk(T::kPortRange, 3);
            return false;
        }
        wanted[field] = int(port);
    }
    int changed = 0;
    for (int field : {kSmtpField, kPop3Field}) {
        if (wanted[field] == PortOf(options_, field)) continue;
        const bool smtp = field == kSmtpField;
        listenerMove(smtp, wanted[field]);
        // Adds up to 1 for SMTP, 2 for POP3 and 3 for both, which picks the message's wording.
        changed += smtp ? 1 : 2;
    }
    if (changed == 0) return true;
    options_.smtpPort = wanted[kSmtpField];
    options_.pop3Port = wanted[kPop3Field];
    // Set before the message box, because PortInUse records a conflict only when this is true.
    ServerSetState::Confirmed = true;
    calls_.MsgOk(T::kMailerHead + (changed == 1 ? T::kSmtp : changed == 2 ? T::kPop3 : T::kBoth) + T::kMailerTail, 4);
    if (ServerSetState::Reported == ServerSetState::kNone) return true;

    const int field = ServerSetState::Reported == ServerSetState::kSmtp ? kSmtpField : kPop3Field;
    ServerSetState::Reported = ServerSetState::kNone;
    calls_.MsgOk(T::kRetry, 4);
    // Only the reported port goes back; if both were changed, the other keeps its new number.
    PortOf(options_, field) = formerPort_[field];
    portText[field] = QString::number(formerPort_[field]);
    // The former listener was closed for the new one: start it again, in
    // place of the new one, which would wait for its port.
    listenerMove(field == kSmtpField, formerPort_[field]);
    return false;
}

void ServerSetDialog::listenerMove(bool smtp, int port) {
    const int listener = calls_.listenerNumber ? calls_.listenerNumber(smtp) : -1;
    // The old listener is closed before the new one starts; -1 means there is none.
    if (listener != -1 && calls_.listenerClose) calls_.listenerClose(listener);
    if (calls_.serverStart) calls_.serverStart(smtp, port);
}

void ServerSetDialog::PortInUse(const QString& message, int mode, const SettingsCalls& calls) {
    if (ServerSetState::Open && ServerSetState::Confirmed) {
        ServerSetState::Reported = mode == kSmtpOnly ? ServerSetState::kSmtp : ServerSetState::kPop3;
        if (calls.closeMsgForms) calls.closeMsgForms();
        if (calls.notice) calls.notice(message, 2, 10);
        return;
    }
    if (calls.notice) calls.notice(message, 2, 10);
    // With the dialog closed it is opened for the port in conflict; open but not yet confirmed,
    // only the notice appears.
    if (!ServerSetState::Open && calls.openServerSetFor) calls.openServerSetFor(mode);
}
