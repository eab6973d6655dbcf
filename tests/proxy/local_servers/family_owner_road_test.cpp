// Who owns a received mail decides whose mail client is served it: with the
// real KivoMail and KivoSock fetching from Dovecot, a mail whose sender wrote
// "*@*" in From and To reaches only the client of the account it came in
// on, never another member's through a pairing it does not name.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/settings/settings_store.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/core/proxy_settings_names.h"
#include "tests/proxy/kivomail_station.h"
#include "tests/support/dovecot_server.h"
#include "tests/support/loopback_port.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

namespace S = ProxySettings;

const QString kFamilyClients = QStringLiteral(KIVO_SOURCE_DIR "/tests/proxy/local_servers/fixtures/local_clients.py");

QByteArray FamilyMail(const QByteArray& from, const QByteArray& to, const QByteArray& subject) {
    return "From: " + from + "\r\nTo: " + to + "\r\nSubject: " + subject + "\r\nMessage-ID: <" + subject +
           "@example.org>\r\n\r\nbody\r\n";
}

class FamilyOwnerRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const QString why = kivotest::DovecotServer::unavailableReason();
        if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
        python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
        ASSERT_FALSE(python.isEmpty());
        clientEnvironment = QProcessEnvironment::systemEnvironment();
        path.set(emptyBin.path());
    }
    void TearDown() override { kivotest::EndStationAndEngine(station); }

    // Two master accounts on the same provider, one friend paired with each.
    void WriteFamily() {
        const QString port = QString::number(dovecot.port());
        QByteArray accounts;
        for (const auto& [name, password, id] : {std::tuple{"taro", "Taro-Pass", "0001"},
                                                 std::tuple{"hanako", "Hana-Pass", "0002"}})
            accounts += kivotest::AccountRowLine({name, "127.0.0.1", "127.0.0.1", "example.jp", password, "25", port, "N", "0000", id,
                                   "", "", "2", "0", name, "15", "", ""});
        folder.put(QStringLiteral("acount.ini"), accounts);
        QByteArray users;
        for (const auto& [friendAddress, own, accountId, userId] :
             {std::tuple{"friend@example.org", "taro@example.jp", "0001", "0001"},
              std::tuple{"pal@example.org", "hanako@example.jp", "0002", "0002"}}) {
            QStringList cells(20);
            cells[0] = cells[1] = friendAddress;
            cells[3] = cells[15] = own;
            cells[8] = accountId;
            cells[10] = userId;
            users += kivotest::AccountRowLine(cells);
        }
        folder.put(QStringLiteral("user.ini"), users);
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kCheckAccounts, QStringLiteral("00010002"));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kSmtpPort, QString::number(kivotest::FreeLoopbackPort()));
        pop3Port = kivotest::FreeLoopbackPort();
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kPop3Port, QString::number(pop3Port));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kProgramState, QStringLiteral("0"));
    }
    int StoredCount() const {
        const QStringList names = QDir(folder.file(QStringLiteral("受信"))).entryList(QDir::Files | QDir::NoDotAndDotDot);
        return int(names.size()) - (names.contains(QStringLiteral("RecvMail.inf")) ? 1 : 0);
    }
    // The subjects a member's poplib client is served.
    QStringList SubjectsServedTo(const QString& user, const QString& password) {
        QTemporaryDir out;
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setProcessEnvironment(clientEnvironment);
        p.start(python, {kFamilyClients, QStringLiteral("fetch"), QString::number(pop3Port), user, password, out.path()});
        EventWait::until([&] { return p.state() == QProcess::NotRunning; }, 60000);
        EXPECT_EQ(p.exitCode(), 0) << user.toStdString();
        QStringList subjects;
        static const QRegularExpression subject(QStringLiteral("^Subject: (.*)$"), QRegularExpression::MultilineOption);
        const QStringList names = QDir(out.path()).entryList(QDir::Files).filter(QRegularExpression(QStringLiteral("^[^.]+$")));
        for (const QString& name : names) {
            QFile file(out.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                subjects << subject.match(QString::fromLatin1(file.readAll())).captured(1).trimmed();
        }
        subjects.sort();
        return subjects;
    }

    kivotest::TempProgramFolder folder;
    QTemporaryDir emptyBin;
    kivotest::ScopedEnvironment path{"PATH"};
    kivotest::DovecotServer dovecot;
    kivotest::StationProcess station;
    QString python;
    QProcessEnvironment clientEnvironment;
    int pop3Port = 0;
};

TEST_F(FamilyOwnerRoad, AMailAddressedToEveryoneIsServedOnlyToTheAccountItCameIn) {
    dovecot.addUser(QStringLiteral("taro"), QStringLiteral("Taro-Pass"));
    dovecot.addUser(QStringLiteral("hanako"), QStringLiteral("Hana-Pass"));
    dovecot.addMail(QStringLiteral("taro"), FamilyMail("friend@example.org", "taro@example.jp", "for-taro"));
    dovecot.addMail(QStringLiteral("hanako"), FamilyMail("pal@example.org", "hanako@example.jp", "for-hanako"));
    dovecot.addMail(QStringLiteral("hanako"), FamilyMail("*@*", "*@*", "hostile"));
    ASSERT_TRUE(dovecot.start());
    WriteFamily();
    ASSERT_TRUE(station.start(QStringLiteral("KivoMail")));
    ASSERT_TRUE(EventWait::until([] { return KivoMapActiveChk(SlotSock) != 0; }, 30000));
    ASSERT_TRUE(EventWait::until([&] {
        if (EventWait::until([&] { return StoredCount() == 3; }, 15000)) return true;
        QOR_Module::ChannelDataSet(SlotMailS, QStringLiteral("Command\tRECV"), SlotMain);
        return false;
    }, 120000)) << dovecot.log().toStdString();
    // The run's filing is written before the clients come.
    EventWait::pumpFor(2000);

    EXPECT_EQ(SubjectsServedTo(QStringLiteral("taro"), QStringLiteral("Taro-Pass")), QStringList{"for-taro"});
    EXPECT_EQ(SubjectsServedTo(QStringLiteral("hanako"), QStringLiteral("Hana-Pass")),
              (QStringList{"for-hanako", "hostile"}));
}

}  // namespace
