// The receive road against a provider that misbehaves as real ones do: UIDLs
// listed twice or given again to a new mail, UIDLs with an apostrophe, a mail
// whose RETR never completes. KivoMail and KivoSock run as the station runs
// them; the provider is a script of the test's own on a loopback port, which
// carries out deletions at QUIT only. Whatever leaves the provider is filed.
#include "tests/proxy/receive/receive_road_fixture.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

namespace {

using namespace receiveroad;

const QString kProvider = QStringLiteral(KIVO_SOURCE_DIR "/tests/proxy/receive/fixtures/pop3_provider.py");
constexpr int kOptionUidl = 2, kOptionKeep = 16;

struct ProviderMail {
    QString id;
    QString uidl;
    QByteArray data;
    bool stall = false;
};

// A mail with a date of now, so that a mail kept on the server is within
// its keep period.
QByteArray DatedMail(int i) {
    return Mail(i, 200, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n");
}

class ProviderFaultsTest : public ReceiveRoadTest {
protected:
    ProviderFaultsTest() { withDovecot = false; }
    void TearDown() override {
        ReceiveRoadTest::TearDown();
        provider.kill();
        provider.waitForFinished();
    }

    void StartProvider(const QList<ProviderMail>& mails) {
        SetMaildrop(mails);
        port = kivotest::FreeLoopbackPort();
        // The station runs without desktop tools on its PATH: python3 by its place.
        const QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
        ASSERT_FALSE(python.isEmpty());
        provider.setProcessChannelMode(QProcess::ForwardedChannels);
        provider.start(python, {kProvider, QString::number(port), folder.file("maildrop.json"), folder.file("pop3.log")});
        ASSERT_TRUE(provider.waitForStarted());
        ASSERT_TRUE(EventWait::until([&] { return Listening(port); }, 10000));
    }
    void SetMaildrop(const QList<ProviderMail>& mails) {
        QJsonArray list;
        for (const ProviderMail& m : mails)
            list.append(QJsonObject{{"id", m.id}, {"uidl", m.uidl}, {"data", QString::fromLatin1(m.data)},
                                    {"stall", m.stall}});
        folder.put("maildrop.json", QJsonDocument(QJsonObject{{"mails", list}}).toJson());
    }
    // The ids of the mails still on the provider.
    QStringList Left() const {
        QStringList ids;
        for (const QJsonValue& m : QJsonDocument::fromJson(folder.get("maildrop.json")).object()["mails"].toArray())
            ids << m.toObject()["id"].toString();
        return ids;
    }
    // How many command lines of all connections begin with the word.
    int Commands(const QByteArray& word) const {
        int n = 0;
        for (const QByteArray& line : folder.get("pop3.log").split('\n'))
            if (line.split(' ').value(1).toUpper() == word) ++n;
        return n;
    }
    // One receive run, to its QUIT at the provider and the provider's update
    // of its maildrop after it (logged once written).
    bool RunOnce() {
        const int updates = Commands("(UPDATED)");
        return EventWait::until([&] {
            Receive();
            return EventWait::until([&] { return Commands("(UPDATED)") > updates; }, 10000);
        }, 60000);
    }
    // The UIDL listings and header files of the engine's sessions do not
    // pile up.
    void NoListingLeft() {
        EXPECT_EQ(QDir(folder.file("KivoSock")).entryList({"CPO*.TMP"}, QDir::Files), QStringList());
    }
    void Restart() {
        ::kill(pid_t(station.processId()), SIGTERM);
        ASSERT_TRUE(station.waitForExit(30000));
        if (!EventWait::until([] { return KivoMapActiveChk(SlotSock) == 0; }, 10000))
            QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, SlotSock);
        ASSERT_TRUE(EventWait::until([] { return KivoMapActiveChk(SlotSock) == 0; }, 20000));
        ASSERT_TRUE(Start());
    }

    QProcess provider;
    int port = 0;
};

// Two mails that share a UIDL (and their size) in one listing, or a new mail
// that takes the UIDL of one fetched before: each is fetched and filed
// before it leaves the provider; the UIDL alone deletes nothing.
TEST_F(ProviderFaultsTest, ARepeatedUidlNeverDeletesAMailThatWasNotFiled) {
    const QByteArray a = Mail(1), b = Mail(2), c = Mail(3);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(a.size(), c.size());
    StartProvider({{"a", "same", a}, {"b", "same", b}});
    Accounts(kOptionUidl, kOptionUidl, port);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunOnce());
    EXPECT_EQ(Left(), QStringList());
    CheckReceiveBox({Sha(a), Sha(b)}, true);

    // The provider gives the UIDL of a mail deleted there to a new one.
    SetMaildrop({{"c", "same", c}});
    ASSERT_TRUE(RunOnce());
    EXPECT_EQ(Left(), QStringList());
    CheckReceiveBox({Sha(a), Sha(b), Sha(c)}, true);
    NoListingLeft();
}

// Kept on the server: a mail of another size under a known UIDL is new.
TEST_F(ProviderFaultsTest, AReusedUidlOfAnotherSizeIsANewMail) {
    const QByteArray first = DatedMail(1), other = DatedMail(22);
    ASSERT_NE(first.size(), other.size());
    StartProvider({{"first", "7", first}});
    Accounts(kOptionUidl + kOptionKeep, kOptionUidl, port);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunOnce());
    CheckReceiveBox({Sha(first)}, true);
    SetMaildrop({{"other", "7", other}});
    ASSERT_TRUE(RunOnce());
    CheckReceiveBox({Sha(first), Sha(other)}, true);
    EXPECT_EQ(Left(), QStringList({"other"}));
}

// Without UIDL every check reads the kept mail's header again: none of
// those header files is left behind, in the engine's folder or in WORK.
TEST_F(ProviderFaultsTest, AMailKeptOnTheServerLeavesNoHeaderFileBehind) {
    const QByteArray mail = DatedMail(1);
    StartProvider({{"m", "u1", mail}});
    Accounts(kOptionKeep, kOptionKeep, port);
    ASSERT_TRUE(Start());
    for (int run = 0; run < 3; ++run) ASSERT_TRUE(RunOnce());
    EXPECT_EQ(Commands("TOP"), 3);
    EXPECT_EQ(Commands("RETR"), 1);
    CheckReceiveBox({Sha(mail)}, true);
    NoListingLeft();
    EXPECT_EQ(QDir(folder.file("WORK")).entryList({"*.head"}, QDir::Files), QStringList());
}

// The index keeps the UIDL as the provider gave it, so after a restart the
// kept mail is known by it and neither listed by header nor fetched again.
TEST_F(ProviderFaultsTest, AUidlWithAnApostropheIsKnownAfterARestart) {
    const QByteArray mail = DatedMail(1);
    StartProvider({{"m", "it's-\"1\"", mail}});
    Accounts(kOptionUidl + kOptionKeep, kOptionUidl, port);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunOnce());
    ASSERT_EQ(Commands("RETR"), 1);
    const int tops = Commands("TOP");
    Restart();
    ASSERT_TRUE(RunOnce());
    EXPECT_EQ(Commands("RETR"), 1);
    EXPECT_EQ(Commands("TOP"), tops);
    CheckReceiveBox({Sha(mail)}, true);
    EXPECT_EQ(Left(), QStringList({"m"}));
}

// A mail whose RETR stalls: the run goes on with the others on a new
// connection and ends with QUIT, so what it filed leaves the provider; the
// stalled mail stays there, nothing of it is filed, and the next run tries
// it again without holding the others up.
TEST_F(ProviderFaultsTest, AMailThatNeverArrivesWholeHoldsUpNoOther) {
    kivotest::ScopedEnvironment timeout("KIVO_NET_TIMEOUT_MS");
    timeout.set("2000");
    const QByteArray first = Mail(1), stuck = Mail(2, 5000), third = Mail(3), later = Mail(4);
    StartProvider({{"first", "u1", first}, {"stuck", "u2", stuck, true}, {"third", "u3", third}});
    Accounts(kOptionUidl, kOptionUidl, port);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunOnce());
    EXPECT_EQ(Left(), QStringList({"stuck"}));
    CheckReceiveBox({Sha(first), Sha(third)}, true);
    EXPECT_EQ(Commands("RETR"), 3);

    SetMaildrop({{"stuck", "u2", stuck, true}, {"later", "u4", later}});
    ASSERT_TRUE(RunOnce());
    EXPECT_EQ(Left(), QStringList({"stuck"}));
    CheckReceiveBox({Sha(first), Sha(third), Sha(later)}, true);
    EXPECT_EQ(Commands("RETR"), 5);
    NoListingLeft();
}

}  // namespace
