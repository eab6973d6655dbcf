// Members' clients hand mail in through the local SMTP server while the
// engine, or the main program, is killed again and again (SIGKILL), with the
// real KivoMail and KivoSock and aiosmtpd as the provider. A client that
// heard 250 counts its mail as handed in; one that did not hands it in again
// after a pause, as mail clients do. Every mail reaches the provider exactly
// once: a hand-in cut short by a kill is never filed behind its client's
// back, and a mail the station kept is one its client was told it took.
#include "tests/proxy/local_servers/local_road_fixture.h"
#include "tests/support/smtp_road_peer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace kivotest::LocalRoad;

constexpr int kClientCount = 3;
constexpr int kMailsEach = 12;
// Every third mail is large: the main program takes a while to file it, and
// the kills that wait for one land while it does.
constexpr qint64 kLargeBytes = 6 * 1024 * 1024;
constexpr int kClientSeconds = 300;

// A mail of a batch of the clients' work, by its client and its place.
struct MailOf {
    int batch, client, mail;
    QByteArray messageId() const {
        return "<hand-in-" + QByteArray::number(batch) + '-' + QByteArray::number(client) + '-' +
               QByteArray::number(mail) + "@example.jp>";
    }
    QByteArray text() const {
        const QByteArray from = client == 1 ? "jiro@example.jp" : "taro@example.jp";
        QByteArray text = "From: " + from + "\r\nTo: friend@example.org\r\nSubject: hand-in " + messageId() +
                          "\r\nMessage-ID: " + messageId() + "\r\nDate: Thu, 17 Dec 2026 10:" +
                          QByteArray::number(10 + client) + ':' + QByteArray::number(10 + mail) + " +0900\r\n\r\n";
        const QByteArray line = QByteArray(76, 'x') + "\r\n";
        const qint64 body = mail % 3 == 0 ? kLargeBytes : 2048;
        text.reserve(text.size() + body + line.size());
        while (text.size() < body) text += line;
        return text;
    }
};

// The Message-ID a mail the provider took names, "" when none.
QByteArray MessageIdOf(const QByteArray& mail) {
    static const QRegularExpression field(QStringLiteral("^Message-ID: *(<[^>]*>)"),
                                          QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    const QByteArray header = mail.left(mail.indexOf("\r\n\r\n"));
    return field.match(QString::fromLatin1(header)).captured(1).toLatin1();
}

class HandInKillRoad : public kivotest::LocalRoadStation, public ::testing::WithParamInterface<bool> {
protected:
    HandInKillRoad() { keepMainErrors = true; }
    void SetUp() override {
        ASSERT_GT(provider.port(), 0) << "aiosmtpd did not start";
        providerPort = provider.port();
        LocalRoadStation::SetUp();
    }
    void TearDown() override {
        if (HasFailure()) std::fprintf(stderr, "%s\n", main.standardError().toUtf8().constData());
        for (const auto& client : clients)
            if (client->state() != QProcess::NotRunning) client->kill();
        for (const auto& client : clients) client->waitForFinished(5000);
        LocalRoadStation::TearDown();
        if (const qint64 engine = kivotest::StationProgramProcess(QStringLiteral("KivoSock")))
            ::kill(pid_t(engine), SIGKILL);
    }

    QString sendBox() const { return station.folder().file(QStringLiteral("送信")); }

    // A new batch of the clients' work: each client hands in its mails one
    // after another.
    void startClients() {
        collect();
        clients.clear();
        const int batch = batches++;
        for (int c = 0; c < kClientCount; ++c) {
            QStringList files;
            for (int m = 0; m < kMailsEach; ++m) {
                const MailOf mail{batch, c, m};
                const QByteArray text = mail.text();
                if (m % 3 == 0) largeSizes.insert(text.size());
                QFile file(work.filePath(QStringLiteral("mail-%1-%2-%3.eml").arg(batch).arg(c).arg(m)));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                ASSERT_EQ(file.write(text), text.size());
                files << file.fileName();
                handedIn << mail.messageId();
            }
            auto client = std::make_unique<QProcess>();
            client->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            client->setProcessEnvironment(clientEnvironment);
            client->start(python, QStringList{kivotest::LocalRoad::kClients, QStringLiteral("hand-in-retrying"),
                                              QString::number(smtpPort), QString::number(kClientSeconds)} +
                                      files);
            ASSERT_TRUE(client->waitForStarted(10000));
            clients.push_back(std::move(client));
        }
    }
    bool clientsDone() const {
        for (const auto& client : clients)
            if (client->state() != QProcess::NotRunning) return false;
        return true;
    }
    // What the clients said so far, a line a mail; how many lines.
    int collect() {
        for (const auto& client : clients) said += QString::fromUtf8(client->readAllStandardOutput());
        return int(said.count(u'\n'));
    }

    // A large mail's text lies whole in the engine's file: the main program
    // is filing it, or about to.
    bool largeMailWhole() const {
        for (const QFileInfo& file : QDir(sendBox()).entryInfoList({QStringLiteral("SSM*.TMP")}, QDir::Files))
            if (largeSizes.contains(file.size())) return true;
        return false;
    }

    // Kills the engine and waits for the main program to start another; or
    // kills the main program, waits for its engine to end, starts it again.
    ::testing::AssertionResult kill(bool mainProgram) {
        const qint64 engine = kivotest::StationProgramProcess(QStringLiteral("KivoSock"));
        if (engine == 0) return ::testing::AssertionFailure() << "no engine runs";
        if (mainProgram) {
            main.kill();
            if (!EventWait::until([] { return KivoMapActiveChk(SlotSock) == 0; }, kivotest::kRoadWaitMs))
                return ::testing::AssertionFailure() << "the engine outlived its main program";
            if (!main.start(QStringLiteral("KivoMail"))) return ::testing::AssertionFailure() << "KivoMail did not start";
        } else {
            ::kill(pid_t(engine), SIGKILL);
        }
        if (!EventWait::until(
                [&] {
                    const qint64 again = kivotest::StationProgramProcess(QStringLiteral("KivoSock"));
                    return again != 0 && again != engine && kivotest::Greeting(smtpPort).startsWith("220");
                },
                kivotest::kRoadWaitMs))
            return ::testing::AssertionFailure() << "the local SMTP server did not come back";
        return ::testing::AssertionSuccess();
    }

    // Sends what waits in 送信 and waits for the run to take it out.
    ::testing::AssertionResult sendWaiting() {
        const QStringList waiting = IndexIds(MailBoxes::kSend);
        if (waiting.isEmpty()) return ::testing::AssertionSuccess();
        kivotest::PopUpSlot popUp;
        if (!popUp.command(QStringLiteral("Command\tSEND\t")))
            return ::testing::AssertionFailure() << "the send was not asked for";
        const bool sent = EventWait::until(
            [&] {
                const QStringList now = IndexIds(MailBoxes::kSend);
                for (const QString& id : waiting)
                    if (now.contains(id)) return false;
                return true;
            },
            kivotest::kRoadWaitMs);
        if (!sent)
            return ::testing::AssertionFailure() << "still waiting: " << IndexIds(MailBoxes::kSend).join(' ').toStdString();
        EventWait::pumpFor(500);
        return ::testing::AssertionSuccess();
    }

    kivotest::SmtpPeer provider{QStringLiteral("take")};
    QTemporaryDir work;
    std::vector<std::unique_ptr<QProcess>> clients;
    int batches = 0;
    QSet<qint64> largeSizes;
    QList<QByteArray> handedIn;
    QString said;
};

// The kills come through the clients' work, a new batch of it whenever the
// clients are through before the kills: each after another mail was handed
// in, when a large mail lies whole in the engine's file or at a moment of
// the clients' work. After each the station sends what waits, so a mail
// filed behind its client's back would be gone before the client hands it
// in again.
TEST_P(HandInKillRoad, EveryHandedInMailReachesTheProviderOnce) {
    const bool mainProgram = GetParam();
    const int rounds = mainProgram ? 4 : 8;
    std::mt19937 pick(mainProgram ? 77 : 7);
    startClients();
    int heardBefore = 0;
    for (int kills = 0; kills < rounds;) {
        if (clientsDone()) startClients();
        EventWait::until([&] { return collect() > heardBefore || clientsDone(); }, kivotest::kRoadWaitMs);
        if (kills % 2 == 0)
            EventWait::until([&] { return largeMailWhole() || clientsDone(); }, 60000);
        else
            EventWait::pumpFor(std::uniform_int_distribution<int>(100, 1200)(pick));
        if (clientsDone()) continue;
        ASSERT_TRUE(kill(mainProgram)) << "kill " << kills;
        ++kills;
        heardBefore = collect();
        ASSERT_TRUE(sendWaiting()) << "after kill " << kills;
    }
    ASSERT_TRUE(EventWait::until([&] { return clientsDone(); }, (kClientSeconds + 60) * 1000));
    collect();

    // Every client heard its mails taken, some after handing them in again.
    const QStringList lines = said.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), handedIn.size()) << said.toStdString();
    int again = 0;
    for (const QString& line : lines) {
        EXPECT_TRUE(line.contains(QStringLiteral(" heard "))) << line.toStdString();
        again += line.section(u' ', -1).toInt() - 1;
    }
    std::fprintf(stderr, "%d kills, %d batches, %d mails handed in again\n", rounds, batches, again);

    ASSERT_TRUE(sendWaiting());
    EXPECT_TRUE(EventWait::until([&] { return provider.received() >= handedIn.size(); }, kivotest::kRoadWaitMs));
    // A second copy would follow its first within the run.
    EventWait::pumpFor(2000);
    QHash<QByteArray, int> copies;
    for (int n = 1; n <= provider.received(); ++n) ++copies[MessageIdOf(provider.mail(n))];
    for (const QByteArray& id : handedIn) EXPECT_EQ(copies.value(id), 1) << id.toStdString();
    EXPECT_EQ(provider.received(), handedIn.size());
    EXPECT_TRUE(IndexIds(MailBoxes::kSend).isEmpty());
    // Nothing of a hand-in cut short is left beside the mails.
    const QStringList left = QDir(sendBox()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.filter(QRegularExpression(QStringLiteral("SSM"))).isEmpty()) << left.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EngineOrMain, HandInKillRoad, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "MainProgram" : "Engine");
                         });

// What kills leave in 送信 as the station starts again: a mail the engine
// put in place (its client heard 250) whose row the killed main program
// never wrote, with its envelope; and a hand-in whose main program's copy
// was never put in place (its client heard nothing).
class HandInLeftoversRoad : public kivotest::LocalRoadStation {
protected:
    void SetUp() override {
        ASSERT_GT(provider.port(), 0) << "aiosmtpd did not start";
        providerPort = provider.port();
        LocalRoadStation::SetUp();
    }
    void moreMail() override {
        const QByteArray heard = "From: taro@example.jp\r\nTo: friend@example.org\r\nSubject: heard\r\n"
                                 "Message-ID: <heard@example.jp>\r\n\r\nkept\r\n";
        const QByteArray unheard = "From: taro@example.jp\r\nTo: friend@example.org\r\nSubject: unheard\r\n"
                                   "Message-ID: <unheard@example.jp>\r\n\r\nnot kept\r\n";
        station.folder().put(QStringLiteral("送信/") + kKept, heard);
        station.folder().put(QStringLiteral("送信/") + kKept + ".rcpt", "friend@example.org\r\nblind@example.net\r\n");
        for (const QString& name : {QStringLiteral("SSM7.TMP"), QStringLiteral(".SSM7.TMP")}) {
            station.folder().put(QStringLiteral("送信/") + name, unheard);
            station.folder().put(QStringLiteral("送信/") + name + ".rcpt", "friend@example.org\r\n");
        }
    }
    const QString kKept = QStringLiteral("0123456789abcdef0123456789abcdef");
    kivotest::SmtpPeer provider{QStringLiteral("take")};
};

TEST_F(HandInLeftoversRoad, TheNextStartSendsTheMailItsClientHeardTakenAndNoOther) {
    EXPECT_EQ(IndexIdsOnce(MailBoxes::kSend, 1), QStringList{kKept});
    EXPECT_EQ(MailFiles(MailBoxes::kSend), (QStringList{kKept, kKept + ".rcpt"}));
    EXPECT_TRUE(QDir(station.folder().file(QStringLiteral("送信"))).entryList({".*"}, QDir::Files | QDir::Hidden).isEmpty());
    {
        kivotest::PopUpSlot popUp;
        ASSERT_TRUE(popUp.command(QStringLiteral("Command\tSEND\t")));
        ASSERT_TRUE(EventWait::until([&] { return provider.received() == 1; }, kivotest::kRoadWaitMs));
    }
    EXPECT_EQ(MessageIdOf(provider.mail(1)), "<heard@example.jp>");
    EXPECT_EQ(provider.envelope(1), (QStringList{"taro@example.jp", "friend@example.org", "blind@example.net"}));
    EventWait::pumpFor(2000);
    EXPECT_EQ(provider.received(), 1);
}

}  // namespace
