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
#include "tests/support/station_process.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <csignal>
#include <functional>

namespace receiveroad {

namespace S = ProxySettings;

constexpr int kRunMs = 120000;

inline QByteArray Mail(int i, int bodyBytes = 200, const QByteArray& extraHeader = {}) {
    QByteArray body;
    while (body.size() < bodyBytes) body += "line " + QByteArray::number(i) + " of the family mail\r\n";
    return "From: sender" + QByteArray::number(i) + "@example.org\r\nTo: taro@example.jp\r\nSubject: mail " +
           QByteArray::number(i) + "\r\nMessage-ID: <" + QByteArray::number(i) + "@example.org>\r\n" + extraHeader +
           "\r\n" + body;
}

inline QByteArray Sha(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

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
    void Accounts(int taroOptions = 2, int hanaOptions = 2, int port = 0) {
        const auto row = [&](const QString& user, const QString& domain, const QString& password, const QString& id,
                             int options) {
            const QStringList cells = {user, "127.0.0.1", "127.0.0.1", domain, password, "25",
                                       QString::number(port ? port : dovecot.port()), "", "0000", id, "", "",
                                       QString::number(options), "0", "", "15", "1", ""};
            QStringList quoted;
            for (const QString& c : cells) quoted << '"' + c + '"';
            return quoted.join(',') + "\r\n";
        };
        folder.put("acount.ini", Cp932::encode(row("taro", "example.jp", "secret", "0001", taroOptions) +
                                               row("hana", "other.jp", "flower", "0002", hanaOptions)));
    }
    bool Start() {
        if (!station.start("KivoMail")) return false;
        return EventWait::until([] { return KivoMapActiveChk(SlotSock) != 0; }, 30000);
    }
    void Receive() { QOR_Module::ChannelDataSet(SlotMailS, QStringLiteral("Command\tRECV"), SlotMain); }
    // Starts runs until done holds (a start while a run is open is ignored).
    bool ReceiveUntil(const std::function<bool()>& done) {
        return EventWait::until([&] {
            Receive();
            return EventWait::until(done, 15000);
        }, kRunMs);
    }

    QStringList Files(const QString& box) const {
        return QDir(folder.file(box)).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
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
        Table rows;
        Rows("受信/RecvMail.inf", TableKinds::kMail, rows);
        QSet<QByteArray> seen;
        QSet<QString> rowIds;
        for (int r = 1; r <= rows.rowCount(); ++r) {
            const QString id = rows.cell(r, MailRow::kMessageId);
            EXPECT_FALSE(rowIds.contains(id)) << "two rows for " << id.toStdString();
            rowIds << id;
        }
        for (const QString& name : Files("受信")) {
            if (name == "RecvMail.inf") continue;
            const QByteArray sha = Sha(folder.get("受信/" + name));
            EXPECT_TRUE(expected.contains(sha)) << name.toStdString() << " is no mail of the provider";
            EXPECT_FALSE(seen.contains(sha)) << name.toStdString() << " filed twice";
            EXPECT_TRUE(rowIds.contains(name)) << name.toStdString() << " has no row";
            seen << sha;
        }
        EXPECT_EQ(rowIds.size(), seen.size());
        if (all) {
            EXPECT_EQ(seen, expected);
        }
    }
    // Mails deleted on the provider all lie in 受信.
    void CheckDeletedAreStored(const QList<QByteArray>& sent, const QString& user) {
        QSet<QByteArray> left, stored;
        for (const QByteArray& m : dovecot.mailsOf(user)) left << Sha(m);
        for (const QString& name : Files("受信")) stored << Sha(folder.get("受信/" + name));
        for (const QByteArray& m : sent)
            if (!left.contains(Sha(m))) {
                EXPECT_TRUE(stored.contains(Sha(m))) << "deleted on the provider, not stored";
            }
    }
    int StoredCount() const { return int(Files("受信").size()) - (QFile::exists(folder.file("受信/RecvMail.inf")) ? 1 : 0); }

    kivotest::TempProgramFolder folder;
    QTemporaryDir emptyBin;
    kivotest::ScopedEnvironment path{"PATH"};
    // false: the test brings a provider of its own.
    bool withDovecot = true;
    kivotest::DovecotServer dovecot;
    kivotest::StationProcess station;
};

}  // namespace receiveroad
