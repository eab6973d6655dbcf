// KivoMail ended in the middle of send runs, and a sent box it may not
// write, through the real programs: KivoMail and KivoSock in a station
// folder of the test's own, the provider's SMTP server (aiosmtpd) keeping
// every mail it answered "250", and a send asked for over the channel as the
// pop-up notifier asks.
//
// Each mail of 9 MB goes to the provider exactly once whether KivoMail is
// killed (SIGKILL) or ended (SIGTERM) before, during or after its upload,
// and a mail that cannot be filed as sent goes once, is told, and is filed
// by the first start that can. One window stays that no station can close:
// a kill of the engine between the provider's "250" and the engine's mark
// of it (a few system calls); these rounds kill only KivoMail.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/channel/sent_marks.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/msg_string_text.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/send/send_texts.h"
#include "tests/proxy/one_account_station.h"
#include "tests/support/small_disk.h"
#include "tests/support/smtp_road_peer.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <csignal>
#include <memory>
#include <random>

namespace {

using kivotest::kRoadWaitMs;

constexpr qsizetype kLargeMailBytes = 9 * 1024 * 1024;

QByteArray LargeMail(const QString& id) {
    QByteArray text = "From: taro@example.jp\r\nTo: a@example.com\r\nSubject: " + id.toLatin1() + "\r\nMessage-ID: <" +
                      id.toLatin1() + "@example.jp>\r\n\r\n";
    const QByteArray line = QByteArray(76, 'x') + "\r\n";
    text.reserve(kLargeMailBytes + line.size());
    while (text.size() < kLargeMailBytes) text += line;
    return text;
}

QByteArray MessageIdOf(const QString& id) { return "<" + id.toLatin1() + "@example.jp>"; }

class SendMainEndRoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(peer.port(), 0);
        station.WithoutDesktopTools();
        MailFolderSet(folder.path());
        // The start of every staging ("SS") and every run's end ("SE") is
        // told to the pop-up: answered at once, the ends counted.
        QObject::connect(&popUp, &KivoMapWindow::keyDown, [this](int key) {
            int sender = 0;
            const QStringList fields = QOR_Module::ChannelDataGet(key, sender, 1).split(u'\t');
            runEnds += fields.contains(QStringLiteral("SE")) ? 1 : 0;
            QOR_Module::ChannelDataSet(SlotPopUp, ChannelWord::Ack, SlotMain);
        });
        // A send asked for while a run still closes is not taken: the
        // notifier asks again and again.
        QObject::connect(&asker, &QTimer::timeout, [] { askForSend(); });
        asker.setInterval(2000);
    }
    void TearDown() override {
        asker.stop();
        kivotest::EndStationAndEngine(main);
        releasePopUp();
    }

    static void askForSend() { QOR_Module::ChannelDataSet(SlotPopUp, QStringLiteral("Command\tSEND\t"), SlotMain); }
    void releasePopUp() {
        if (popUpHeld) QOR_Module::ChannelClose(SlotPopUp);
        popUpHeld = false;
    }

    // A mail waiting in the send box, put there while the station is down.
    void putWaiting(const QString& id, const QByteArray& text) {
        Table send;
        AllDEF::SetTableColumns(TableKinds::kMail, send);
        LVBaseModule::LoadTableFile(send, TableFileName(MailBoxes::kSend), 100, 0);
        folder.put(QStringLiteral("送信/") + id, text);
        const int row = send.addRow(QStringLiteral("mail"));
        send.setCell(row, MailRow::kTitle, id);
        send.setCell(row, MailRow::kTo, QStringLiteral("a@example.com"));
        send.setCell(row, MailRow::kSize, QString::number(text.size()));
        send.setCell(row, MailRow::kMessageId, id);
        send.setCell(row, MailRow::kMasterAcountId, QStringLiteral("0001"));
        // Touched now: the start's tidying packs no mail of this test away.
        send.setCell(row, MailRow::kLastAccess, MsgString::NowTextGet());
        ASSERT_TRUE(LVBaseModule::SaveTableFile(send, TableFileName(MailBoxes::kSend), 1, 0));
        ids << id;
    }

    // KivoMail serving, its engine's local servers answering, and the
    // pop-up's slot held by the test (taken after the start, which tells a
    // program it finds on a slot to quit).
    ::testing::AssertionResult start() {
        if (!main.start(QStringLiteral("KivoMail"))) return ::testing::AssertionFailure() << "KivoMail did not start";
        if (!kivotest::StationUp()) return ::testing::AssertionFailure() << "the station did not come up";
        const bool greet = EventWait::until(
            [&] { return station.Greeting(station.smtpPort).startsWith(QStringLiteral("220")); }, kRoadWaitMs);
        if (!greet) return ::testing::AssertionFailure() << "the local SMTP server does not answer";
        popUpHeld = QOR_Module::ChannelCreate() && QOR_Module::ChannelUseSet(SlotPopUp, &popUp);
        if (!popUpHeld) return ::testing::AssertionFailure() << "the pop-up's slot is taken";
        return ::testing::AssertionSuccess();
    }

    // The station down, its engine too (which hears out a provider's answer
    // to a mail's end first).
    ::testing::AssertionResult ended() {
        if (!main.waitForExit(kRoadWaitMs)) return ::testing::AssertionFailure() << "KivoMail did not end";
        releasePopUp();
        if (!EventWait::until([] { return kivotest::StationProgramProcess(QStringLiteral("KivoSock")) <= 0; },
                              kRoadWaitMs))
            return ::testing::AssertionFailure() << "the engine outlived KivoMail";
        return ::testing::AssertionSuccess();
    }

    bool filed(const QString& id) const { return QFile::exists(folder.file(QStringLiteral("送信済/") + id)); }
    bool waiting(const QString& id) const { return QFile::exists(folder.file(QStringLiteral("送信/") + id)); }
    bool marked(const QString& id) const { return QFile::exists(SentMarks::FolderIn(folder.path()) + id); }
    // Where each mail stands, for a failure's message.
    std::string where() const {
        const QMap<QByteArray, int> taken = peer.messageIds();
        QStringList lines;
        for (const QString& id : ids)
            lines << QStringLiteral("%1: taken %2, filed %3, waiting %4, marked %5")
                         .arg(id)
                         .arg(taken.value(MessageIdOf(id)))
                         .arg(filed(id))
                         .arg(waiting(id))
                         .arg(marked(id));
        return lines.join(u'\n').toStdString();
    }
    bool allFiled() const {
        return std::all_of(ids.cbegin(), ids.cend(), [&](const QString& id) { return filed(id) && !waiting(id); });
    }

    // Every mail reached the provider exactly once and lies in the sent box alone.
    void expectEachSentOnce() {
        const QMap<QByteArray, int> taken = peer.messageIds();
        for (const QString& id : ids) {
            EXPECT_EQ(taken.value(MessageIdOf(id)), 1) << id.toStdString();
            EXPECT_TRUE(filed(id)) << id.toStdString();
            EXPECT_FALSE(waiting(id)) << id.toStdString();
            EXPECT_FALSE(marked(id)) << id.toStdString();
        }
        EXPECT_EQ(taken.size(), ids.size());
    }

    // Rounds of one large mail each: KivoMail started, a send asked for, and
    // the program ended by `signal` a seeded time after the provider took a
    // MAIL FROM (before, during or after the upload and its end line). A
    // last start then sends what waits.
    void endAtManyPoints(int signal, int rounds, unsigned seed) {
        std::mt19937 random(seed);
        for (int round = 0; round < rounds; ++round) {
            const int delayMs = std::uniform_int_distribution<int>(0, 1500)(random);
            SCOPED_TRACE(testing::Message() << "round " << round << ", ended " << delayMs << " ms after MAIL FROM");
            const QString id = QStringLiteral("large-%1-%2").arg(signal).arg(round);
            ASSERT_NO_FATAL_FAILURE(putWaiting(id, LargeMail(id)));
            ASSERT_TRUE(start());
            const int begun = peer.begun();
            askForSend();
            ASSERT_TRUE(EventWait::until([&] { return peer.begun() > begun; }, kRoadWaitMs)) << "no send began";
            EventWait::pumpFor(delayMs);
            ::kill(pid_t(main.processId()), signal);
            ASSERT_TRUE(ended());
        }
        ASSERT_TRUE(start());
        askForSend();
        asker.start();
        ASSERT_TRUE(EventWait::until([&] { return allFiled(); }, kRoadWaitMs * 2)) << "a mail was not filed as sent:\n" << where();
        asker.stop();
        expectEachSentOnce();
    }

    kivotest::SmtpPeer peer{QStringLiteral("take")};
    kivotest::OneAccountStation station{peer.port()};
    kivotest::TempProgramFolder& folder = station.folder;
    kivotest::StationProcess main;
    KivoMapWindow popUp;
    bool popUpHeld = false;
    QStringList ids;
    QTimer asker;
    int runEnds = 0;
};

// The kills apart from the ends: each suite keeps well within its time on a busy machine.
class SendMainKillRoad : public SendMainEndRoad {};

TEST_F(SendMainKillRoad, KilledAtManyPointsOfSendRunsEachMailGoesOnce) { endAtManyPoints(SIGKILL, 8, 82); }

TEST_F(SendMainEndRoad, EndedAtManyPointsOfSendRunsEachMailGoesOnce) { endAtManyPoints(SIGTERM, 5, 83); }

// A sent box the station may not write (a disk mounted read-only, for root
// too): the provider takes the mail once, the family is told which folder
// and why, later runs keep the mail back, and the first start that can file
// it does so without sending it again.
TEST_F(SendMainEndRoad, AMailThatCannotBeFiledAsSentGoesOnceAndIsTold) {
    ASSERT_NO_FATAL_FAILURE(putWaiting(QStringLiteral("unfiled"),
                                       "From: taro@example.jp\r\nTo: a@example.com\r\nSubject: unfiled\r\n"
                                       "Message-ID: <unfiled@example.jp>\r\n\r\nbody\r\n"));
    main.keepStandardError();
    ASSERT_TRUE(start());
    auto readOnly = std::make_unique<kivotest::ReadOnlyFile>(folder.file(QStringLiteral("送信済")));
    if (!readOnly->skip().isEmpty()) GTEST_SKIP() << readOnly->skip().toStdString();

    const QString told = SendTexts::kSentNotFiled + folder.file(QStringLiteral("送信済/unfiled")) + QStringLiteral("（");
    askForSend();
    ASSERT_TRUE(EventWait::until([&] { return main.standardError().contains(told); }, kRoadWaitMs))
        << "the family was not told: " << main.standardError().toStdString();
    EXPECT_EQ(peer.messageIds().value("<unfiled@example.jp>"), 1);
    EXPECT_TRUE(waiting(QStringLiteral("unfiled")));
    EXPECT_TRUE(marked(QStringLiteral("unfiled")));

    // Runs asked for while it cannot be filed send it no more.
    ASSERT_TRUE(EventWait::until([&] { return runEnds > 0; }, kRoadWaitMs));
    for (int run = 0; run < 3; ++run) {
        const int ends = runEnds;
        askForSend();
        ASSERT_TRUE(EventWait::until([&] { return runEnds > ends; }, kRoadWaitMs)) << "run " << run;
    }
    EXPECT_EQ(peer.begun(), 1);
    EXPECT_EQ(peer.messageIds().value("<unfiled@example.jp>"), 1);
    EXPECT_TRUE(marked(QStringLiteral("unfiled")));

    // Writable again: the next start files it, nothing asked.
    ::kill(pid_t(main.processId()), SIGTERM);
    ASSERT_TRUE(ended());
    readOnly.reset();
    ASSERT_TRUE(start());
    ASSERT_TRUE(EventWait::until([&] { return filed(QStringLiteral("unfiled")); }, kRoadWaitMs));
    expectEachSentOnce();
}

}  // namespace
