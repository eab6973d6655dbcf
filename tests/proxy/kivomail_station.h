// The real KivoMail with the real KivoSock in a station folder of the test's
// own: one master account (the standard one, "0001"), the local servers on
// loopback ports the test chose, no desktop tools on the PATH.
#pragma once

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/settings/settings_store.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/core/proxy_settings_names.h"
#include "tests/support/loopback_port.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace kivotest {

// One row of the account file, every cell quoted.
inline QByteArray AccountRowLine(const QStringList& cells) {
    QStringList quoted;
    for (const QString& c : cells) quoted << '"' + c + '"';
    return Cp932::encode(quoted.join(',') + "\r\n");
}

// The account file of taro (password Taro-Pass) received from the POP3
// server on the port (Dovecot on loopback), the standard account "0001".
inline QByteArray TaroOnLoopbackAccount(int pop3Port) {
    return AccountRowLine({"taro", "127.0.0.1", "127.0.0.1", "example.jp", "Taro-Pass", "25",
                           QString::number(pop3Port), "N", "0000", "0001", "", "", "2", "0", "taro", "15", "", ""});
}

// The first line a server greets with, "" when it does not answer.
inline QString Greeting(int port) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!socket.waitForConnected(1000)) return QString();
    if (!socket.canReadLine() && !socket.waitForReadyRead(3000)) return QString();
    return QString::fromLatin1(socket.readLine()).trimmed();
}

// The new-mail pop-up's slot held by the test: its commands reach KivoMail
// as the pop-up's ("Command\tSEND\t" asks for a send), and what KivoMail
// says to the pop-up is read and dropped. Released at its end.
class PopUpSlot {
public:
    PopUpSlot() {
        held_ = QOR_Module::ChannelCreate() && QOR_Module::ChannelUseSet(SlotPopUp, &window_);
        QObject::connect(&window_, &KivoMapWindow::keyDown, [](int key) {
            int sender = 0;
            QOR_Module::ChannelDataGet(key, sender, 1);
        });
    }
    ~PopUpSlot() {
        if (held_) QOR_Module::ChannelClose(SlotPopUp);
    }
    PopUpSlot(const PopUpSlot&) = delete;
    PopUpSlot& operator=(const PopUpSlot&) = delete;

    bool command(const QString& line) { return held_ && QOR_Module::ChannelDataSet(SlotPopUp, line, SlotMain); }

private:
    KivoMapWindow window_;
    bool held_ = false;
};

class KivoMailStation : public ::testing::Test {
protected:
    void SetUp() override {
        folder.put("acount.ini", AccountRowLine({"taro", "smtp.example.jp", "pop.example.jp", "example.jp", "pw",
                                                 "25", "110", "", "0000", "0001", "", "", "0", "0", "", "15", "",
                                                 ""}));
        smtpPort = FreeLoopbackPort();
        pop3Port = FreeLoopbackPort();
        Save(ProxySettings::kSmtpPort, QString::number(smtpPort));
        Save(ProxySettings::kPop3Port, QString::number(pop3Port));
        Save(ProxySettings::kProgramState, "0");
        // The cases of a suite share one settings folder: a standard account an
        // earlier case named must not follow the next one.
        SettingsStore::DeleteSetting(ProxySettings::kApp, ProxySettings::kSection, ProxySettings::kStandardAccount);
        // No desktop tools: the default-mail-program step reads nothing.
        path.set(emptyBin.path());
    }

    static QString Setting(const QString& key) {
        return SettingsStore::GetSetting(ProxySettings::kApp, ProxySettings::kSection, key, "<none>");
    }
    static void Save(const QString& key, const QString& value) {
        SettingsStore::SaveSetting(ProxySettings::kApp, ProxySettings::kSection, key, value);
    }

    bool ServersAnswer(int timeoutMs = 30000) {
        return EventWait::until([&] {
            return Greeting(smtpPort).startsWith("220") && Greeting(pop3Port).startsWith("+OK");
        }, timeoutMs);
    }
    bool EngineHeld(bool held, int timeoutMs = 15000) {
        return EventWait::until([&] { return (KivoMapActiveChk(SlotSock) != 0) == held; }, timeoutMs);
    }

    TempProgramFolder folder;
    QTemporaryDir emptyBin;
    ScopedEnvironment path{"PATH"};
    int smtpPort = 0;
    int pop3Port = 0;
};

}  // namespace kivotest
