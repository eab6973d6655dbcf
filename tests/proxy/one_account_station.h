// A station folder of the test's own for the real KivoMail: one master
// account (the standard one), local servers on ports of the test's own and
// a clean last end. Given a provider's SMTP port, the account sends to it on
// loopback.
#pragma once

#include "foundation/settings/settings_store.h"
#include "platform/cp932.h"
#include "proxy/core/proxy_settings_names.h"
#include "tests/support/loopback_port.h"
#include "tests/support/temp_program_folder.h"

#include <QTcpSocket>
#include <QTemporaryDir>

namespace kivotest {

class OneAccountStation {
public:
    explicit OneAccountStation(int providerSmtpPort = 0) {
        namespace S = ProxySettings;
        const bool loopback = providerSmtpPort > 0;
        const QString smtpHost = loopback ? QStringLiteral("127.0.0.1") : QStringLiteral("smtp.example.jp");
        const QString popHost = loopback ? QStringLiteral("127.0.0.1") : QStringLiteral("pop.example.jp");
        const QString port = loopback ? QString::number(providerSmtpPort) : QStringLiteral("25");
        const QStringList cells = {"taro", smtpHost, popHost, "example.jp", "pw", port,
                                   "110", "", "0000", "0001", "", "", "0", "0", "", "15", "", ""};
        QStringList quoted;
        for (const QString& c : cells) quoted << '"' + c + '"';
        folder.put("acount.ini", Cp932::encode(quoted.join(',') + "\r\n"));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kSmtpPort, QString::number(smtpPort));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kPop3Port, QString::number(pop3Port));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kProgramState, "0");
    }

    // No desktop tools for the programs started from now on: the
    // default-mail-program step finds nothing to run.
    void WithoutDesktopTools() { path.set(emptyBin.path()); }

    // The first line a server greets with, "" when it does not answer.
    static QString Greeting(int port) {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        if (!socket.waitForConnected(1000)) return QString();
        if (!socket.canReadLine() && !socket.waitForReadyRead(3000)) return QString();
        return QString::fromLatin1(socket.readLine()).trimmed();
    }

    TempProgramFolder folder;
    const int smtpPort = FreeLoopbackPort();
    const int pop3Port = FreeLoopbackPort();
    QTemporaryDir emptyBin;
    ScopedEnvironment path{"PATH"};
};

}  // namespace kivotest
