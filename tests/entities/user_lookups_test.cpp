// The look-ups of users and accounts: the owner user of a mail row, the
// column map of its copy, the sender account of an address, a mail's file.
#include "entities/accounts/master_address.h"
#include "entities/mailfiles/mail_file_path.h"
#include "entities/users/mail_user_chk.h"
#include "entities/users/pet_names.h"
#include "entities/users/user_col_map.h"
#include "foundation/text/mail_address.h"
#include "maillib/companions/main_options.h"
#include "tests/maillib/regist/station_boxes.h"

#include <gtest/gtest.h>

namespace {

using kivotest::StationBoxes;

// Runs the user, account and mail file look-ups against small in-memory tables and a test folder,
// and compares the results with fixed expectations. The fixture registers one user table and adds
// two accounts, and its tests fill in user rows and mails before they call MailUserChk. That call
// reports twice, through its return value and through the MailUserInfo record it fills, so the
// tests check both. Rows count from 1, which leaves 0 free to mean that no user was found. The
// plain tests after the fixture's own need no user table; they cover the column map, the pet name
// texts, the sending address and the file path.
class UserLookups : public ::testing::Test {
protected:
    // The columns must be set before a row is added, because the helpers below write cells by
    // column. Registration hands over a pointer to users_, so MailUserChk sees rows that are added
    // later without registering again.
    UserLookups() {
        AllDEF::SetTableColumns(TableKinds::kUser, users_);
        RegisterTable(MailBoxes::kUsers, &users_);
        boxes_.addAccount(QStringLiteral("hanako"), QStringLiteral("home.jp"), QStringLiteral("0001"));
        // The fourth argument ties this account to the parent account 0001, which makes jiro the
        // child in the cases below. Hanako's account has no parent.
        boxes_.addAccount(QStringLiteral("jiro"), QStringLiteral("home.jp"), QStringLiteral("0002"),
                          QStringLiteral("0001"));
        MainOptions::Current().standardAccount = QStringLiteral("0001");
    }
    // The registered pointer refers to a member of this fixture, so it is withdrawn before users_
    // is destroyed. Otherwise the next look-up would read a dead table.
    ~UserLookups() override { RegisterTable(MailBoxes::kUsers, nullptr); }

    // A pairing of a friend with a family member's address (the own address
    // and the one the friend's mail arrives at are the same here).
    int addUser(const QString& nick, const QString& friendAddress, const QString& ownAddress,
                const QString& petKind = {}, const QString& subPetKind = {}) {
        const int row = users_.addRow(nick);
        users_.setCell(row, UserRow::kUserName, friendAddress);
        users_.setCell(row, UserRow::kMasterHost, ownAddress);
        users_.setCell(row, UserRow::kOriginalHost, ownAddress);
        users_.setCell(row, UserRow::kPetKind, petKind);
        users_.setCell(row, UserRow::kSubPetKind, subPetKind);
        // The ID is the row number in decimal, padded with zeros to four digits: row 3 gets
        // "0003".
        users_.setCell(row, UserRow::kUserId, QStringLiteral("%1").arg(row, 4, 10, QLatin1Char('0')));
        return row;
    }
    // A group is a user row with empty addresses whose kGroupInfo cell lists the members,
    // separated by commas.
    int addGroup(const QString& name, const QString& members) {
        const int row = addUser(name, {}, {});
        users_.setCell(row, UserRow::kGroupInfo, members);
        return row;
    }

    // Appends a mail to box 0 and returns its row. The title is passed as the row's name, and the
    // type stays empty unless a test needs a PostPet mail.
    int addMail(const QString& from, const QString& to, const QString& petKind = {}, const QString& title = {},
                const QString& type = {}) {
        Table& box = boxes_.box(0);
        const int row = box.addRow(title);
        box.setCell(row, MailRow::kFrom, from);
        box.setCell(row, MailRow::kTo, to);
        box.setCell(row, MailRow::kPetKind, petKind);
        box.setCell(row, MailRow::kType, type);
        return row;
    }

    StationBoxes boxes_;
    Table users_;
};

TEST_F(UserLookups, MailUserChkFindsTheOwner) {
    const int taroForHanako = addUser(QStringLiteral("Taro"), QStringLiteral("taro@example.jp"), QStringLiteral("hanako@home.jp"));
    // Same friend as the row above but paired with jiro, so the friend's address alone cannot
    // decide between the two rows. The capitals also check that case is ignored, since the mails
    // write taro in small letters.
    const int taroForJiro = addUser(QStringLiteral("Taro"), QStringLiteral("TARO@example.jp"), QStringLiteral("jiro@home.jp"));
    const int shop = addUser(QStringLiteral("Shop"), QStringLiteral("*@shop.jp"), QStringLiteral("hanako@home.jp"));
    // Friend is no account here and jiro is, so a mail to "Family:;" has to pick the second member
    // as the own address.
    addGroup(QStringLiteral("Family"), QStringLiteral("\"Friend\" <friend@else.jp>,jiro@home.jp"));
    // The domain is asked for at run time, so the case with the bare name "kenji" holds whatever
    // the default domain is.
    const int kenji = addUser(QStringLiteral("Kenji"), QStringLiteral("kenji@") + AllDEF::DefaultDomainGet(),
                              QStringLiteral("hanako@home.jp"));
    const int kenShop = addUser(QStringLiteral("Ken"), QStringLiteral("ken+shop@gmail.com"), QStringLiteral("hanako@home.jp"));
    const int pat = addUser(QStringLiteral("Pat"), QStringLiteral("pat.o'hara@example.com"), QStringLiteral("hanako@home.jp"));
    addUser(QStringLiteral("Stranger"), QStringLiteral("shop@gmail.com"), QStringLiteral("hanako@home.jp"));
    addUser(QStringLiteral("Another"), QStringLiteral("hara@example.com"), QStringLiteral("hanako@home.jp"));

    struct Case {
        const char* what;
        QString from, to;
        // Direction 0 is a received mail, where From is the friend, and 1 a sent one, where To is.
        // An mlInfo of 1 marks a received mail whose To is not an own address; in that case the
        // known sender taro still gives 0.
        int direction, expected, mlInfo;
        QString acountId;
    } cases[] = {
        {"received, by From", QStringLiteral("Taro <taro@example.jp>"), QStringLiteral("hanako@home.jp"), 0,
         taroForHanako, 0, QStringLiteral("0001")},
        {"to the child: its own pairing", QStringLiteral("taro@example.jp"), QStringLiteral("\"Jiro\" <jiro@home.jp>"),
         0, taroForJiro, 0, QStringLiteral("0002")},
        {"a wildcard user", QStringLiteral("sale@shop.jp"), QStringLiteral("hanako@home.jp"), 0, shop, 0,
         QStringLiteral("0001")},
        {"to a group: the own address from its members", QStringLiteral("taro@example.jp"),
         QStringLiteral("Family:;"), 0, taroForJiro, 0, QStringLiteral("0002")},
        {"a correspondent without @ gets the default domain", QStringLiteral("kenji"), QStringLiteral("hanako@home.jp"),
         0, kenji, 0, QStringLiteral("0001")},
        {"to an address not the account's own", QStringLiteral("taro@example.jp"), QStringLiteral("list@ml.jp"), 0, 0,
         1, QStringLiteral("0001")},
        {"nobody", QStringLiteral("stranger@else.jp"), QStringLiteral("hanako@home.jp"), 0, 0, 0,
         QStringLiteral("0001")},
        {"a tagged address is its owner's, not the stranger's after the +",
         QStringLiteral("Ken <ken+shop@gmail.com>"), QStringLiteral("hanako@home.jp"), 0, kenShop, 0,
         QStringLiteral("0001")},
        {"an apostrophe is part of the address", QStringLiteral("pat.o'hara@example.com"),
         QStringLiteral("hanako@home.jp"), 0, pat, 0, QStringLiteral("0001")},
        {"sent to a tagged address", QStringLiteral("hanako@home.jp"), QStringLiteral("ken+shop@gmail.com"), 1,
         kenShop, 0, QStringLiteral("0001")},
        {"sent, by To", QStringLiteral("hanako@home.jp"), QStringLiteral("Taro <taro@example.jp>"), 1, taroForHanako,
         0, QStringLiteral("0001")},
        {"sent from the child", QStringLiteral("jiro@home.jp"), QStringLiteral("taro@example.jp"), 1, taroForJiro, 0,
         QStringLiteral("0002")},
    };
    for (const Case& c : cases) {
        const int row = addMail(c.from, c.to);
        // A fresh record for each case, so a field the call leaves alone cannot pass with the
        // value of the case before.
        MailUserInfo info;
        EXPECT_EQ(MailModule::MailUserChk(info, 0, c.direction, row, boxes_.box(0)), c.expected) << c.what;
        EXPECT_EQ(info.UserNo, c.expected) << c.what;
        EXPECT_EQ(info.Kind, c.direction) << c.what;
        EXPECT_EQ(info.MLInfo, c.mlInfo) << c.what;
        EXPECT_EQ(info.AcountID, c.acountId) << c.what;
        if (c.expected == 0) {
            // Unknown mail through a list proposes automatic delete and HTML view.
            EXPECT_EQ(info.DelMode, c.mlInfo) << c.what;
            EXPECT_EQ(info.HtmlMode, c.mlInfo) << c.what;
        }
    }
}

// Addresses a sender writes are no patterns: "*@*" in From or To names no
// family member; only a stored pattern that covers it may match.
TEST_F(UserLookups, WildcardsInAMailsHeadersMatchNoPlainUser) {
    const int hanako = addUser(QStringLiteral("Taro"), QStringLiteral("taro@example.jp"), QStringLiteral("hanako@home.jp"));
    const int jiro = addUser(QStringLiteral("Ken"), QStringLiteral("ken@example.jp"), QStringLiteral("jiro@home.jp"));
    const int mama = addUser(QStringLiteral("Aki"), QStringLiteral("aki@example.jp"), QStringLiteral("mama@home.jp"));
    // Both of its stored addresses are patterns, so it is the one row that may rightly answer for
    // a home.jp address.
    const int anyone = addUser(QStringLiteral("Anyone"), QStringLiteral("*"), QStringLiteral("*@home.jp"));
    addGroup(QStringLiteral("Family"), QStringLiteral("jiro@home.jp"));
    struct Case {
        const char* what;
        QString from, to;
        int direction;
        QList<int> allowed;
    } cases[] = {
        {"From and To *@*", QStringLiteral("*@*"), QStringLiteral("*@*"), 0, {0}},
        {"From *@* to a member", QStringLiteral("*@*"), QStringLiteral("hanako@home.jp"), 0, {0, anyone}},
        {"From ?* to a member", QStringLiteral("?*"), QStringLiteral("jiro@home.jp"), 0, {0, anyone}},
        {"to a group named *", QStringLiteral("taro@example.jp"), QStringLiteral("*:;"), 0, {0}},
        {"sent to *@*", QStringLiteral("mama@home.jp"), QStringLiteral("*@*"), 1, {0, anyone}},
    };
    for (const Case& c : cases) {
        const int row = addMail(c.from, c.to);
        MailUserInfo info;
        const int found = MailModule::MailUserChk(info, 0, c.direction, row, boxes_.box(0));
        EXPECT_TRUE(c.allowed.contains(found)) << c.what << ": row " << found;
        EXPECT_NE(found, hanako) << c.what;
        EXPECT_NE(found, jiro) << c.what;
        EXPECT_NE(found, mama) << c.what;
    }
    // The wildcard user still covers what its pattern names.
    MailUserInfo info;
    EXPECT_EQ(MailModule::MailUserChk(info, 0, 0, addMail(QStringLiteral("who@else.jp"), QStringLiteral("mama@home.jp")),
                                      boxes_.box(0)),
              anyone);
}

TEST_F(UserLookups, PostPetMailsByPetKindAndDiaryTitle) {
    const int kumaFriend = addUser(QStringLiteral("Pet"), QStringLiteral("pet@example.jp"), QStringLiteral("hanako@home.jp"),
                                   QStringLiteral("BEAR"), QStringLiteral("CAT"));
    // Name and addresses equal those of the row before, so the pet cells alone tell the two apart.
    // Both share the second pet CAT, and a diary from CAT is expected to give the earlier row.
    const int unknownPet = addUser(QStringLiteral("Pet"), QStringLiteral("pet@example.jp"), QStringLiteral("hanako@home.jp"),
                                   QStringLiteral("UMA"), QStringLiteral("CAT"));
    const QString postPet = QStringLiteral("PostPet V2");
    struct Case {
        const char* what;
        QString title, petKind;
        // The title sets the flag: 0 for an ordinary one, 16 for a diary, 32 for the automatic
        // reply to a diary. A diary is matched by the second pet kind, and there the UMA row does
        // not stand in for an unknown pet: DOG gives 0, while TURTLE with an ordinary title gives
        // the UMA row.
        int titleFlag, expected;
    } cases[] = {
        {"the friend's pet", QStringLiteral("hello"), QStringLiteral("BEAR"), 0, kumaFriend},
        {"an unknown pet finds the UMA row", QStringLiteral("hello"), QStringLiteral("TURTLE"), 0, unknownPet},
        {"a diary", QStringLiteral("ひみつ日記"), QStringLiteral("CAT"), 16, kumaFriend},
        {"a diary's automatic reply", QStringLiteral("ひみつ日記（自動返信）"), QStringLiteral("CAT"), 32, kumaFriend},
        {"a diary of a pet nobody has", QStringLiteral("ひみつ日記"), QStringLiteral("DOG"), 16, 0},
    };
    for (const Case& c : cases) {
        const int row = addMail(QStringLiteral("pet@example.jp"), QStringLiteral("hanako@home.jp"), c.petKind, c.title,
                                postPet);
        MailUserInfo info;
        EXPECT_EQ(MailModule::MailUserChk(info, 0, 0, row, boxes_.box(0)), c.expected) << c.what;
        EXPECT_EQ(info.TitleFlag, c.titleFlag) << c.what;
        EXPECT_EQ(info.MailType, 1) << c.what;
    }
}

TEST_F(UserLookups, MailUserChkOfBadRowsAndNoUsers) {
    addUser(QStringLiteral("Taro"), QStringLiteral("taro@example.jp"), QStringLiteral("hanako@home.jp"));
    const int row = addMail(QStringLiteral("taro@example.jp"), QStringLiteral("hanako@home.jp"));
    MailUserInfo info;
    // Row 0 counts as no mail and gives 0, while a row past the end or below zero gives
    // kMailUserError. Callers have to tell these two results apart.
    EXPECT_EQ(MailModule::MailUserChk(info, 0, 0, 0, boxes_.box(0)), 0);
    EXPECT_EQ(MailModule::MailUserChk(info, 0, 0, row + 1, boxes_.box(0)), MailModule::kMailUserError);
    EXPECT_EQ(MailModule::MailUserChk(info, 0, 0, -3, boxes_.box(0)), MailModule::kMailUserError);
    // Mode 1 opens the dialog; with no window to show it, it reports a cancel
    // and the record keeps the user found.
    EXPECT_EQ(MailModule::MailUserChk(info, 1, 0, row, boxes_.box(0)), 0);
    // The 0 returned above means cancelled, not unknown: the record still names row 1, the user
    // added first.
    EXPECT_EQ(info.UserNo, 1);
    // With no user table registered the same valid mail gives 0, not an error.
    RegisterTable(MailBoxes::kUsers, nullptr);
    EXPECT_EQ(MailModule::MailUserChk(info, 0, 0, row, boxes_.box(0)), 0);
}

TEST(UserColMapSet, KindChoosesTheFolderAndPetColumnThePet) {
    MailUserInfo received;
    MailUserInfo sent;
    sent.Kind = 1;
    sent.PetColumn = 6;
    // The mail cells are the same for both directions. The user cells differ in entries 2 to 4:
    // 11, 5, 4 for the received record become 12, 7, 6 for the sent one, whose PetColumn is 6.
    const int mailCells[] = {16, 12, 13, 8, 7, 21, 22};
    const int receivedUser[] = {8, 10, 11, 5, 4, 17, 18};
    const int sentUser[] = {8, 10, 12, 7, 6, 17, 18};
    const MailModule::UserColumnMap r = MailModule::UserColMapSet(received);
    const MailModule::UserColumnMap s = MailModule::UserColMapSet(sent);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(r[i].mailCell, mailCells[i]);
        EXPECT_EQ(s[i].mailCell, mailCells[i]);
        EXPECT_EQ(r[i].userCell, receivedUser[i]) << i;
        EXPECT_EQ(s[i].userCell, sentUser[i]) << i;
    }
}

TEST(PetNames, TextsAroundTheParenthesis) {
    struct Case {
        QString text;
        // Flag 1 takes the whole text inside the parenthesis, while flag 0 also drops the ending
        // "の部屋", so "モモの部屋" gives "モモ". PetNameCut takes no flag and returns what stands before
        // the parenthesis, or the whole text when there is none.
        int flag;
        QString name, cut;
    } cases[] = {
        {QStringLiteral("PostPet（モモ）"), 1, QStringLiteral("モモ"), QStringLiteral("PostPet")},
        {QStringLiteral("モモ(太郎)"), 1, QStringLiteral("太郎"), QStringLiteral("モモ")},
        {QStringLiteral("PostPet（モモの部屋）"), 0, QStringLiteral("モモ"), QStringLiteral("PostPet")},
        {QStringLiteral("x（ab"), 0, QString(), QStringLiteral("x")},
        {QStringLiteral("x（"), 1, QString(), QStringLiteral("x")},
        {QStringLiteral("モモ"), 1, QString(), QStringLiteral("モモ")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MailModule::PetNameGet(c.text, c.flag), c.name) << c.text.toStdString();
        EXPECT_EQ(MailModule::PetNameCut(c.text), c.cut) << c.text.toStdString();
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
        // The separator splits a list: kid and papa both lead to papa, and the result holds that
        // address once. A display name survives the mapping, an address covered by the "*" account
        // stays as written, and a strange or empty address falls back to the standard account.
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
    // The same name lies in two folders, so the answer for "aaa" depends on the search order, and
    // box 1 must win.
    boxes.folder().put(QStringLiteral("受信済/aaa"), "x");
    boxes.folder().put(QStringLiteral("送信済/aaa"), "x");
    boxes.folder().put(QStringLiteral("圧縮/bbb.lzh"), "x");
    // This file lies in a folder that is not expected to be searched, so "ccc" must come back as
    // not found.
    boxes.folder().put(QStringLiteral("受信/ccc.lzh"), "x");
    struct Case {
        QString msid;
        // Box 7 with an empty path means not found. The ID is taken literally: "../受信済/aaa" and
        // "a*" give no path, although a file aaa exists that they could reach as a path or a
        // pattern.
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
        // Starts at a value no case expects, so a call that leaves box unset is noticed, also when
        // nothing is found.
        int box = -5;
        EXPECT_EQ(MailModule::MailFilePathGet(c.msid, box), c.path) << c.msid.toStdString();
        EXPECT_EQ(box, c.box) << c.msid.toStdString();
    }
}

}  // namespace
