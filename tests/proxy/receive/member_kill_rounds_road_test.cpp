// Kill rounds of the main program while it receives from Dovecot and the
// member's own client (poplib, fetchmail) takes the member's mail through
// the station's local POP3: KivoMail is killed -9 at the moment a mail is
// filed (before its row) or at a seeded time, started again (its start's
// update runs over the boxes as the kill left them), and at the end every
// mail the provider had lies in the member's client once. The kills fall
// between the client's sessions: one inside a session, after a RETR and
// before the QUIT that has the station move the mail, is POP3's own window
// (the client gets the mail again, as it would from any server).
#include "tests/proxy/receive/receive_road_fixture.h"
#include "tests/proxy/receive/member_client.h"
#include "tests/support/receive_kill/filing_kill.h"

#include <QDateTime>
#include <QRegularExpression>

#include <csignal>
#include <memory>
#include <random>

namespace {

using namespace receiveroad;

constexpr int kMails = 500;
constexpr int kRounds = 8;
constexpr int kMaxKillDelayMs = 600;

class MemberClientKillRounds : public ReceiveRoadTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        ReceiveRoadTest::SetUp();
        if (IsSkipped()) return;
        pop3Port = kivotest::FreeLoopbackPort();
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kPop3Port, QString::number(pop3Port));
        client = std::make_unique<kivotest::MemberClient>(GetParam() == "fetchmail"
                                                              ? kivotest::MemberClient::Kind::Fetchmail
                                                              : kivotest::MemberClient::Kind::Poplib,
                                                          pop3Port, "taro", "secret");
        const QString why = client->unavailableReason();
        if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
    }

    // The local POP3 of a started station greets.
    bool Serving() {
        return Start() && EventWait::until([&] { return Listening(pop3Port); }, kRunMs);
    }
    // The station killed (if the watch has not killed it), its engine ended
    // as nobody else ends it, and the station started again.
    bool Restart() {
        station.kill();
        QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, SlotSock);
        if (!EventWait::until([] { return KivoMapActiveChk(SlotSock) == 0; }, 20000)) {
            if (const pid_t engine = EngineOfThisStation()) ::kill(engine, SIGKILL);
            if (!EventWait::until([] { return EngineOfThisStation() == 0; }, 20000)) return false;
        }
        return Serving();
    }

    // One session of the member's client: every mail the station serves it
    // is taken (kept by the client, deleted on the station).
    bool Take() { return client->take(); }

    // The mails in 受信 and in 受信済, where a mail the client took goes.
    int Filed() const { return StoredCount() + int(MailFiles(QStringLiteral("受信済")).size()); }

    int pop3Port = 0;
    std::unique_ptr<kivotest::MemberClient> client;
};

TEST_P(MemberClientKillRounds, EveryMailReachesTheMembersClientOnce) {
    // Dated today, as mail is: a mail without a date counts as old, and the
    // start's tidying would pack it as soon as the client took it.
    const QByteArray date = "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    QSet<QByteArray> expected;
    for (int i = 0; i < kMails; ++i) {
        const QByteArray mail = Mail(i, 2000, date);
        dovecot.addMail(QStringLiteral("taro"), mail);
        expected << Sha(mail);
    }
    ASSERT_TRUE(dovecot.start());
    Accounts();
    ASSERT_TRUE(Serving());

    std::mt19937 random(2026);
    int filingKills = 0;  // kills that left a mail's file without its row
    int rounds = 0;
    for (; rounds < kRounds; ++rounds) {
        // The provider deletes nothing of a run that was cut short: each run
        // meets the mails filed before it again first.
        const int filed = Filed();
        if (filed >= kMails) break;
        ASSERT_TRUE(ReceiveUntil([&] { return Filed() > filed; })) << "round " << rounds << ": nothing was filed";
        // The member's client comes while the receive runs.
        Take();
        // Every other round dies at a mail's filing, the others at a time.
        if (rounds % 2 == 0) {
            kivotest::FilingKill kill(folder.file(QStringLiteral("受信/")), pid_t(station.processId()));
            ASSERT_TRUE(kill.watching());
            EventWait::until([&] { return kill.fired() || Filed() >= kMails; }, kRunMs);
        } else {
            EventWait::pumpFor(int(random() % (kMaxKillDelayMs + 1)));
        }
        station.kill();
        if (kivotest::CheckReceiveBox(folder, expected, false).rowless > 0) ++filingKills;
        ASSERT_TRUE(Restart()) << "round " << rounds;
    }

    ASSERT_TRUE(ReceiveUntil([&] { return dovecot.mailCountOf("taro") == 0; }));
    // The provider deletes a mail only once its row names the account: the
    // client is served whatever it has not taken yet.
    for (int session = 0; session < 10 && Take(); ++session) {
    }
    const QMap<QString, int> held = client->held();
    QStringList missing, twice, unknown;
    for (int i = 0; i < kMails; ++i) {
        const QString id = QStringLiteral("%1@example.org").arg(i);
        if (!held.contains(id)) missing << id;
        else if (held.value(id) > 1) twice << id;
    }
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        if (!QRegularExpression(QStringLiteral("^\\d+@example\\.org$")).match(it.key()).hasMatch()) unknown << it.key();
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " never reached the client: " << missing.join(' ').toStdString();
    EXPECT_TRUE(twice.isEmpty()) << twice.size() << " reached it twice: " << twice.join(' ').toStdString();
    EXPECT_TRUE(unknown.isEmpty()) << unknown.join(' ').toStdString();
    EXPECT_GT(filingKills, 0) << "no kill of " << rounds << " fell between a mail's file and its row";
}

INSTANTIATE_TEST_SUITE_P(Clients, MemberClientKillRounds,
                         ::testing::Values(std::string("poplib"), std::string("fetchmail")),
                         [](const auto& info) { return info.param; });

}  // namespace
