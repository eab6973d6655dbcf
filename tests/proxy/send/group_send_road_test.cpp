// A group made in the group dialog used as a recipient: with "グループ展開
// モード" on, the send run gives the SMTP server one RCPT per member and the
// members in the To header.
#include "entities/groups/group_form.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/user_row.h"
#include "tests/proxy/send/send_road_fixture.h"

namespace {

using kivotest::SmtpPeer;

// Follows a group from the dialog to the SMTP server. The fixture registers its own user table and
// address book, GroupForm offers their entries and saves the chosen ones as "Family", and the send
// run must turn that name into addresses. The group therefore has to be saved before the mail is
// sent.
class GroupSendRoad : public kivotest::SendRoadTest {
protected:
    GroupSendRoad() {
        AllDEF::SetTableColumns(TableKinds::kUser, groupUsers_);
        AllDEF::SetTableColumns(TableKinds::kAddress, groupBook_);
        RegisterTable(MailBoxes::kUsers, &groupUsers_);
        RegisterTable(MailBoxes::kAddressBook, &groupBook_);
    }
    ~GroupSendRoad() override {
        // The registry was given the addresses of these members, so they are taken out before the
        // tables are destroyed.
        RegisterTable(MailBoxes::kUsers, nullptr);
        RegisterTable(MailBoxes::kAddressBook, nullptr);
    }
    Table groupUsers_, groupBook_;
};

TEST_F(GroupSendRoad, MailToTheGroupReachesEveryMember) {
    SmtpPeer peer("take");
    ASSERT_GT(peer.port(), 0);
    standardAccount(peer);
    const int user = groupUsers_.addRow(QStringLiteral("Hanako"));
    groupUsers_.setCell(user, UserRow::kUserName, QStringLiteral("hanako@example.com"));
    groupUsers_.setCell(user, UserRow::kMasterHost, QStringLiteral("taro@example.jp"));
    const int entry = groupBook_.addRow(QStringLiteral("Jiro"));
    groupBook_.setCell(entry, AddressRow::kUserName, QStringLiteral("jiro@example.com"));

    GroupForm group;
    group.PostKind = QStringLiteral("KING");
    group.Start();
    group.groupText = QStringLiteral("Family");
    // One user and one address book entry make two rows, checked below as 0 and 1.
    ASSERT_EQ(group.userList.rowCount(), 2);
    group.SetChecked(0, true);
    group.SetChecked(1, true);
    group.Save();
    ASSERT_GT(group.result, 0);

    options.groupExpand = 1;
    // "Family:;" is a mail group with no addresses inside, so the members can reach the server
    // only through the saved group.
    putSendMail("GRP1", "From: taro@example.jp\r\nTo: Family:;\r\nSubject: family\r\n\r\nhello\r\n", "family",
                "Family:;");
    ASSERT_TRUE(sendAndWait()) << transcript().toStdString();
    ASSERT_EQ(peer.received(), 1) << transcript().toStdString();
    // The sender comes first, then the recipients; one delivery carries both members.
    EXPECT_EQ(peer.envelope(1), QStringList({"taro@example.jp", "hanako@example.com", "jiro@example.com"}));
    const QByteArray sent = peer.mail(1);
    // Neither address stood in the mail as written, so finding it here proves the expansion.
    EXPECT_TRUE(sent.contains("hanako@example.com")) << sent.toStdString();
    EXPECT_TRUE(sent.contains("jiro@example.com")) << sent.toStdString();
    EXPECT_TRUE(inBox(MailBoxes::kSent, "GRP1"));
}

}  // namespace
