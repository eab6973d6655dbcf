// The receive road with the real programs: KivoMail and KivoSock in a station
// folder of the test's own, fetching from Dovecot or from a scripted provider
// on a loopback port.
#pragma once

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/core/proxy_settings_names.h"
#include "tests/support/dovecot_server.h"
#include "tests/support/loopback_port.h"
#include "tests/support/receive_kill/receive_box.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <csignal>
#include <functional>

namespace receiveroad {

namespace S = ProxySettings;

constexpr int kRunMs = kivotest::kRoadWaitMs;

inline QByteArray Mail(int i, int bodyBytes = 200, const QByteArray& extraHeader = {}) {
    return kivotest::ReceiveMail(i, bodyBytes, extraHeader);
}

// A plain Japanese mail in ISO-2022-JP: 家族のお知らせ / 明日は晴れです。駅で会いましょう。
inline QByteArray JisMail(int i) {
    return "From: mother@example.org\r\nTo: taro@example.jp\r\n"
           "Subject: =?ISO-2022-JP?B?GyRCMkhCMiROJCpDTiRpJDsbKEI=?=\r\nMessage-ID: <jis" +
           QByteArray::number(i) +
           "@example.org>\r\nDate: Mon, 14 Dec 2026 09:00:00 +0900\r\nMIME-Version: 1.0\r\n"
           "Content-Type: text/plain; charset=ISO-2022-JP\r\nContent-Transfer-Encoding: 7bit\r\n\r\n"
           "\x1b$BL@F|$O@2$l$G$9!#1X$G2q$$$^$7$g$&!#\x1b(B\r\n";
}

inline QByteArray Sha(const QByteArray& bytes) { return kivotest::MailSha(bytes); }

// Whether a peer accepts connections on the loopback port.
inline bool Listening(int port) {
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    return probe.waitForConnected(200);
}

// The engine started for this test's station.
inline pid_t EngineOfThisStation() { return pid_t(kivotest::StationProgramProcess(QStringLiteral("KivoSock"))); }

class ReceiveRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (withDovecot) {
            const QString why = kivotest::DovecotServer::unavailableReason();
            if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
            dovecot.addUser("taro", "secret");
            dovecot.addUser("hana", "flower");
        }
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kSmtpPort, QString::number(kivotest::FreeLoopbackPort()));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kPop3Port, QString::number(kivotest::FreeLoopbackPort()));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kProgramState, "0");
        // The settings outlive a case: each starts as a new station does, whatever
        // the case before turned on (the spam check holds a big mail back).
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kSpamMode, "0");
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kCheckAccounts, "0001");
        path.set(emptyBin.path());
    }
    void TearDown() override {
        if (station.running()) {
            ::kill(pid_t(station.processId()), SIGTERM);
            station.waitForExit(30000);
        }
        if (const pid_t engine = EngineOfThisStation()) ::kill(engine, SIGKILL);
    }

    // acount.ini: 0001 taro@example.jp, 0002 hana@other.jp, both on Dovecot with UIDL.
    void Accounts(int taroOptions = 2, int hanaOptions = 2, int port = 0, int keepDays = 1) {
        folder.put("acount.ini",
                   kivotest::ReceiveAccounts(port ? port : dovecot.port(), taroOptions, hanaOptions, keepDays));
    }
    bool Start() {
        // The main program starts the engine.
        return station.start("KivoMail") && kivotest::EngineUp();
    }
    // The station ended as the family ends it. Its engine, which nobody else
    // tells to quit then, is ended here.
    bool Stop() {
        ::kill(pid_t(station.processId()), SIGTERM);
        if (!station.waitForExit(30000)) return false;
        QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, SlotSock);
        return EventWait::until([] { return KivoMapActiveChk(SlotSock) == 0; }, 20000);
    }
    void Receive() { kivotest::AskForReceive(); }
    // Starts runs until done holds (a start while a run is open is ignored).
    bool ReceiveUntil(const std::function<bool()>& done) {
        Receive();
        return kivotest::ReceiveUntil(done);
    }

    QStringList Files(const QString& box) const {
        return QDir(folder.file(box)).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }
    // The mails of a box: its files but the index.
    QStringList MailFiles(const QString& box) const {
        static const QRegularExpression mailName(QStringLiteral("^[^.].*(?<!\\.inf)$"));
        return Files(box).filter(mailName);
    }
    // The rows of a table file as the station reads it.
    int Rows(const QString& file, TableKind kind, Table& table) const {
        AllDEF::SetTableColumns(kind, table);
        LVBaseModule::LoadTableFile(table, folder.file(file), 100, 0);
        return table.rowCount();
    }
    // Every stored mail of 受信 is one of these mails (by content), none twice,
    // and each has exactly one row.
    void CheckReceiveBox(const QSet<QByteArray>& expected, bool all) {
        const auto found = kivotest::CheckReceiveBox(folder, expected, all);
        EXPECT_TRUE(found.faults.isEmpty()) << found.faults.join('\n').toStdString();
    }
    // Mails deleted on the provider all lie in 受信.
    void CheckDeletedAreStored(const QList<QByteArray>& sent, const QString& user) {
        const auto found = kivotest::CheckDeletedAreStored(folder, dovecot, sent, user);
        EXPECT_TRUE(found.faults.isEmpty()) << found.faults.join('\n').toStdString();
    }
    int StoredCount() const { return kivotest::ReceiveStoredCount(folder); }

    kivotest::TempProgramFolder folder;
    QTemporaryDir emptyBin;
    kivotest::ScopedEnvironment path{"PATH"};
    // false: the test brings a provider of its own.
    bool withDovecot = true;
    kivotest::DovecotServer dovecot;
    kivotest::StationProcess station;
};

}  // namespace receiveroad
