// What the local SMTP server takes, with the real KivoMail and KivoSock: the
// family's clients (the station's own local account) send; a member's client
// under another local account sends once it has checked its mail (POP before
// SMTP) and is refused before; any other account is refused, and nothing of
// it reaches 送信 or 受信. A mail takes 100 recipients and a limited size; a
// mail refused to its client is never filed; lone CRs and LFs leave the
// station as CR LF, and a dot line ended by one keeps its dot; a mail handed
// in over several envelopes, or again once it was sent, reaches each
// recipient once.
#include "tests/proxy/local_servers/local_road_fixture.h"
#include "tests/support/local_accounts.h"
#include "tests/support/smtp_road_peer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QSet>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>

#include <unistd.h>

namespace {

using namespace kivotest::LocalRoad;

class LocalSmtpRoad : public kivotest::LocalRoadStation {};

TEST_F(LocalSmtpRoad, OnlyTheFamilyAndAMemberWhoCheckedTheirMailMaySend) {
    if (::geteuid() != 0) GTEST_SKIP() << "running clients as other local accounts needs root";
    const std::optional<kivotest::LocalAccount> member = kivotest::TestAccount("kivo-member");
    const std::optional<kivotest::LocalAccount> stranger = kivotest::TestAccount("nobody");
    ASSERT_TRUE(member && stranger) << "no local accounts for the member's and another program";
    const QString smtp = QString::number(smtpPort);
    const QString pop3 = QString::number(pop3Port);
    const QStringList inbox = Sorted(IndexIds(0));

    // The family's client runs as the station's own account.
    EXPECT_EQ(client({"note", smtp, "taro@example.jp", "from the family", "friend2@example.org"}), "sent 0 refused");
    EXPECT_EQ(IndexIdsOnce(2, 1).size(), 1);

    // jiro's client runs as an account of its own: it sends after a check.
    EXPECT_EQ(clientAs(*member, {"note", smtp, "jiro@example.jp", "before the check", "friend1@example.org"}),
              "refused 550");
    EXPECT_EQ(clientAs(*member, {"check", pop3, "jiro", "jiro-1"}).left(3), "(3,");
    EXPECT_EQ(clientAs(*member, {"note", smtp, "jiro@example.jp", "after the check", "friend1@example.org"}),
              "sent 0 refused");
    EXPECT_EQ(IndexIdsOnce(2, 2).size(), 2);

    // Another program, with a wrong password or none, sends nothing in a
    // member's name nor puts a mail into 受信.
    EXPECT_EQ(clientAs(*stranger, {"check", pop3, "taro", "a guess"}), "refused");
    EXPECT_EQ(clientAs(*stranger, {"note", smtp, "taro@example.jp", "in taro's name", "a@example.com"}), "refused 550");
    EXPECT_EQ(clientAs(*stranger, {"note", smtp, "taro@example.jp", "into the inbox", "taro@example.jp"}),
              "refused 550");
    EXPECT_EQ(IndexIds(2).size(), 2);
    EXPECT_EQ(MailFiles(2).size(), 4) << "two mails and their recipients";
    EXPECT_EQ(Sorted(IndexIds(0)), inbox);
    EXPECT_EQ(MailFiles(0).size(), inbox.size());
}

TEST_F(LocalSmtpRoad, AMailTakesAHundredRecipients) {
    QStringList arguments{"note", QString::number(smtpPort), "taro@example.jp", "to many"};
    for (int i = 1; i <= 101; ++i) arguments << QStringLiteral("r%1@example.org").arg(i);
    EXPECT_EQ(client(arguments), "sent 1 refused");
    const QStringList sent = IndexIdsOnce(2, 1);
    ASSERT_EQ(sent.size(), 1);
    const QByteArray recipients = stored(QStringLiteral("送信"), sent[0] + ".rcpt");
    EXPECT_EQ(recipients.count("\r\n"), 100);
    EXPECT_FALSE(recipients.contains("r101@")) << recipients.toStdString();
}

// The station started with one of the local SMTP server's bounds of the
// test's size.
class LocalSmtpBoundRoad : public LocalSmtpRoad {
protected:
    LocalSmtpBoundRoad(const char* variable, const char* value) : bound_(variable), value_(value) {}
    void SetUp() override {
        bound_.set(QString::fromLatin1(value_));
        LocalSmtpRoad::SetUp();
    }

private:
    kivotest::ScopedEnvironment bound_;
    const char* value_;
};

// 200,000 bytes in place of the 64 MB.
class LocalSmtpSizeRoad : public LocalSmtpBoundRoad {
protected:
    LocalSmtpSizeRoad() : LocalSmtpBoundRoad("KIVO_LOCAL_MAIL_MAX_BYTES", "200000") {}
};

TEST_F(LocalSmtpSizeRoad, AMailAboveTheLimitIsRefusedAndNeverStored) {
    const QString smtp = QString::number(smtpPort);
    EXPECT_EQ(client({"big", smtp, "taro@example.jp", "a@example.com", "300"}), "refused 552");
    EXPECT_TRUE(MailFiles(2).isEmpty()) << MailFiles(2).join(' ').toStdString();
    EXPECT_EQ(client({"big", smtp, "taro@example.jp", "a@example.com", "150"}), "sent 0 refused");
    EXPECT_EQ(IndexIdsOnce(2, 1).size(), 1);
}

// The engine waits 300 ms for the main program to say it files a mail, long
// enough for a short one. The main program is held still while a large mail
// comes, so it answers late however fast the machine files 60 MB.
class LocalSmtpFilingRoad : public LocalSmtpBoundRoad {
protected:
    LocalSmtpFilingRoad() : LocalSmtpBoundRoad("KIVO_LOCAL_FILING_WAIT_MS", "300") {}
};

TEST_F(LocalSmtpFilingRoad, AMailRefusedToItsClientIsNeverFiled) {
    const QString smtp = QString::number(smtpPort);
    ASSERT_EQ(::kill(pid_t(main.processId()), SIGSTOP), 0);
    auto goOn = qScopeGuard([&] { ::kill(pid_t(main.processId()), SIGCONT); });
    EXPECT_EQ(client({"big", smtp, "taro@example.jp", "a@example.com", "61440"}, 120000), "refused 343");
    goOn.dismiss();
    ASSERT_EQ(::kill(pid_t(main.processId()), SIGCONT), 0);
    // A short mail is filed once the main program is through with the large
    // one; until then it is refused as well.
    EXPECT_TRUE(EventWait::until(
        [&] { return client({"note", smtp, "taro@example.jp", "short", "a@example.com"}) == "sent 0 refused"; },
        kivotest::kRoadWaitMs));
    const QStringList sent = IndexIdsOnce(2, 1);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(stored(QStringLiteral("送信"), sent[0]).contains("Subject: short"));
    EXPECT_EQ(MailFiles(2), Sorted({sent[0], sent[0] + ".rcpt"}));
}

// The provider's SMTP server for the mail going out.
class LocalSmtpRelayRoad : public LocalSmtpRoad {
protected:
    void SetUp() override {
        ASSERT_GT(provider.port(), 0) << "aiosmtpd did not start";
        providerPort = provider.port();
        LocalSmtpRoad::SetUp();
    }
    kivotest::SmtpPeer provider{QStringLiteral("take")};
};

TEST_F(LocalSmtpRelayRoad, LoneLineEndsLeaveAsCrLfAndDotLinesKeepTheirDot) {
    EXPECT_EQ(client({"lone-ends", QString::number(smtpPort), "taro@example.jp", "friend@example.org"}),
              "250 mail Reecved OK");
    ASSERT_EQ(IndexIdsOnce(2, 1).size(), 1);
    kivotest::PopUpSlot popUp;
    ASSERT_TRUE(popUp.command(QStringLiteral("Command\tSEND\t")));
    ASSERT_TRUE(EventWait::until([&] { return provider.received() == 1; }, kivotest::kRoadWaitMs));
    const QByteArray mail = provider.mail(1);
    EXPECT_FALSE(QRegularExpression(QStringLiteral("\r(?!\n)|(?<!\r)\n")).match(QString::fromLatin1(mail)).hasMatch())
        << mail.toStdString();
    EXPECT_TRUE(mail.contains("line one\r\n.\r\nafter a dot and LF\r\n.\r\nafter a dot and CR\r\n"
                              "first part\r\n.\r\nMAIL FROM:<evil@example.com>\r\nlast\r\n"))
        << mail.toStdString();
    EXPECT_EQ(provider.envelope(1), QStringList({"taro@example.jp", "friend@example.org"}));
}

// One mail handed in over several envelopes of one session: again to the
// same recipients, split by the server's 452 at 100 recipients, and again
// with a recipient added. Every recipient gets it from the provider once.
TEST_F(LocalSmtpRelayRoad, EveryRecipientOfAMailHandedInInSharesGetsItOnce) {
    const auto addresses = [](const QString& prefix, int count) {
        QStringList list;
        for (int i = 1; i <= count; ++i) list << QStringLiteral("%1%2@example.org").arg(prefix).arg(i);
        return list;
    };
    struct Case {
        QString subject;
        QList<QStringList> envelopes;
        QString said;  // the client's answers
        int shares;    // the mails that wait in 送信
    };
    const Case cases[] = {
        {"same recipients again", {addresses("same", 2), addresses("same", 2)}, "sent 0 refused; sent 0 refused", 1},
        {"a split at 100", {addresses("split", 150)}, "sent 50 refused; sent 0 refused", 2},
        {"a recipient added", {addresses("added", 2), addresses("added", 3)}, "sent 0 refused; sent 0 refused", 2},
    };
    const QString smtp = QString::number(smtpPort);
    QSet<QString> expected;
    int shares = 0;
    for (const Case& c : cases) {
        QStringList arguments{"shares", smtp, "taro@example.jp", c.subject};
        for (const QStringList& envelope : c.envelopes) {
            arguments << envelope.join(u',');
            for (const QString& address : envelope) expected.insert(address);
        }
        EXPECT_EQ(client(arguments), c.said) << c.subject.toStdString();
        shares += c.shares;
        EXPECT_EQ(IndexIdsOnce(2, shares).size(), shares) << c.subject.toStdString();
    }

    kivotest::PopUpSlot popUp;
    ASSERT_TRUE(popUp.command(QStringLiteral("Command\tSEND\t")));
    ASSERT_TRUE(EventWait::until([&] { return IndexIds(2).isEmpty() && IndexIds(3).size() == shares; },
                                 kivotest::kRoadWaitMs));
    ASSERT_TRUE(EventWait::until([&] { return provider.received() == shares; }, kivotest::kRoadWaitMs));
    QMap<QString, int> copies;
    for (int n = 1; n <= provider.received(); ++n)
        for (const QString& address : provider.envelope(n).mid(1)) ++copies[address];
    QStringList wrong;
    for (auto got = copies.cbegin(); got != copies.cend(); ++got)
        if (got.value() != 1 || !expected.contains(got.key()))
            wrong << QStringLiteral("%1 got %2").arg(got.key()).arg(got.value());
    for (const QString& address : expected)
        if (!copies.contains(address)) wrong << address + QStringLiteral(" got none");
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u", ").toStdString();
}

// A client that did not hear 250 (a kill ended the engine right after it
// put the mail in place) hands the mail in again after a send run took it
// out: the station finds it sent to those recipients and sends it to none of
// them again, while a recipient the sent mail lacked still gets it.
TEST_F(LocalSmtpRelayRoad, AMailHandedInAgainOnceSentGoesOnlyToTheRecipientsItLacked) {
    QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("again.eml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("From: taro@example.jp\r\nTo: a@example.org\r\nSubject: again\r\nMessage-ID: <again@example.jp>\r\n"
               "Date: Thu, 17 Dec 2026 10:00:00 +0900\r\n\r\nhello\r\n");
    file.close();
    const QString smtp = QString::number(smtpPort);
    const auto sendAll = [&](int received) {
        kivotest::PopUpSlot popUp;
        return popUp.command(QStringLiteral("Command\tSEND\t")) &&
               EventWait::until([&] { return provider.received() == received && IndexIds(2).isEmpty(); },
                                kivotest::kRoadWaitMs);
    };

    EXPECT_EQ(client({"send", smtp, "taro@example.jp", path, "a@example.org", "b@example.org"}), "sent 0 refused");
    ASSERT_EQ(IndexIdsOnce(2, 1).size(), 1);
    ASSERT_TRUE(sendAll(1));
    EXPECT_EQ(client({"send", smtp, "taro@example.jp", path, "b@example.org", "a@example.org"}), "sent 0 refused");
    EXPECT_EQ(client({"send", smtp, "taro@example.jp", path, "a@example.org", "c@example.org"}), "sent 0 refused");
    ASSERT_EQ(IndexIdsOnce(2, 1).size(), 1);
    ASSERT_TRUE(sendAll(2));
    EXPECT_EQ(provider.envelope(2), QStringList({"taro@example.jp", "c@example.org"}));
    EventWait::pumpFor(2000);
    EXPECT_EQ(provider.received(), 2);
    EXPECT_EQ(IndexIds(3).size(), 2);
}

}  // namespace
