// Subject patterns set in the spam lists dialog decide the next receive run
// against Dovecot: a checked pattern deletes the matching mail on the
// provider, an unchecked one holds it there.
#include "maillib/companions/main_options.h"
#include "settings/spam/meiwaku_set_dialog.h"
#include "tests/proxy/receive/receive_road_fixture.h"

namespace receiveroad {
namespace {

TEST_F(ReceiveRoadTest, SubjectPatternsSetInTheDialogDecideTheNextRun) {
    const QByteArray sale = "From: shop@example.com\r\nSubject: big sale now\r\nMessage-Id: <s@x>\r\n\r\nbuy\r\n";
    const QByteArray held = "From: club@example.com\r\nSubject: please hold me\r\nMessage-Id: <h@x>\r\n\r\nnews\r\n";
    const QByteArray good = Mail(3, 300);
    for (const QByteArray& m : {sale, held, good}) dovecot.addMail(QStringLiteral("taro"), m);
    ASSERT_TRUE(dovecot.start());
    Accounts();
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kSpamMode, "1");
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kCheckAccounts, "0001");

    ProxyOptions options;
    MeiwakuSetDialog dialog(options, {});
    dialog.start(MeiwakuSetDialog::kFromSettings);
    dialog.lists[0].text = QStringLiteral("*hold me*");
    dialog.regist(0);
    dialog.lists[0].text = QStringLiteral("*sale*");
    dialog.regist(0);
    dialog.check(0, 0, true);
    dialog.execute();

    ASSERT_TRUE(Start());
    Receive();
    ASSERT_TRUE(EventWait::until([&] { return dovecot.mailCountOf("taro") == 1 && StoredCount() == 1; }, kRunMs));
    EXPECT_EQ(dovecot.mailsOf("taro").first(), held);
    CheckReceiveBox({Sha(good)}, true);
    ASSERT_TRUE(EventWait::until([&] {
        Table t;
        return Rows("迷惑/MeiwakuMail.inf", TableKinds::kMeiwaku, t) == 1 &&
               t.cell(1, 0) == QString::fromUtf8("保留中") && t.cell(1, 1) == QStringLiteral("please hold me");
    }, kRunMs));
}

}  // namespace
}  // namespace receiveroad
