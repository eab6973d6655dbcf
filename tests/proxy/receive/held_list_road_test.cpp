// Decisions given to held mail in the held list reach the next check against
// Dovecot: 削除待 deletes the mail on the provider, 取込待 files it, and a
// mail left 保留中 stays on the provider.
#include "foundation/tables/row_copy.h"
#include "foundation/tables/table_registry.h"
#include "settings/held/meiwaku_list_cmd.h"
#include "tests/proxy/receive/receive_road_fixture.h"

namespace receiveroad {
namespace {

TEST_F(ReceiveRoadTest, HeldMailDecisionsReachTheNextCheck) {
    const auto HeldStates = [&] {
        Table t;
        Rows("迷惑/MeiwakuMail.inf", TableKinds::kMeiwaku, t);
        std::string out = "provider " + std::to_string(dovecot.mailsOf("hana").size()) + ", stored " +
                          std::to_string(StoredCount()) + ", held:";
        for (int r = 1; r <= t.rowCount(); ++r) out += " [" + (t.cell(r, 0) + " " + t.cell(r, 1)).toStdString() + "]";
        return out;
    };
    const QByteArray toDelete = Mail(11, 120);
    const QByteArray toFetch = Mail(12, 140);
    const QByteArray toKeep = Mail(13, 160);
    for (const QByteArray& m : {toDelete, toFetch, toKeep}) dovecot.addMail(QStringLiteral("hana"), m);
    ASSERT_TRUE(dovecot.start());
    Accounts(2, 2 + 4);
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kCheckAccounts, "00010002");
    ASSERT_TRUE(Start());
    Receive();
    Table held;
    ASSERT_TRUE(EventWait::until([&] {
        Table t;
        return Rows("迷惑/MeiwakuMail.inf", TableKinds::kMeiwaku, t) == 3;
    }, kRunMs));
    ::kill(pid_t(station.processId()), SIGTERM);
    ASSERT_TRUE(station.waitForExit(30000));
    ASSERT_EQ(dovecot.mailsOf("hana").size(), 3);

    // The family's decisions, given in the list as the mailbox window shows it.
    ASSERT_EQ(Rows("迷惑/MeiwakuMail.inf", TableKinds::kMeiwaku, held), 3);
    RegisterTable(MailBoxes::kSpam, &held);
    Table list;
    AllDEF::SetTableColumns(TableKinds::kMeiwaku, list);
    const auto rowOf = [&](const QByteArray& mail) {
        const QString subject = QString::fromLatin1(mail.mid(mail.indexOf("Subject: ") + 9).split('\r').first());
        for (int r = 1; r <= held.rowCount(); ++r)
            if (held.cell(r, 1) == subject) return r;
        return 0;
    };
    for (int r = 1; r <= held.rowCount(); ++r) LVModule::CopyRow(list, held, r, -1, -1);
    const auto decide = [&](const QByteArray& mail, int command) {
        for (int r = 1; r <= list.rowCount(); ++r) list.setSelected(r, r == rowOf(mail));
        TreeForm::MeiwakuListCmd(list, command, {});
    };
    decide(toDelete, HeldListCommands::kDelete);
    decide(toFetch, HeldListCommands::kFetch);
    RegisterTable(MailBoxes::kSpam, nullptr);
    ASSERT_TRUE(HeldStates().find("削除待") != std::string::npos) << HeldStates();

    ASSERT_TRUE(Start());
    Receive();
    // The mails are read only once the counts allow it.
    ASSERT_TRUE(EventWait::until([&] {
        return StoredCount() == 1 && dovecot.mailCountOf("hana") <= 2 && !dovecot.mailsOf("hana").contains(toDelete);
    }, kRunMs)) << HeldStates();
    EXPECT_TRUE(dovecot.mailsOf("hana").contains(toKeep));
    CheckReceiveBox({Sha(toFetch)}, true);
}

}  // namespace
}  // namespace receiveroad
