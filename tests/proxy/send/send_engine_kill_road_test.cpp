// The engine killed at many points of send runs, through the real programs:
// KivoMail and KivoSock in a station folder of the test's own, a provider
// (aiosmtpd) that takes its time over each mail, a member's client handing
// mail in through the local SMTP server, and a send asked for twice a second
// as the pop-up notifier asks. KivoMail stays up, a new engine serves the
// local servers again, and every mail of the send box reaches the provider
// once.
//
// The provider's answers are held while the engine is killed (the peer's
// "gate" mode), and every mail it answered before is filed as sent first:
// a kill between a provider's "250" and the engine's telling of it is
// SMTP's own window, which no station can close.
#include "tests/proxy/send/station_send_road.h"
#include "tests/support/outside_tool.h"

#include <gtest/gtest.h>

#include <QMap>

#include <random>

namespace {

using kivotest::kRoadWaitMs;

// What the test waits for before it kills the engine.
enum class KillAt {
    ProviderHolds,  // the provider holds a mail's end: the connection waits for its "250"
    Staging,        // killed once, then again while the main program stages the run it takes up
    AnyTime,        // some time after the answers are held
};

struct KillPoint {
    const char* name;
    KillAt at;
    int maxDelayMs;  // the kill comes a seeded time up to this after the point
};

const KillPoint kKillPoints[] = {
    {"while the provider holds a mail's end", KillAt::ProviderHolds, 200},
    {"while the main program stages the run it takes up", KillAt::Staging, 200},
    {"at any time of the run", KillAt::AnyTime, 1500},
};

QByteArray MailText(const QString& subject) {
    QByteArray text = "From: taro@example.jp\r\nTo: a@example.com\r\nSubject: " + subject.toLatin1() + "\r\n\r\n";
    // Lines enough that the staging lets events through between them.
    for (int i = 1; i <= 100; ++i) text += "line " + QByteArray::number(i) + "\r\n";
    return text;
}

class SendEngineKillRoad : public kivotest::StationSendRoad {
protected:
    SendEngineKillRoad() : StationSendRoad(QStringLiteral("gate")) {}
    void SetUp() override {
        StationSendRoad::SetUp();
        asker.setInterval(500);
    }

    // The start of every staging is told to the pop-up ("SS"), and the
    // staging waits a moment for its answer.
    void popUpHeard(const QStringList& fields) override {
        const bool staging = fields.contains(QStringLiteral("SS"));
        stagings += staging ? 1 : 0;
        if (staging && stagingAnswerHeld) ++heldAnswers;
        else answerPopUp();
    }
    // The pop-up answers what it held back.
    void answerHeld() {
        stagingAnswerHeld = false;
        for (; heldAnswers > 0; --heldAnswers) answerPopUp();
    }

    // Mails waiting in the send box before the start, the standard account's.
    void putWaitingMails(int count) {
        Table send;
        AllDEF::SetTableColumns(TableKinds::kMail, send);
        for (int i = 1; i <= count; ++i) {
            const QString subject = QStringLiteral("waiting %1").arg(i);
            const QByteArray text = MailText(subject);
            folder.put(QStringLiteral("送信/") + MsidOf(subject), text);
            const int row = send.addRow(QStringLiteral("mail"));
            send.setCell(row, MailRow::kTitle, subject);
            send.setCell(row, MailRow::kTo, QStringLiteral("a@example.com"));
            send.setCell(row, MailRow::kSize, QString::number(text.size()));
            send.setCell(row, MailRow::kMessageId, MsidOf(subject));
            send.setCell(row, MailRow::kMasterAcountId, QStringLiteral("0001"));
            mails[subject] = MsidOf(subject);
        }
        ASSERT_TRUE(LVBaseModule::SaveTableFile(send, TableFileName(MailBoxes::kSend), 1, 0));
    }

    bool filed(const QString& subject) const {
        return QFile::exists(folder.file(QStringLiteral("送信済/") + mails.value(subject)));
    }
    int filedCount() const {
        int n = 0;
        for (auto it = mails.cbegin(); it != mails.cend(); ++it) n += filed(it.key()) ? 1 : 0;
        return n;
    }

    // The provider answers no mail's end from now on, and every mail it
    // answered before is filed as sent: a kill now cannot come between a
    // "250" and its filing.
    ::testing::AssertionResult hold() {
        peer.hold();
        if (!EventWait::until([&] { return !peer.answering(); }, kRoadWaitMs))
            return ::testing::AssertionFailure() << "the provider still answers";
        const QStringList answered = peer.taken();
        const bool allFiled = EventWait::until(
            [&] {
                return std::all_of(answered.cbegin(), answered.cend(), [&](const QString& s) { return filed(s); });
            },
            kRoadWaitMs);
        if (!allFiled) return ::testing::AssertionFailure() << "a mail the provider took was not filed as sent";
        return ::testing::AssertionSuccess();
    }

    // A member's client hands a mail in through the local SMTP server; it
    // is kept with its ﾒｯｾｰｼﾞID once the send box lists it.
    ::testing::AssertionResult handIn(const QString& subject) {
        const auto out = kivotest::RunTool(
            kivotest::kDebianPython3,
            {QStringLiteral(KIVO_SOURCE_DIR "/tests/proxy/local_servers/fixtures/local_clients.py"),
             QStringLiteral("note"), QString::number(station.smtpPort), QStringLiteral("taro@example.jp"), subject,
             QStringLiteral("b@example.com")});
        if (!out || out->trimmed() != "sent 0 refused")
            return ::testing::AssertionFailure() << "the client's mail was not taken: "
                                                 << out.value_or(QByteArray()).toStdString();
        QString msid;
        const bool listed = EventWait::until(
            [&] {
                Table send;
                AllDEF::SetTableColumns(TableKinds::kMail, send);
                LVBaseModule::LoadTableFile(send, TableFileName(MailBoxes::kSend), 100, 0);
                for (int row = 1; row <= send.rowCount(); ++row)
                    if (send.cell(row, MailRow::kTitle) == subject) msid = send.cell(row, MailRow::kMessageId);
                return !msid.isEmpty();
            },
            kRoadWaitMs);
        if (!listed) return ::testing::AssertionFailure() << "the handed-in mail is not in the send box";
        mails[subject] = msid;
        return ::testing::AssertionSuccess();
    }

    // Every mail known to the test went to the provider exactly once, and
    // lies in the sent box and no longer in the send box.
    void expectEachSentOnce() {
        const QStringList all = peer.taken();
        for (auto it = mails.cbegin(); it != mails.cend(); ++it) {
            EXPECT_EQ(all.count(it.key()), 1) << it.key().toStdString();
            EXPECT_TRUE(filed(it.key())) << it.key().toStdString();
            EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("送信/") + it.value()))) << it.key().toStdString();
        }
        EXPECT_EQ(all.size(), mails.size());
    }

    int stagings = 0;
    bool stagingAnswerHeld = false;
    int heldAnswers = 0;
    QMap<QString, QString> mails;  // subject -> ﾒｯｾｰｼﾞID
};

// Twelve rounds over the kill points, each kill followed by a member's
// mail handed in to the new engine; the send is asked for throughout.
TEST_F(SendEngineKillRoad, EngineKillsAtManyPointsOfSendRunsLoseAndDoubleNoMail) {
    ASSERT_NO_FATAL_FAILURE(putWaitingMails(24));
    ASSERT_TRUE(start());
    asker.start();
    std::mt19937 random(77);
    for (int round = 0; round < 12; ++round) {
        const KillPoint& point = kKillPoints[round % std::size(kKillPoints)];
        const int delayMs = std::uniform_int_distribution<int>(0, point.maxDelayMs)(random);
        SCOPED_TRACE(testing::Message() << "round " << round << ", killed " << point.name << " after " << delayMs << " ms");
        const int filedBefore = filedCount();
        ASSERT_TRUE(hold());
        if (point.at == KillAt::ProviderHolds) {
            ASSERT_TRUE(EventWait::until([&] { return peer.holding(); }, kRoadWaitMs));
        }
        if (point.at == KillAt::Staging) {
            // The pop-up asks nothing now and holds its answer to a staging,
            // which waits for it.
            asker.stop();
            stagingAnswerHeld = true;
            const int seen = stagings;
            ASSERT_TRUE(kivotest::KillStationEngine());
            ASSERT_TRUE(serving());
            // The composer asks, should the cut run not be staged again by itself.
            QOR_Module::ChannelDataSet(SlotMailS, QStringLiteral("Command\tSEND\t"), SlotMain);
            ASSERT_TRUE(EventWait::until([&] { return stagings > seen; }, kRoadWaitMs)) << "no run was staged";
        }
        EventWait::pumpFor(delayMs);
        ASSERT_TRUE(kivotest::KillStationEngine());
        // A staging waits for the pop-up up to a second: the main program
        // finds the engine gone (it looks every second) while it stages.
        if (point.at == KillAt::Staging) EventWait::pumpFor(1500);
        answerHeld();
        ASSERT_TRUE(serving());
        ASSERT_TRUE(handIn(QStringLiteral("handed in %1").arg(round)));
        peer.release();
        asker.start();
        ASSERT_TRUE(EventWait::until([&] { return filedCount() > filedBefore; }, kRoadWaitMs)) << "no mail went out";
    }
    ASSERT_TRUE(EventWait::until([&] { return filedCount() == mails.size(); }, kRoadWaitMs));
    ASSERT_TRUE(serving());
    expectEachSentOnce();
}

// A run cut by the engine's end goes on with the next engine by itself:
// nobody asks for a send again.
TEST_F(SendEngineKillRoad, ARunCutByTheEnginesEndIsTakenUpByTheNextEngine) {
    ASSERT_NO_FATAL_FAILURE(putWaitingMails(3));
    ASSERT_TRUE(start());
    ASSERT_TRUE(hold());
    askForSend();
    ASSERT_TRUE(EventWait::until([&] { return peer.holding(); }, kRoadWaitMs));
    ASSERT_TRUE(kivotest::KillStationEngine());
    ASSERT_TRUE(serving());
    peer.release();
    ASSERT_TRUE(EventWait::until([&] { return filedCount() == 3; }, kRoadWaitMs)) << "the cut run was not taken up";
    expectEachSentOnce();
}

}  // namespace
