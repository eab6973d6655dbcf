// KivoMail ended in the middle of send runs, and a sent box it may not
// write, through the real programs: KivoMail and KivoSock in a station
// folder of the test's own, the provider's SMTP server (aiosmtpd) keeping
// every mail it answered "250", and a send asked for over the channel as the
// pop-up notifier asks.
//
// Each mail of 9 MB goes to the provider exactly once whether KivoMail is
// killed (SIGKILL) or ended (SIGTERM) before, during or after its upload,
// a mail that cannot be filed as sent goes once, is told, and is filed by
// the first start that can, and a mail whose mark cannot be written does not
// go, is told, and goes once it can be. One window stays that no station can close:
// a kill of the engine between the provider's "250" and the engine's mark
// of it (a few system calls); these rounds kill only KivoMail.
#include "foundation/files/write_cause.h"
#include "proxy/send/send_texts.h"
#include "tests/proxy/send/station_send_road.h"
#include "tests/support/small_disk.h"

#include <gtest/gtest.h>

#include <QDir>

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

class SendMainEndRoad : public kivotest::StationSendRoad {
protected:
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
                         .arg(marked(MsidOf(id)));
        return lines.join(u'\n').toStdString();
    }
    // Every mail reached the provider exactly once and lies in the sent box alone.
    void expectEachSentOnce() {
        const QMap<QByteArray, int> taken = peer.messageIds();
        for (const QString& id : ids) {
            EXPECT_EQ(taken.value(MessageIdOf(id)), 1) << id.toStdString();
            EXPECT_TRUE(filed(id)) << id.toStdString();
            EXPECT_FALSE(waiting(id)) << id.toStdString();
            EXPECT_FALSE(marked(MsidOf(id))) << id.toStdString();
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
            ASSERT_TRUE(endedDuringASend(signal, delayMs));
        }
        ASSERT_TRUE(startedUntilAllFiled()) << where();
        expectEachSentOnce();
    }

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

    const QString told = SendTexts::kSentNotFiled + folder.file(QStringLiteral("送信済/") + MsidOf(QStringLiteral("unfiled"))) + QStringLiteral("（");
    askForSend();
    ASSERT_TRUE(EventWait::until([&] { return main.standardError().contains(told); }, kRoadWaitMs))
        << "the family was not told: " << main.standardError().toStdString();
    EXPECT_EQ(peer.messageIds().value("<unfiled@example.jp>"), 1);
    EXPECT_TRUE(waiting(QStringLiteral("unfiled")));
    EXPECT_TRUE(marked(MsidOf(QStringLiteral("unfiled"))));

    // Runs asked for while it cannot be filed send it no more.
    ASSERT_TRUE(EventWait::until([&] { return runEnds > 0; }, kRoadWaitMs));
    for (int run = 0; run < 3; ++run) {
        const int ends = runEnds;
        askForSend();
        ASSERT_TRUE(EventWait::until([&] { return runEnds > ends; }, kRoadWaitMs)) << "run " << run;
    }
    EXPECT_EQ(peer.begun(), 1);
    EXPECT_EQ(peer.messageIds().value("<unfiled@example.jp>"), 1);
    EXPECT_TRUE(marked(MsidOf(QStringLiteral("unfiled"))));

    // Writable again: the next start files it, nothing asked.
    ::kill(pid_t(main.processId()), SIGTERM);
    ASSERT_TRUE(ended());
    readOnly.reset();
    ASSERT_TRUE(start());
    ASSERT_TRUE(EventWait::until([&] { return filed(QStringLiteral("unfiled")); }, kRoadWaitMs));
    expectEachSentOnce();
}

// Marks the station may not write (the folder on a disk mounted read-only,
// for root too): no mail's end goes out, so no kill can make the provider
// take a mail twice; the family is told which folder and why, and the mail
// goes once, at the first run after the marks can be written again.
TEST_F(SendMainEndRoad, AMailWhoseMarkCannotBeWrittenWaitsAndIsTold) {
    ASSERT_NO_FATAL_FAILURE(putWaiting(QStringLiteral("unmarked"),
                                       "From: taro@example.jp\r\nTo: a@example.com\r\nSubject: unmarked\r\n"
                                       "Message-ID: <unmarked@example.jp>\r\n\r\nbody\r\n"));
    const QString marks = SentMarks::FolderIn(folder.path());
    ASSERT_TRUE(QDir().mkpath(marks));
    auto readOnly = std::make_unique<kivotest::ReadOnlyFile>(marks);
    if (!readOnly->skip().isEmpty()) GTEST_SKIP() << readOnly->skip().toStdString();
    main.keepStandardError();
    ASSERT_TRUE(start());

    const QString told = WriteCause::Told(SendTexts::kMarkNotWritten + marks, EROFS);
    for (int run = 0; run < 3; ++run) {
        const int ends = runEnds;
        askForSend();
        ASSERT_TRUE(EventWait::until([&] { return runEnds > ends; }, kRoadWaitMs)) << "run " << run;
        ASSERT_TRUE(main.standardError().contains(told)) << "the family was not told: " << main.standardError().toStdString();
    }
    EXPECT_EQ(peer.begun(), 3) << "each run went up to the mail's end";
    EXPECT_TRUE(peer.messageIds().isEmpty());
    EXPECT_TRUE(waiting(QStringLiteral("unmarked")));

    // Killed, as the family's machine may be: still nothing went. Writable
    // again, the next start sends it once.
    ::kill(pid_t(main.processId()), SIGKILL);
    ASSERT_TRUE(ended());
    EXPECT_TRUE(peer.messageIds().isEmpty());
    readOnly.reset();
    ASSERT_TRUE(start());
    askForSend();
    asker.start();
    ASSERT_TRUE(EventWait::until([&] { return filed(QStringLiteral("unmarked")); }, kRoadWaitMs)) << where();
    asker.stop();
    expectEachSentOnce();
    EXPECT_TRUE(QDir(marks).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
