// A mail the member's own client took goes to 受信済, and the next start's
// tidying packs it into 圧縮 when it is old (no Date, or one older than the
// packing age). While the provider still holds it (here an account that
// keeps its mail there; a run cut short leaves it there too), each later run
// must know it as stored: held there until its keep period has passed, then
// deleted there, never fetched again for the member's client.
#include "foundation/tables/rows/mail_row.h"
#include "tests/proxy/receive/member_client.h"
#include "tests/proxy/receive/receive_road_fixture.h"

#include <QDateTime>

namespace {

using namespace receiveroad;

constexpr int kUidlAndKeepOnServer = 2 | 16;
constexpr int kKeepDays = 60;  // past the packing age of 30 days

QByteArray DateLine(int daysAgo) {
    return "Date: " + QDateTime::currentDateTime().addDays(-daysAgo).toString(Qt::RFC2822Date).toLatin1() + "\r\n";
}

TEST_F(ReceiveRoadTest, AMailPackedAfterTheMemberTookItIsNotFetchedAgain) {
    const int pop3Port = kivotest::FreeLoopbackPort();
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kPop3Port, QString::number(pop3Port));
    kivotest::MemberClient client(kivotest::MemberClient::Kind::Poplib, pop3Port, "taro", "secret");
    if (const QString why = client.unavailableReason(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();

    struct Case {
        const char* name;
        QByteArray mail;
        bool stillOnTheProvider;  // after the run that meets its packed copy
    };
    const Case cases[] = {
        {"no Date: older than the keep period, deleted there", Mail(1, 800), false},
        {"40 days old: packed, but kept there for 60 days", Mail(2, 800, DateLine(40)), true},
    };
    for (const Case& c : cases) dovecot.addMail(QStringLiteral("taro"), c.mail);
    ASSERT_TRUE(dovecot.start());
    Accounts(kUidlAndKeepOnServer, 2, 0, kKeepDays);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReceiveUntil([&] { return StoredCount() == 2; }));
    // The member's client takes both: they go to 受信済.
    ASSERT_TRUE(EventWait::until([&] {
        client.take();
        return MailFiles("受信済").size() == 2;
    }, kRunMs));

    // The next start's tidying packs both.
    ASSERT_TRUE(Stop());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(EventWait::until([&] { return MailFiles("圧縮").size() == 2; }, kRunMs))
        << MailFiles("圧縮").join(' ').toStdString();
    EXPECT_TRUE(MailFiles("受信済").isEmpty());
    Table packed;
    ASSERT_EQ(Rows("圧縮/PackedMail.inf", TableKinds::kMail, packed), 2);
    for (int r = 1; r <= packed.rowCount(); ++r) {
        EXPECT_EQ(packed.cell(r, MailRow::kMasterAcountId), "0001");
        EXPECT_FALSE(packed.cell(r, MailRow::kUidl).isEmpty());
    }
    ASSERT_EQ(dovecot.mailCountOf("taro"), 2);

    // A new mail after them: once it is filed, the run has decided theirs.
    const QByteArray later = Mail(3, 800, DateLine(0));
    dovecot.addMail(QStringLiteral("taro"), later);
    ASSERT_TRUE(ReceiveUntil([&] { return StoredCount() > 0; }));
    EXPECT_TRUE(EventWait::until([&] { return dovecot.mailCountOf("taro") == 2; }, kRunMs));
    const QList<QByteArray> left = dovecot.mailsOf("taro");
    for (const Case& c : cases) EXPECT_EQ(left.contains(c.mail), c.stillOnTheProvider) << c.name;
    CheckReceiveBox({Sha(later)}, true);

    ASSERT_TRUE(client.take());
    EXPECT_FALSE(client.take());
    // Each mail once in the member's client.
    const QMap<QString, int> held = client.held();
    QStringList took;
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        took << QStringLiteral("%1 x%2").arg(it.key()).arg(it.value());
    EXPECT_EQ(took.join(' ').toStdString(), "1@example.org x1 2@example.org x1 3@example.org x1");
}

}  // namespace
