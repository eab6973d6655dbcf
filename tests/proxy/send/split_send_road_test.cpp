// A mail sent in message/partial parts, cut partway through the real
// programs: KivoMail killed or ended, the engine killed, the provider
// (aiosmtpd, taking its time over each part) refusing a part once. Every
// part reaches the provider once, the mail is filed as sent only once all
// went, and the station's own join of what the provider holds gives the
// mail byte for byte.
//
// The engine is killed only while the provider holds a part's end unanswered:
// a kill between a provider's "250" and the engine's mark of it is SMTP's own
// window, which no station can close.
#include "foundation/settings/settings_store.h"
#include "proxy/core/proxy_settings_names.h"
#include "proxy/send/send_texts.h"
#include "tests/proxy/send/station_join.h"
#include "tests/proxy/send/station_send_road.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QRegularExpression>

#include <csignal>
#include <random>

namespace {

using kivotest::kRoadWaitMs;

// 11 parts of 100 kilobytes.
constexpr int kPartKB = 100;
constexpr int kParts = 11;

// A mail of some 1.05 MB whose header is as the join writes it back.
QByteArray SplitMail(const QString& id) {
    QByteArray text = "Message-Id: <" + id.toLatin1() + "@example.jp>\r\nReply-To: taro@example.jp\r\n"
                      "From: taro@example.jp\r\nTo: a@example.com\r\nDate: Mon, 14 Dec 2026 10:00:00 +0900\r\n"
                      "Subject: " + id.toLatin1() + "\r\n"
                      "MIME-Version: 1.0\r\nContent-type: text/plain; charset=us-ascii\r\n\r\n";
    for (int n = 0; text.size() < (kParts - 1) * kPartKB * 1024 + 20000; ++n)
        text += id.toLatin1() + QByteArray::number(n).rightJustified(70, '.') + "\r\n";
    return text;
}

// The ﾒｯｾｰｼﾞID of part n of a mail.
QString PartOf(const QString& id, int n) { return id + QStringLiteral("-%1").arg(n, 3, 10, QLatin1Char('0')); }

class SplitSendRoad : public kivotest::StationSendRoad {
protected:
    SplitSendRoad() : StationSendRoad(QStringLiteral("gate")) {
        namespace S = ProxySettings;
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kSplitMode, QStringLiteral("1"));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kSplitSize, QString::number(kPartKB));
    }

    void putSplit(const QString& id) {
        const QByteArray text = SplitMail(id);
        originals[id] = text;
        ASSERT_NO_FATAL_FAILURE(putWaiting(id, text));
    }

    // The provider's part files of each mail (by its ﾒｯｾｰｼﾞID), by part
    // number: as many files of a part as it took the part.
    QMap<QString, QMap<int, QStringList>> providerParts() const {
        static const QRegularExpression part(QStringLiteral("^Message-ID: *<([^>]+)-([0-9]{3})@example.jp>"),
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::MultilineOption);
        QMap<QString, QMap<int, QStringList>> parts;
        for (const QString& name : QDir(peer.folder()).entryList({QStringLiteral("*.eml")}, QDir::Files)) {
            QFile file(peer.folder() + u'/' + name);
            if (!file.open(QIODevice::ReadOnly)) continue;
            const QByteArray text = file.read(4096);
            const QRegularExpressionMatch m = part.match(QString::fromLatin1(text.left(text.indexOf("\r\n\r\n"))));
            if (m.hasMatch()) parts[m.captured(1)][m.captured(2).toInt()] << file.fileName();
        }
        return parts;
    }

    // Where each mail stands, for a failure's message.
    std::string where() const {
        const auto parts = providerParts();
        QStringList lines;
        for (const QString& id : ids) {
            QStringList taken;
            const QMap<int, QStringList> ofMail = parts.value(MsidOf(id));
            for (auto it = ofMail.cbegin(); it != ofMail.cend(); ++it)
                taken << QStringLiteral("%1x%2").arg(it.key()).arg(it.value().size());
            lines << QStringLiteral("%1: parts taken %2, filed %3, waiting %4")
                         .arg(id, taken.join(u' '))
                         .arg(filed(id))
                         .arg(waiting(id));
        }
        return lines.join(u'\n').toStdString();
    }

    // The parts the provider answered, all marked (or their mail filed): a
    // kill now cannot come between a "250" and its mark.
    bool answeredMarked() const {
        static const QRegularExpression subject(QStringLiteral("^(.+)\\(([0-9]+)/[0-9]+\\)$"));
        const QStringList answered = peer.taken();
        return std::all_of(answered.cbegin(), answered.cend(), [&](const QString& s) {
            const QRegularExpressionMatch m = subject.match(s);
            return m.hasMatch() &&
                   (filed(m.captured(1)) || marked(PartOf(MsidOf(m.captured(1)), m.captured(2).toInt())));
        });
    }

    // Every part of every mail reached the provider exactly once, each mail
    // lies in the sent box alone, nothing of it is left among the marks, and
    // the station's join of its parts gives it byte for byte.
    void expectEachPartOnceAndJoined() {
        const auto parts = providerParts();
        for (const QString& id : ids) {
            SCOPED_TRACE(id.toStdString());
            EXPECT_TRUE(filed(id));
            EXPECT_FALSE(waiting(id));
            const QMap<int, QStringList> ofMail = parts.value(MsidOf(id));
            ASSERT_EQ(ofMail.size(), kParts) << where();
            QStringList files;
            for (int n = 1; n <= kParts; ++n) {
                EXPECT_EQ(ofMail.value(n).size(), 1) << "part " << n;
                files << ofMail.value(n).value(0);
            }
            const kivotest::StationJoined joined = kivotest::StationJoin(files);
            EXPECT_TRUE(joined.mail == originals.value(id)) << joined.told.join(u'\n').toStdString();
        }
        const QString marks = SentMarks::FolderIn(folder.path());
        EXPECT_TRUE(QDir(marks).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_TRUE(QDir(marks + QStringLiteral("Split")).entryList(QDir::Files).isEmpty());
    }

    QMap<QString, QByteArray> originals;
};

// Rounds of one split mail each: KivoMail started, a send asked for, and the
// program killed (SIGKILL) or ended (SIGTERM) a seeded time after the
// provider took a MAIL FROM, somewhere among the parts of this mail or of
// one cut before. A last start sends what waits.
TEST_F(SplitSendRoad, KivoMailKilledOrEndedAtManyPointsSendsEveryPartOnce) {
    std::mt19937 random(91);
    for (int round = 0; round < 8; ++round) {
        const int signal = round % 3 == 2 ? SIGTERM : SIGKILL;
        const int delayMs = std::uniform_int_distribution<int>(0, 3000)(random);
        SCOPED_TRACE(testing::Message() << "round " << round << ", signal " << signal << " " << delayMs
                                        << " ms after MAIL FROM");
        ASSERT_NO_FATAL_FAILURE(putSplit(QStringLiteral("split%1").arg(round)));
        ASSERT_TRUE(endedDuringASend(signal, delayMs));
    }
    ASSERT_TRUE(startedUntilAllFiled()) << where();
    expectEachPartOnceAndJoined();
}

// The engine killed while the provider holds a part's end, at several
// parts of two split mails: KivoMail stays, a new engine takes the cut run
// up, and only the parts not taken go again.
TEST_F(SplitSendRoad, EngineKilledAtManyPartsSendsEveryPartOnce) {
    ASSERT_NO_FATAL_FAILURE(putSplit(QStringLiteral("engine1")));
    ASSERT_NO_FATAL_FAILURE(putSplit(QStringLiteral("engine2")));
    ASSERT_TRUE(start());
    std::mt19937 random(92);
    // At most 4 parts a round: parts are left to hold at every round.
    for (int round = 0; round < 5; ++round) {
        const int passing = std::uniform_int_distribution<int>(0, 4)(random);
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << passing << " parts through");
        const int answered = int(peer.taken().size());
        peer.hold(passing);
        askForSend();
        ASSERT_TRUE(EventWait::until([&] { return peer.holding(); }, kRoadWaitMs)) << where();
        ASSERT_EQ(peer.taken().size(), answered + passing) << where();
        ASSERT_TRUE(EventWait::until([&] { return answeredMarked(); }, kRoadWaitMs)) << where();
        ASSERT_TRUE(kivotest::KillStationEngine());
        ASSERT_TRUE(serving());
    }
    peer.release();
    askForSend();
    asker.start();
    ASSERT_TRUE(EventWait::until([&] { return allFiled(); }, kRoadWaitMs * 2)) << "a mail was not filed:\n" << where();
    asker.stop();
    ASSERT_TRUE(serving());
    expectEachPartOnceAndJoined();
}

// A provider that refuses part 5 once: parts 1 to 4 go, the mail waits in
// 送信 unfiled and the family is told which parts went; the next run sends
// parts 5 to 11 and files it.
TEST_F(SplitSendRoad, APartRefusedOnceGoesWithTheRestNextRun) {
    ASSERT_NO_FATAL_FAILURE(putSplit(QStringLiteral("refused")));
    peer.refuseOnce("number=5; total=11");
    main.keepStandardError();
    ASSERT_TRUE(start());
    askForSend();
    ASSERT_TRUE(EventWait::until([&] { return runEnds > 0; }, kRoadWaitMs));
    EXPECT_EQ(providerParts().value(MsidOf(QStringLiteral("refused"))).keys(), (QList<int>{1, 2, 3, 4})) << where();
    EXPECT_TRUE(waiting(QStringLiteral("refused")));
    EXPECT_FALSE(filed(QStringLiteral("refused")));
    const QString told = QStringLiteral("［example.jp］送信エラーです\n") +
                         SendTexts::kProviderRefused.arg(QStringLiteral("554 5.3.4 refused this once")) + u'\n' +
                         SendTexts::kPartlySent.arg(QStringLiteral("refused")).arg(kParts).arg(4).arg(kParts - 4);
    EXPECT_TRUE(EventWait::until([&] { return main.standardError().contains(told); }, kRoadWaitMs))
        << main.standardError().toStdString();
    askForSend();
    asker.start();
    ASSERT_TRUE(EventWait::until([&] { return allFiled(); }, kRoadWaitMs)) << "the mail was not filed:\n" << where();
    asker.stop();
    expectEachPartOnceAndJoined();
}

}  // namespace
