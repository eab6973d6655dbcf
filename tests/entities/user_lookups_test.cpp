// The look-ups of users and accounts: the owner user of a mail row, the
// column map of its copy, the sender account of an address, a mail's file.
#include "entities/accounts/master_address.h"
#include "entities/mailfiles/mail_file_path.h"
#include "entities/users/mail_user_chk.h"
#include "entities/users/user_col_map.h"
#include "maillib/companions/main_options.h"
#include "tests/maillib/regist/station_boxes.h"

#include <gtest/gtest.h>

namespace {

using kivotest::StationBoxes;

class UserLookups : public ::testing::Test {
protected:
    UserLookups() {
        AllDEF::SetTableColumns(TableKinds::kUser, users_);
        RegisterTable(MailBoxes::kUsers, &users_);
    }
    ~UserLookups() override { RegisterTable(MailBoxes::kUsers, nullptr); }

    // A pairing of a friend with a family member's address.
    int addUser(const QString& nick, const QString& friendAddress, const QString& ownAddress,
                const QString& petKind = {}, const QString& subPetKind = {}) {
        const int row = users_.addRow(nick);
        users_.setCell(row, UserRow::kUserName, friendAddress);
        users_.setCell(row, UserRow::kMasterHost, ownAddress);
        users_.setCell(row, UserRow::kPetKind, petKind);
        users_.setCell(row, UserRow::kSubPetKind, subPetKind);
        users_.setCell(row, UserRow::kUserId, QStringLiteral("%1").arg(row, 4, 10, QLatin1Char('0')));
        return row;
    }
    int addGroup(const QString& name, const QString& ownAddress) { return addUser(name, {}, ownAddress); }

    int addMail(const QString& from, const QString& to, const QString& petKind = {}) {
        Table& box = boxes_.box(0);
        const int row = box.addRow(QStringLiteral("subject"));
        box.setCell(row, MailRow::kFrom, from);
        box.setCell(row, MailRow::kTo, to);
        box.setCell(row, MailRow::kPetKind, petKind);
        return row;
    }

    StationBoxes boxes_;
    Table users_;
};

TEST_F(UserLookups, MailUserChkFindsTheOwner) {
    const int taroForHanako = addUser(QStringLiteral("Taro"), QStringLiteral("taro@example.jp"), QStringLiteral("hanako@home.jp"));
    const int taroForJiro = addUser(QStringLiteral("Taro"), QStringLiteral("TARO@example.jp"), QStringLiteral("jiro@home.jp"));
    const int petFriend = addUser(QStringLiteral("Pet"), QStringLiteral("pet@example.jp"), QStringLiteral("hanako@home.jp"), QStringLiteral("kuma"));
    const int petFriend2 = addUser(QStringLiteral("Pet"), QStringLiteral("pet@example.jp"), QStringLiteral("hanako@home.jp"), QStringLiteral("usagi"));
    const int family = addGroup(QStringLiteral("family"), QStringLiteral("hanako@home.jp"));
    const int mine = addUser(QStringLiteral("Me"), QStringLiteral("me@example.jp"), QStringLiteral("hanako@home.jp"), {}, QStringLiteral("neko"));
    const int mine2 = addUser(QStringLiteral("Me"), QStringLiteral("me@example.jp"), QStringLiteral("hanako@home.jp"), {}, QStringLiteral("kame"));

    struct Case {
        const char* what;
        QString from, to, petKind;
        int direction, expected;
    } cases[] = {
        {"received, by From", QStringLiteral("Taro <taro@example.jp>"), QStringLiteral("hanako@home.jp"), {}, 0, taroForHanako},
        {"same friend, the family member decides", QStringLiteral("taro@example.jp"), QStringLiteral("\"Jiro\" <jiro@home.jp>"), {}, 0, taroForJiro},
        {"the friend's pet decides", QStringLiteral("pet@example.jp"), QStringLiteral("hanako@home.jp"), QStringLiteral("usagi"), 0, petFriend2},
        {"an unknown pet takes the first pairing", QStringLiteral("pet@example.jp"), QStringLiteral("hanako@home.jp"), QStringLiteral("tori"), 0, petFriend},
        {"sent, by To", QStringLiteral("hanako@home.jp"), QStringLiteral("Taro <taro@example.jp>, x@y.jp"), {}, 1, taroForHanako},
        {"sent to a group", QStringLiteral("hanako@home.jp"), QStringLiteral("family: a@b.jp, c@d.jp;"), {}, 1, family},
        {"sent, the own pet decides", QStringLiteral("hanako@home.jp"), QStringLiteral("me@example.jp"), QStringLiteral("kame"), 1, mine2},
        {"received mail is not matched by its To", QStringLiteral("nobody@else.jp"), QStringLiteral("taro@example.jp"), {}, 0, 0},
        {"nobody", QStringLiteral("stranger@else.jp"), QStringLiteral("hanako@home.jp"), {}, 0, 0},
    };
    (void)mine;
    for (const Case& c : cases) {
        const int row = addMail(c.from, c.to, c.petKind);
        MailUserInfo info;
        EXPECT_EQ(MailModule::MailUserChk(info, 0, c.direction, row, boxes_.box(0)), c.expected) << c.what;
        EXPECT_EQ(info.userRow, c.expected) << c.what;
        EXPECT_EQ(info.direction, c.direction) << c.what;
    }
}

TEST_F(UserLookups, MailUserChkOfBadRowsAndNoUsers) {
    addUser(QStringLiteral("Taro"), QStringLiteral("taro@example.jp"), QStringLiteral("hanako@home.jp"));
    const int row = addMail(QStringLiteral("taro@example.jp"), QStringLiteral("hanako@home.jp"));
    MailUserInfo info;
    EXPECT_EQ(MailModule::MailUserChk(info, 0, 0, 0, boxes_.box(0)), 0);
    EXPECT_EQ(MailModule::MailUserChk(info, 0, 0, row + 1, boxes_.box(0)), MailModule::kMailUserError);
    EXPECT_EQ(MailModule::MailUserChk(info, 0, 0, -3, boxes_.box(0)), MailModule::kMailUserError);
    // Dialog modes only look up: there is no user dialog to open.
    EXPECT_EQ(MailModule::MailUserChk(info, 1, 0, row, boxes_.box(0)), 1);
    RegisterTable(MailBoxes::kUsers, nullptr);
    EXPECT_EQ(MailModule::MailUserChk(info, 0, 0, row, boxes_.box(0)), 0);
}

TEST(UserColMapSet, DirectionChoosesFolderAndPet) {
    const MailModule::UserColumnMap received = MailModule::UserColMapSet(MailUserInfo{1, 0});
    const MailModule::UserColumnMap sent = MailModule::UserColMapSet(MailUserInfo{1, 1});
    const int mailCells[] = {16, 12, 13, 8, 7, 21, 22};
    const int receivedUser[] = {8, 10, 11, 5, 4, 17, 18};
    const int sentUser[] = {8, 10, 12, 7, 6, 17, 18};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(received[i].mailCell, mailCells[i]);
        EXPECT_EQ(sent[i].mailCell, mailCells[i]);
        EXPECT_EQ(received[i].userCell, receivedUser[i]) << i;
        EXPECT_EQ(sent[i].userCell, sentUser[i]) << i;
    }
}

TEST(MasterAddressGet, MapsToTheSendingAccount) {
    StationBoxes boxes;
    boxes.addAccount(QStringLiteral("papa"), QStringLiteral("isp.jp"), QStringLiteral("0001"));
    boxes.addAccount(QStringLiteral("kid"), QStringLiteral("isp.jp"), QStringLiteral("0002"), QStringLiteral("0001"));
    boxes.addAccount(QStringLiteral("*"), QStringLiteral("family.jp"), QStringLiteral("0003"));
    boxes.addAccount(QStringLiteral("orphan"), QStringLiteral("isp.jp"), QStringLiteral("0004"), QStringLiteral("0009"));
    MainOptions::Current().standardAccount = QStringLiteral("0001");
    struct Case {
        QString address, separator, expected;
    } cases[] = {
        {QStringLiteral("papa@isp.jp"), {}, QStringLiteral("papa@isp.jp")},
        {QStringLiteral("\"Kid\" <kid@isp.jp>"), {}, QStringLiteral("\"Kid\" <papa@isp.jp>")},
        {QStringLiteral("mama@family.jp"), {}, QStringLiteral("mama@family.jp")},
        {QStringLiteral("kid@isp.jp; papa@isp.jp"), QStringLiteral(";"), QStringLiteral("papa@isp.jp")},
        {QStringLiteral("orphan@isp.jp"), {}, QStringLiteral("orphan@isp.jp")},
        {QStringLiteral("stranger@else.jp"), {}, QStringLiteral("papa@isp.jp")},
        {QString(), {}, QStringLiteral("papa@isp.jp")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailModule::MasterAddressGet(c.address, c.separator), c.expected) << c.address.toStdString();
}

TEST(MailFilePathGet, FirstBoxHoldingTheFile) {
    StationBoxes boxes;
    boxes.folder().put(QStringLiteral("受信済/aaa"), "x");
    boxes.folder().put(QStringLiteral("送信済/aaa"), "x");
    boxes.folder().put(QStringLiteral("圧縮/bbb.lzh"), "x");
    boxes.folder().put(QStringLiteral("受信/ccc.lzh"), "x");
    struct Case {
        QString msid;
        int box;
        QString path;
    } cases[] = {
        {QStringLiteral("aaa"), 1, MailBoxPath(1) + QStringLiteral("aaa")},
        {QStringLiteral("bbb"), 4, MailBoxPath(4) + QStringLiteral("bbb.lzh")},
        {QStringLiteral("ccc"), 7, {}},
        {QStringLiteral("../受信済/aaa"), 7, {}},
        {QString(), 7, {}},
        {QStringLiteral("a*"), 7, {}},
    };
    for (const Case& c : cases) {
        int box = -5;
        EXPECT_EQ(MailModule::MailFilePathGet(c.msid, box), c.path) << c.msid.toStdString();
        EXPECT_EQ(box, c.box) << c.msid.toStdString();
    }
}

}  // namespace
