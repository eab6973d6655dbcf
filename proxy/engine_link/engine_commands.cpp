/*
 * Turns requests for a local server, a POP3 fetch or an SMTP send into command lines for the
 * socket engine. An account request finds its row, checks that the password could be opened, takes
 * a fresh Environment, builds the fields and sends them directly. A server request reserves its
 * port and goes through the launcher instead, which may start the engine. The builders take
 * settings and folders from the Environment they are given, so only Current reads the running
 * program's state.
 */
#include "proxy/engine_link/engine_commands.h"

#include "entities/accounts/acount_form_texts.h"
#include "entities/accounts/acount_password.h"
#include "foundation/channel/sock_protocol.h"
#include "foundation/files/program_folder.h"
#include "foundation/settings/dtalker_module.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/rows/row_addresses.h"
#include "proxy/core/proxy_log.h"
#include "proxy/core/proxy_options.h"
#include "proxy/core/proxy_settings_names.h"
#include "proxy/engine_link/engine_sender.h"
#include "proxy/local_servers/held_ports.h"

#include "foundation/settings/settings_store.h"

namespace EngineCommands {

namespace {

// Stays false until MailScanInstalledSet is called, so commands built before that go to the
// provider's host directly.
bool scanInstalled = false;

bool IsLocalHost(const QString& host) {
    return host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ||
           host == QStringLiteral("127.0.0.1");
}

// All eleven fields exist as empty strings from the start, so each can be set by its index, and
// one that a command does not use stays empty without shifting those after it.
QStringList Fields(const QString& kind, const Environment& env, const QString& port,
                   const QString& folder) {
    QStringList f(11);
    f[SockProtocol::FieldKind] = kind;
    f[SockProtocol::FieldLogList] = QString::number(env.logListHandle);
    f[SockProtocol::FieldPort] = port;
    f[SockProtocol::FieldWorkFolder] = folder;
    return f;
}

// Row 0 stands for "not found" here: a missing table and an empty id give it too, and both start
// functions turn it away before they read a cell.
int AccountRowOf(const QString& accountId) {
    const Table* accounts = TableList(MailBoxes::kAcounts);
    if (!accounts || accountId.isEmpty()) return 0;
    return LVBaseModule::FindRow(*accounts, AcountRow::kAcountId, accountId, 0);
}

}  // namespace

QStringList ServerCommand(bool smtp, int port, const Environment& env) {
    return Fields(smtp ? SockProtocol::SSMTP : SockProtocol::SPOP3, env, QString::number(port),
                  smtp ? env.sendBoxFolder : env.engineWorkFolder);
}

QStringList Pop3Command(const Table& t, int row, bool normalReceive, const Environment& env) {
    QString host = t.cell(row, AcountRow::kPop3Server);
    QString user = t.cell(row, AcountRow::kUserName);
    QString login = t.cell(row, AcountRow::kAcountName);
    // The user name stands in when the separate login name is switched off or blank. This comes
    // before the scanner step, so the substitute gets the host suffix as well.
    if (ProxyOptionStore::LeadingInt(t.cell(row, AcountRow::kAcountUseFlag)) == 0 || login.isEmpty())
        login = user;
    // The scanner's local proxy takes the real server from the user name.
    if (env.mailScanInstalled && env.mailScanOn && env.virusScanSetting == 1 && !IsLocalHost(host)) {
        // User "taro" with host "pop" becomes "taro/pop" at "localhost". Both names must take the
        // host before it is overwritten, or the real server would be lost. A host that is already
        // local is left alone.
        user += QLatin1Char('/') + host;
        login += QLatin1Char('/') + host;
        host = QStringLiteral("localhost");
    }
    int options = ProxyOptionStore::LeadingInt(t.cell(row, AcountRow::kSettingInfo));
    // Clears just this one bit and keeps the row's other options. With normalReceive false the bit
    // goes out as the row has it.
    if (normalReceive) options &= ~SockProtocol::kOptionPopBeforeSmtp;
    // The port is the row's own even when the host has just been changed to localhost.
    QStringList f = Fields(SockProtocol::CPOP3, env, t.cell(row, AcountRow::kPop3PortNo), env.engineWorkFolder);
    f[SockProtocol::FieldOptions] = QString::number(options);
    f[SockProtocol::FieldAccountId] = t.cell(row, AcountRow::kAcountId);
    f[SockProtocol::FieldHost] = host;
    f[SockProtocol::FieldAccountName] = user;
    f[SockProtocol::FieldPassword] = t.cell(row, AcountRow::kPassword);
    f[SockProtocol::FieldLoginName] = login;
    return f;
}

// Unlike Pop3Command, this copies the option text unparsed, passes the login name without a
// fallback and never redirects the host to the scanner.
QStringList SmtpCommand(const Table& t, int row, qint64 scriptListHandle, const Environment& env) {
    QStringList f = Fields(SockProtocol::CSMTP, env, t.cell(row, AcountRow::kSmtpPortNo), env.engineWorkFolder);
    f[SockProtocol::FieldOptions] = t.cell(row, AcountRow::kSettingInfo);
    f[SockProtocol::FieldListBox] = QString::number(scriptListHandle);
    f[SockProtocol::FieldAccountId] = t.cell(row, AcountRow::kAcountId);
    f[SockProtocol::FieldHost] = t.cell(row, AcountRow::kSmtpServer);
    f[SockProtocol::FieldAccountName] = t.cell(row, AcountRow::kUserName);
    f[SockProtocol::FieldPassword] = t.cell(row, AcountRow::kPassword);
    f[SockProtocol::FieldLoginName] = t.cell(row, AcountRow::kAcountName);
    return f;
}

void MailScanInstalledSet(bool installed) { scanInstalled = installed; }

Environment Current() {
    Environment env;
    env.logListHandle = ProxyLog::kLogListHandle;
    env.engineWorkFolder = ProgramFolder() + SockProtocol::EngineWorkFolderName;
    env.sendBoxFolder = ProgramFolder() + SockProtocol::SendBoxFolderName;
    env.mailScanInstalled = scanInstalled;
    // The scanner's switch is asked for only when the scan is installed.
    env.mailScanOn = scanInstalled && DTalkerModule::MailScanOnChk() != 0;
    env.virusScanSetting = ProxyOptionStore::LeadingInt(SettingsStore::GetSetting(
        ProxySettings::kApp, ProxySettings::kSection, ProxySettings::kVirusScan, QStringLiteral("0")));
    return env;
}

namespace {

// The log copy never shows the account's password. 0 when the engine could
// not be reached: no report will come for that command.
int LogAndSend(const QStringList& fields) {
    // The unmasked line is kept for sending; only the copy given to the log is masked.
    const QString line = SockProtocol::Line(fields);
    ProxyLog::Add(SockProtocol::PasswordMasked(line));
    // A command the engine never got starts no connection: no end report
    // will come for it.
    return EngineSender::SendDirect(line) ? -1 : 0;
}

// A kept password its key did not open is never sent in its protected form:
// the account is not connected, and the log says why.
bool PasswordOpened(int row) {
    // Needs a row other than 0, which both callers have made sure of.
    const Table& accounts = *TableList(7);
    if (!AcountPassword::Unopened(accounts.cell(row, AcountRow::kPassword))) return true;
    ProxyLog::Add(AcountFormTexts::kLogUnopened.arg(LVModule::RowAddressGet(accounts, row)));
    return false;
}

}  // namespace

void ServerStartReq(bool smtp, int port) {
    // The port is the main program's before any engine listens on it.
    HeldPorts::Hold(smtp, port);
    const QStringList f = ServerCommand(smtp, port, Current());
    EngineSender::SendStartingEngine(SockProtocol::Line(f));
}

// A result of 0 also covers a password that could not be opened. In that case nothing is sent, and
// the log line comes from PasswordOpened.
int CPOP3StartReq(const QString& accountId, bool normalReceive) {
    const int row = AccountRowOf(accountId);
    if (row == 0 || !PasswordOpened(row)) return 0;
    return LogAndSend(Pop3Command(*TableList(7), row, normalReceive,
                                                  Current()));
}

int CSMTPStartReq(const QString& accountId, qint64 scriptListHandle) {
    const int row = AccountRowOf(accountId);
    if (row == 0 || !PasswordOpened(row)) return 0;
    return LogAndSend(SmtpCommand(*TableList(7), row, scriptListHandle,
                                                  Current()));
}

}  // namespace EngineCommands
