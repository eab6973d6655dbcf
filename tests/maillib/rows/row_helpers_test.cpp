// Row helpers of mail and address tables: row pictures, the box of a mail,
// sender addresses, recipient lists with groups, the read-aloud summary.
#include "maillib/rows/mail_folder_find.h"
#include "maillib/rows/recipient_lists.h"
#include "maillib/rows/row_addresses.h"
#include "maillib/rows/row_icons.h"
#include "maillib/rows/speak_summary.h"

#include "foundation/channel/qor_module.h"
#include "foundation/files/program_folder.h"
#include "foundation/tables/image_list.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/mail_address.h"
#include "maillib/companions/main_options.h"
#include "maillib/headers/header_build.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

// Each key the tests expect must be listed here, since keyOf turns a row's picture number back
// into one of these words.
const char16_t* const kKeys[] = {u"Null", u"PART", u"未開封", u"ERR", u"添付", u"KING", u"ゴミ箱", u"ゴミ箱火",
                                 u"UMA", u"TEXT", u"未添付", u"POST", u"BEAR", u"KAME"};

// Puts the picture lists, the account and user tables and the main options into the program's
// global places before each test. The helpers under test find them there, so a test only fills
// rows and calls. The mail table is not registered here; a test that needs it found does that
// itself.
class RowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Both lists get the keys in the same order, so a key stands at the same place in the
        // large and the small list.
        for (const char16_t* key : kKeys) {
            large_.add(QString::fromUtf16(key));
            small_.add(QString::fromUtf16(key));
        }
        PublishMailImageLists(&large_, &small_);
        AllDEF::SetTableColumns(TableKinds::kMail, mails_);
        AllDEF::SetTableColumns(TableKinds::kAcount, acounts_);
        AllDEF::SetTableColumns(TableKinds::kUser, users_);
        RegisterTable(MailBoxes::kAcounts, &acounts_);
        RegisterTable(MailBoxes::kUsers, &users_);
        // AcountAddressGet(0) and DefaultSenderAddress are expected to answer with the account of
        // this id, once a test has added it.
        MainOptions::Current().standardAccount = QStringLiteral("0001");
        MainOptions::Current().packRule = AgeRules::Parse(QStringLiteral("130"));
        MainOptions::Current().groupExpand = 0;
    }
    // The registry and the image lists hold plain pointers to members of this fixture, so they are
    // cleared before those members die. The receive box is cleared too because one test registers
    // mails_ there. The options are global and outlive the test, so changed ones go back to their
    // starting values.
    void TearDown() override {
        RegisterTable(MailBoxes::kAcounts, nullptr);
        RegisterTable(MailBoxes::kUsers, nullptr);
        RegisterTable(MailBoxes::kReceive, nullptr);
        PublishMailImageLists(nullptr, nullptr);
        MainOptions::Current().groupExpand = 0;
        MainOptions::Current().packRule = AgeRules::Parse(QStringLiteral("130"));
    }
    // Reads the large picture only, and works for any table whose pictures came from the published
    // lists, also one local to a test.
    QString keyOf(const Table& t, int row) const { return large_.key(t.largeImage(row)); }
    // Adds a mail row from pairs of column and text and returns its row number. The fixed access
    // time goes in first, so a case counts as opened unless its own cells overwrite that with 未開封.
    int mail(std::vector<std::pair<int, QString>> cells) {
        const int row = mails_.addRow(QStringLiteral("subject"));
        mails_.setCell(row, MailRow::kLastAccess, QStringLiteral("2026/01/01 00:00:00"));
        for (const auto& [column, text] : cells) mails_.setCell(row, column, text);
        return row;
    }
    // A master of "0000" marks an account that stands alone; any other value is the id of the
    // account it belongs to.
    int acount(const QString& user, const QString& domain, const QString& id, const QString& master) {
        const int row = acounts_.addRow(user);
        acounts_.setCell(row, AcountRow::kDomain, domain);
        acounts_.setCell(row, AcountRow::kAcountId, id);
        acounts_.setCell(row, AcountRow::kMaster, master);
        return row;
    }
    // Members are one comma-separated text, and a member such as "Inner:;" names another group.
    int group(const QString& name, const QString& members) {
        const int row = users_.addRow(name);
        users_.setCell(row, UserRow::kGroupInfo, members);
        return row;
    }
    // Counted back from now, so the age of a mail stays the same whatever day the test runs.
    static QString daysAgo(int days) {
        return QDateTime::currentDateTime().addDays(-days).toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    }

    ImageList large_;
    ImageList small_;
    Table mails_;
    Table acounts_;
    Table users_;
};

TEST_F(RowFixture, MailRowPictures) {
    acount(QStringLiteral("taro"), QStringLiteral("example.jp"), QStringLiteral("0001"), QStringLiteral("0000"));
    const QString to = QStringLiteral("hanako@example.jp");
    struct Case {
        const char* name;
        std::vector<std::pair<int, QString>> cells;
        int mode;
        const char16_t* key;
    };
    // Several cases fix which rule wins. A piece of a split mail shows PART even while unread.
    // Mode 2 turns on the send box checks, so a foreign sender gives ERR there but plain TEXT with
    // mode -1. With a user in kUserInfo the pet's own key is shown, blanks trimmed (" KAME " gives
    // KAME); without one, BEAR becomes UMA and an attachment 未添付 instead of 添付.
    const Case cases[] = {
        {"piece_of_split_mail", {{MailRow::kPartNumber, "2"}, {MailRow::kLastAccess, "未開封"}}, -1, u"PART"},
        {"unread", {{MailRow::kLastAccess, "未開封"}}, -1, u"未開封"},
        {"send_box_without_recipients", {{MailRow::kFrom, "taro@example.jp"}}, 2, u"ERR"},
        {"send_box_sender_not_ours", {{MailRow::kTo, to}, {MailRow::kFrom, "x@else.jp"}}, 2, u"ERR"},
        {"send_box_fine", {{MailRow::kTo, to}, {MailRow::kFrom, "taro@example.jp"}}, 2, u"TEXT"},
        {"same_row_outside_send_box", {{MailRow::kFrom, "x@else.jp"}}, -1, u"TEXT"},
        {"user_attachment_no_pet", {{MailRow::kUserInfo, "0002"}, {MailRow::kAttachments, "1"}}, -1, u"添付"},
        {"user_group_recipient", {{MailRow::kUserInfo, "0002"}, {MailRow::kTo, "Family:;"}}, -1, u"KING"},
        {"user_pet", {{MailRow::kUserInfo, "0002"}, {MailRow::kPetKind, " KAME "}}, -1, u"KAME"},
        {"user_nothing_else", {{MailRow::kUserInfo, "0002"}}, -1, u"POST"},
        {"no_user_pet", {{MailRow::kPetKind, "BEAR"}}, -1, u"UMA"},
        {"no_user_attachment", {{MailRow::kAttachments, "1"}}, -1, u"未添付"},
        {"no_user_plain", {}, -1, u"TEXT"},
    };
    for (const Case& c : cases) {
        const int row = mail(c.cells);
        LVBaseModule::SetRowIcon(mails_, row, 1, c.mode);
        EXPECT_EQ(keyOf(mails_, row), QString::fromUtf16(c.key)) << c.name;
    }
}

TEST_F(RowFixture, AutoDeletedMailBurnsByThePackingRule) {
    // Each call adds a fresh auto-deleted row, so a picture set under the earlier rule cannot leak
    // into the next answer.
    const auto key = [&](const QString& access) {
        const int row = mail({{MailRow::kUserInfo, "0002"}, {MailRow::kAutoDelete, "1"}, {MailRow::kLastAccess, access}});
        LVBaseModule::SetRowIcon(mails_, row, 1, -1);
        return keyOf(mails_, row);
    };
    // Under rule 130 an access 28 days ago burns and one a day ago does not. Under 030 the same
    // one-day-old mail burns, which shows that the rule is read from the options at each call.
    EXPECT_EQ(key(daysAgo(28)), QStringLiteral("ゴミ箱火"));
    EXPECT_EQ(key(daysAgo(1)), QStringLiteral("ゴミ箱"));
    MainOptions::Current().packRule = AgeRules::Parse(QStringLiteral("030"));
    EXPECT_EQ(key(daysAgo(1)), QStringLiteral("ゴミ箱火"));
}

TEST_F(RowFixture, UserRowAndHeldMailPictures) {
    Table users;
    AllDEF::SetTableColumns(TableKinds::kUser, users);
    // This row has neither address nor pet, and that makes it a group with the KING picture. The
    // next one has an address in kUserName and gets POST.
    const int groupRow = users.addRow(QStringLiteral("Family"));
    const int plain = users.addRow(QStringLiteral("Friend"));
    users.setCell(plain, UserRow::kUserName, QStringLiteral("f@example.jp"));
    const int pet = users.addRow(QStringLiteral("Pet"));
    users.setCell(pet, UserRow::kPetKind, QStringLiteral("BEAR"));
    // The third argument is the kind of table: 2 for user rows here, 1 for mail rows in the tests
    // above.
    for (int row : {groupRow, plain, pet}) LVBaseModule::SetRowIcon(users, row, 2, -1);
    EXPECT_EQ(keyOf(users, groupRow), QStringLiteral("KING"));
    EXPECT_EQ(keyOf(users, plain), QStringLiteral("POST"));
    EXPECT_EQ(keyOf(users, pet), QStringLiteral("BEAR"));
    LVBaseModule::SetRowIcon(users, plain, 100, -1);
    EXPECT_EQ(keyOf(users, plain), QStringLiteral("POST")) << "kind 100 leaves the picture";

    Table held;
    held.addRow(QStringLiteral("x"));
    // The picture number is returned even when the row is left alone, so it is looked up in the
    // list directly. Rows count from 1.
    EXPECT_EQ(large_.key(LVBaseModule::SetServerRowIcon(held, 1, QStringLiteral("削除待"), 0)), QStringLiteral("ゴミ箱"));
    EXPECT_EQ(held.largeImage(1), 0) << "setFlag 0 only answers";
    LVBaseModule::SetServerRowIcon(held, 1, QStringLiteral("取込待"), -1);
    EXPECT_EQ(keyOf(held, 1), QStringLiteral("POST"));
}

TEST_F(RowFixture, AccessTimeAndTheBoxOfAMail) {
    kivotest::TempProgramFolder folder;
    const int unread = mail({{MailRow::kLastAccess, "未開封"}, {MailRow::kDate, "2026/01/02 03:04:05"}});
    // With -1 an unread mail gets a time later than any real one, so as text it sorts last. With 0
    // its own date stands in.
    EXPECT_EQ(LVBaseModule::RowAccessTime(mails_, unread, -1), QStringLiteral("9999/12/31 23:59:59"));
    EXPECT_EQ(LVBaseModule::RowAccessTime(mails_, unread, 0), QStringLiteral("2026/01/02 03:04:05"));

    QDir().mkpath(MailBoxPath(MailBoxes::kPacked));
    // An empty file is enough, because the search goes by name. A packed mail is asked for by its
    // bare id: "abc" finds abc.lzh, while "abc.lzh" finds nothing.
    QFile packed(MailBoxPath(MailBoxes::kPacked) + QStringLiteral("abc.lzh"));
    ASSERT_TRUE(packed.open(QIODevice::WriteOnly));
    packed.close();
    EXPECT_EQ(LVBaseModule::FindMailFolder(QStringLiteral("abc"), 0, 0), MailBoxes::kPacked);
    EXPECT_EQ(LVBaseModule::FindMailFolder(QStringLiteral("abc.lzh"), 0, 0), MailBoxes::kNoMailBox);
    EXPECT_EQ(LVBaseModule::FindMailFolder(QStringLiteral("abc"), 5, 0), MailBoxes::kNoMailBox);
    EXPECT_EQ(LVBaseModule::FindMailFolder(QStringLiteral("abc"), 7, -1), MailBoxes::kNoMailBox);

    // A station folder made anew under the same name is the one looked in.
    const QString station = ProgramFolder();
    // The archive goes with the folder, so an answer of kPacked below could only come from a
    // remembered listing.
    ASSERT_TRUE(QDir(station).removeRecursively());
    QDir().mkpath(MailBoxPath(MailBoxes::kSend));
    QFile sent(MailBoxPath(MailBoxes::kSend) + QStringLiteral("abc"));
    ASSERT_TRUE(sent.open(QIODevice::WriteOnly));
    sent.close();
    EXPECT_EQ(LVBaseModule::FindMailFolder(QStringLiteral("abc"), 0, 0), MailBoxes::kSend);
    // Folders and hidden names are no mail files.
    QDir().mkpath(MailBoxPath(MailBoxes::kReceive) + QStringLiteral("dir"));
    EXPECT_EQ(LVBaseModule::FindMailFolder(QStringLiteral("dir"), 0, 0), MailBoxes::kNoMailBox);

    // No file bears this id, so with -1 the answer can come only from the registered table.
    mails_.setCell(unread, MailRow::kMessageId, QStringLiteral("onlyinthetable"));
    RegisterTable(MailBoxes::kReceive, &mails_);
    EXPECT_EQ(LVBaseModule::FindMailFolder(QStringLiteral("onlyinthetable"), 0, -1), MailBoxes::kReceive);
    EXPECT_EQ(LVBaseModule::MailTableFind(QStringLiteral("nowhere"), 0), MailBoxes::kNoMailBox);
}

TEST_F(RowFixture, SenderAddressesOfAccountsAndUsers) {
    // With no account at all there is still a sender. An account without a domain gives its bare
    // user name, with no @ added.
    EXPECT_EQ(LVBaseModule::DefaultSenderAddress(), QStringLiteral("Normal@local"));
    acount(QStringLiteral("taro"), QString(), QStringLiteral("0001"), QStringLiteral("0000"));
    EXPECT_EQ(LVBaseModule::DefaultSenderAddress(), QStringLiteral("taro"));
    // Its master is "0001", which makes it a child of taro's account.
    const int child = acount(QStringLiteral("jiro"), QStringLiteral("example.jp"), QStringLiteral("0002"),
                             QStringLiteral("0001"));
    EXPECT_EQ(LVModule::AcountAddressGet(child), QStringLiteral("jiro@example.jp"));
    // Row 0 is no row, and the standard account answers in its place.
    EXPECT_EQ(LVModule::AcountAddressGet(0), QStringLiteral("taro"));
    EXPECT_EQ(LVModule::AcountRowFind(QStringLiteral("jiro@example.jp"), 0), child);

    const int ofChild = users_.addRow(QStringLiteral("Friend"));
    users_.setCell(ofChild, UserRow::kAcountId, QStringLiteral("0002"));
    const int ofMaster = users_.addRow(QStringLiteral("Other"));
    users_.setCell(ofMaster, UserRow::kAcountId, QStringLiteral("0001"));
    // A user of a child account is led up to the master: 0002 has master 0001, so 0001 comes back.
    // A user of the master account keeps that id.
    EXPECT_EQ(LVModule::UserAcountIDGet(ofChild), QStringLiteral("0001"));
    EXPECT_EQ(LVModule::UserAcountIDGet(ofMaster), QStringLiteral("0001"));
}

TEST_F(RowFixture, RecipientListsExpandGroupsOneLevelDeep) {
    group(QStringLiteral("Family"), QStringLiteral("a@example.jp,Inner:;"));
    group(QStringLiteral("Inner"), QStringLiteral("hidden@example.jp"));
    QString out;
    const QString header =
        LVModule::RecipientExpand(QStringLiteral("x@example.jp, Family:;"), QStringLiteral(","), out, 0);
    // A group is written as its name with no address, then its members.
    EXPECT_EQ(header, QStringLiteral("x@example.jp,\"<Family>\":;"));
    // The flat list gets the members even though groupExpand 0 keeps them out of the header.
    EXPECT_EQ(out, QStringLiteral("x@example.jp,a@example.jp"));

    // With 1 the members are written between the colon and the semicolon of the header as well.
    MainOptions::Current().groupExpand = 1;
    out.clear();
    EXPECT_EQ(LVModule::RecipientExpand(QStringLiteral("Family:;"), QStringLiteral(","), out, 0),
              QStringLiteral("\"<Family>\":a@example.jp;"));
    EXPECT_EQ(out, QStringLiteral("a@example.jp"));

    out.clear();
    // A name without @ is completed with the default domain.
    EXPECT_EQ(LVModule::RecipientExpand(QStringLiteral("taro"), QStringLiteral(","), out, 0),
              QStringLiteral("taro@") + AllDEF::DefaultDomainGet());
}

TEST_F(RowFixture, KnownAddressPrefersAccountsThenUsers) {
    acount(QStringLiteral("taro"), QStringLiteral("example.jp"), QStringLiteral("0001"), QStringLiteral("0000"));
    const QString list = QStringLiteral("a@x.jp, taro@example.jp");
    EXPECT_EQ(LVModule::KnownAddressGet(list, 1, QString(), 1, QStringLiteral(",")), QStringLiteral("taro@example.jp"));
    EXPECT_EQ(LVModule::KnownAddressGet(QString(), 1, QString(), 1, QStringLiteral(",")), QString());
    const int friendRow = users_.addRow(QStringLiteral("B"));
    users_.setCell(friendRow, UserRow::kUserName, QStringLiteral("b@x.jp"));
    users_.setCell(friendRow, UserRow::kMasterHost, QStringLiteral("me@home.jp"));
    EXPECT_EQ(LVModule::KnownAddressGet(QStringLiteral("a@x.jp, b@x.jp"), UserRow::kUserName,
                                        QStringLiteral("me@home.jp"), UserRow::kMasterHost, QStringLiteral(",")),
              QStringLiteral("b@x.jp"));
    // When nobody on the list is known, its first address is the answer.
    EXPECT_EQ(LVModule::KnownAddressGet(QStringLiteral("a@x.jp, c@x.jp"), UserRow::kUserName,
                                        QStringLiteral("me@home.jp"), UserRow::kMasterHost, QStringLiteral(",")),
              QStringLiteral("a@x.jp"));
}

TEST_F(RowFixture, SpeakSummary) {
    Table list;
    AllDEF::SetTableColumns(TableKinds::kMail, list);
    // Unpacks the record line and returns the spoken text, which travels in FilePath. Kind and
    // mode are checked on each call along the way.
    const auto textOf = [](const QString& line) {
        CompanionRecord r;
        QOR_Module::CompanionRecordRead(line, r, -1);
        EXPECT_EQ(r.Kind, QStringLiteral("Speak"));
        EXPECT_EQ(r.Mode, 1);
        return r.FilePath;
    };
    EXPECT_EQ(textOf(LVBaseModule::SpeakMailSummary(list)), QStringLiteral("メールはありません。"));
    const int one = list.addRow(QStringLiteral("こんにちは"));
    // Only the display name is spoken, without its quotes and address.
    list.setCell(one, MailRow::kFrom, QStringLiteral("\"山田\" <yamada@example.jp>"));
    EXPECT_EQ(textOf(LVBaseModule::SpeakMailSummary(list)),
              QStringLiteral("1件目の差出人は、山田です。タイトルはこんにちはです。"));
    // From two mails on, the count is spoken before the first mail.
    const int two = list.addRow(QStringLiteral("件名"));
    list.setCell(two, MailRow::kFrom, QStringLiteral("b@example.jp"));
    EXPECT_TRUE(textOf(LVBaseModule::SpeakMailSummary(list)).startsWith(QStringLiteral("2件のメールがあります。1件目")));
}

// A subject that decodes to a TAB must not shift the fields of the record.
TEST_F(RowFixture, SpeakSummaryOfATabbedSubjectKeepsItsFields) {
    Table list;
    AllDEF::SetTableColumns(TableKinds::kMail, list);
    const int row = list.addRow(QStringLiteral("お知らせ\t1"));
    list.setCell(row, MailRow::kFrom, QStringLiteral("a@example.jp"));
    const QString line = LVBaseModule::SpeakMailSummary(list);
    // Ten fields mean nine TABs. A TAB left in the subject would make eleven and push the text
    // after it into the next field; it is spoken as a blank instead.
    EXPECT_EQ(line.split(QLatin1Char('\t')).size(), 10);
    CompanionRecord r;
    QOR_Module::CompanionRecordRead(line, r, -1);
    EXPECT_EQ(r.Mode, 1);
    EXPECT_TRUE(r.FilePath.endsWith(QStringLiteral("タイトルはお知らせ 1です。")));
}

}  // namespace
