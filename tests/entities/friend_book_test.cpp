// The PostPet friend book: its records read from the bytes as the client
// writes them, a short or damaged file cut at its first incomplete record,
// and the import into users and the address book through the dialog's rules.
#include "entities/users/pet_inport_form.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/user_row.h"
#include "maillib/html/html_info.h"
#include "maillib/import/postpet/friend_book.h"
#include "platform/cp932.h"
#include "tests/entities/entity_tables.h"

#include <gtest/gtest.h>

namespace {

using kivotest::EntityTables;

// Builds friend-book files byte by byte and checks the reader as well as the import that works on
// its records. FriendBookBytes turns entries into records, and FriendBookRead must give back the
// complete ones in file order. The import fixture sets up one account and one mail client, puts a
// book into the client's folder and lets run() start and execute a form over the registered
// tables. Those tables keep their rows between two calls of run() in one test, which is how a
// repeated import is checked.
struct FriendBookEntry {
    int kind;
    QString first;
    QString second;
    QString address;
};

// One record in the client's layout: kind, three unread bytes, three
// length-prefixed Shift-JIS texts, four unread bytes.
QByteArray FriendBookBytes(const std::vector<FriendBookEntry>& entries) {
    QByteArray out;
    for (const FriendBookEntry& e : entries) {
        out += static_cast<char>(e.kind);
        out += QByteArray("\x01\x02\x03", 3);
        for (const QString& text : {e.first, e.second, e.address}) {
            const QByteArray sjis = Cp932::encode(text);
            // The prefix is one byte and counts encoded bytes, not characters: タロウ gives 6. A text
            // of more than 255 bytes would wrap it and spoil the record.
            out += static_cast<char>(sjis.size());
            out += sjis;
        }
        // The explicit size keeps the four zero bytes; from the literal alone the array would stop
        // at the first one and be empty.
        out += QByteArray("\x00\x00\x00\x00", 4);
    }
    return out;
}

// A pet friend, a POST friend with an empty second text, and a kind that has no text. Encoded they
// take 36, 32 and 42 bytes; the first is 4 + (1 + 6) + (1 + 4) + (1 + 15) + 4.
const std::vector<FriendBookEntry> kFriendBookThree = {
    {1, QStringLiteral("タロウ"), QStringLiteral("クマ"), QStringLiteral("taro@example.jp")},
    {0, QStringLiteral("花子"), QString(), QStringLiteral("hanako@example.jp")},
    {5, QStringLiteral("ジロウ(次郎)"), QStringLiteral("ネコ"), QStringLiteral("jiro@example.jp")},
};

TEST(FriendBookRead, RecordsInFileOrder) {
    const auto records = FriendBookRead(FriendBookBytes(kFriendBookThree));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].kindText, QStringLiteral("BEAR"));
    EXPECT_TRUE(records[0].petFriend);
    EXPECT_EQ(records[0].combinedName, QStringLiteral("タロウ(クマ)"));
    EXPECT_EQ(records[0].address, QStringLiteral("taro@example.jp"));
    EXPECT_EQ(records[1].kindText, QStringLiteral("POST"));
    EXPECT_FALSE(records[1].petFriend);
    // The brackets are added even when the second text is empty.
    EXPECT_EQ(records[1].combinedName, QStringLiteral("花子()"));
    EXPECT_TRUE(records[2].kindText.isEmpty());
    EXPECT_FALSE(records[2].petFriend);
}

// The codes sit at the edges: 4 is still a pet and 5 is not, 9 is and 10 is not. Code 0 has a text
// but is no pet. 255 becomes a negative char where char is signed, and it must still end up
// without a text.
TEST(FriendBookRead, KindCodes) {
    const struct {
        int code;
        const char* text;
        bool pet;
    } cases[] = {{0, "POST", false}, {4, "CAT", true}, {5, "", false}, {9, "DOGY", true}, {10, "", false},
                 {255, "", false}};
    for (const auto& c : cases) {
        const auto records = FriendBookRead(FriendBookBytes({{c.code, "a", "b", "c@d"}}));
        ASSERT_EQ(records.size(), 1u) << c.code;
        EXPECT_EQ(records[0].kindText, QString::fromLatin1(c.text)) << c.code;
        EXPECT_EQ(records[0].petFriend, c.pet) << c.code;
    }
}

// The file cut at several places: only the records wholly inside it count.
TEST(FriendBookRead, CutFilesKeepTheCompleteRecords) {
    const QByteArray whole = FriendBookBytes(kFriendBookThree);
    const qsizetype first = FriendBookBytes({kFriendBookThree[0]}).size();
    const qsizetype second = first + FriendBookBytes({kFriendBookThree[1]}).size();
    // With first = 36 and second = 68, size 5 ends right after the first length byte, and first +
    // 4 ends after the second record's kind and unread bytes. first + 12 reaches one byte into its
    // address: 4 + 5 + 1 + 1 + 1. second - 1 lacks just the last of the four closing bytes, and
    // even so the record does not count.
    const struct {
        qsizetype size;
        size_t records;
    } cases[] = {{0, 0},          {3, 0},          {5, 0},          {first - 1, 0}, {first, 1},
                 {first + 4, 1}, {first + 12, 1}, {second - 1, 1}, {second, 2},    {whole.size() - 1, 2},
                 {whole.size(), 3}};
    for (const auto& c : cases)
        EXPECT_EQ(FriendBookRead(whole.left(c.size)).size(), c.records) << "size " << c.size;
}

// A length byte that points far past the end of the data.
TEST(FriendBookRead, LengthPastTheEndEndsTheWalk) {
    QByteArray bytes = FriendBookBytes({kFriendBookThree[0], kFriendBookThree[1]});
    const qsizetype secondStart = FriendBookBytes({kFriendBookThree[0]}).size();
    // Offset 4 within a record is the length byte of its first text, behind the kind and the three
    // unread bytes. The data is 68 bytes long, so a text of 255 cannot fit and the record before
    // it is the only one returned.
    bytes[secondStart + 4] = static_cast<char>(0xFF);
    EXPECT_EQ(FriendBookRead(bytes).size(), 1u);
}

class FriendBookImportTest : public ::testing::Test {
protected:
    // モモ stands both in the account row and inside the client's nickname. The ids 0003 and 0007
    // and the pet kind RABI are set here because an imported user must carry them later.
    FriendBookImportTest() {
        boxes_.addAccount(QStringLiteral("kuma"), QStringLiteral("home.jp"), QStringLiteral("0003"));
        boxes_.accounts().setCell(1, AcountRow::kPostPet, QStringLiteral("P"));
        boxes_.accounts().setCell(1, AcountRow::kMailerNickName, QStringLiteral("モモ"));
        const int m = mailers_.addRow(QStringLiteral("ポストペット（モモの部屋）"));
        mailers_.setCell(m, MailerRow::kFolder, boxes_.folder().path() + QStringLiteral("pp/"));
        mailers_.setCell(m, MailerRow::kMailerType, QStringLiteral("1"));
        mailers_.setCell(m, MailerRow::kMailerId, QStringLiteral("0007"));
        mailers_.setCell(m, MailerRow::kPetKind, QStringLiteral("RABI"));
    }

    QString bookPath() const { return boxes_.folder().path() + QStringLiteral("pp/") + kFriendBookFileName; }
    void putBook(const QByteArray& bytes) const {
        boxes_.folder().put(QStringLiteral("pp/") + kFriendBookFileName, bytes);
    }
    // Opens the dialog, chooses the account and presses 実行.
    PetInportForm run() {
        PetInportForm form({[this](const QString& m) { notices_.append(m); }});
        // An ASSERT macro leaves the function with a plain return, which does not compile where a
        // form is returned, so EXPECT is used.
        EXPECT_TRUE(form.Start());
        form.Execute();
        return form;
    }

    // tables_ has to stay the first member: the references below bind to its parts while the
    // fixture is being constructed.
    EntityTables tables_;
    kivotest::StationBoxes& boxes_ = tables_.boxes;
    Table& users_ = tables_.users;
    Table& mailers_ = tables_.mailers;
    Table& book_ = tables_.book;
    QStringList notices_;
};

TEST_F(FriendBookImportTest, AccountChoiceFindsThePetAndTheBook) {
    PetInportForm form;
    ASSERT_TRUE(form.Start());
    ASSERT_EQ(form.accountItems.size(), 1u);
    EXPECT_EQ(form.accountItems[0].text, QStringLiteral("kuma@home.jp"));
    EXPECT_EQ(form.petLabel, QStringLiteral("モモ"));
    EXPECT_EQ(form.petKind, QStringLiteral("RABI"));
    // This test puts no book in the folder, so Start() has to name the path from the client's
    // folder without needing the file.
    EXPECT_EQ(form.holderText, bookPath());
}

// A pet friend and a POST friend: one user row and two address rows; a second
// import adds nothing.
TEST_F(FriendBookImportTest, PetFriendBecomesUserEveryFriendAnAddress) {
    putBook(FriendBookBytes({kFriendBookThree[0], kFriendBookThree[1]}));
    PetInportForm form = run();
    EXPECT_TRUE(form.closed);
    EXPECT_TRUE(notices_.isEmpty());
    ASSERT_EQ(users_.rowCount(), 1);
    // The names, the address and BEAR come from the book record. The account gives the master's
    // host and id 0003, the client gives RABI and 0007, and the user id is 0001 because the table
    // was empty.
    const struct {
        int column;
        const char* value;
    } cells[] = {{UserRow::kNickName, "タロウ"},
                 {UserRow::kUserName, "taro@example.jp"},
                 {UserRow::kMasterNickName, "モモ"},
                 {UserRow::kMasterHost, "kuma@home.jp"},
                 {UserRow::kPetName, "タロウ(クマ)"},
                 {UserRow::kPetKind, "BEAR"},
                 {UserRow::kSubPetName, "モモ"},
                 {UserRow::kSubPetKind, "RABI"},
                 {UserRow::kAcountId, "0003"},
                 {UserRow::kMailerId, "0007"},
                 {UserRow::kUserId, "0001"},
                 {UserRow::kOriginalHost, "kuma@home.jp"},
                 {UserRow::kMailingList, "0"}};
    for (const auto& c : cells) EXPECT_EQ(users_.cell(1, c.column), QString::fromUtf8(c.value)) << c.column;
    EXPECT_EQ(users_.cell(1, UserRow::kHtmlInfo), HtmlChngeModule::DefaultHTMLInfo());
    ASSERT_EQ(book_.rowCount(), 2);
    EXPECT_EQ(book_.cell(2, AddressRow::kNickName), QStringLiteral("花子"));
    EXPECT_EQ(book_.cell(2, AddressRow::kUserName), QStringLiteral("hanako@example.jp"));

    // address.ini has one CR LF line for each row and no heading line, hence two for two friends.
    // Its text is Shift-JIS, so the expected line is encoded before the search.
    const QByteArray addressFile = boxes_.folder().get(QStringLiteral("address.ini"));
    EXPECT_EQ(addressFile.count("\r\n"), 2) << addressFile.constData();
    EXPECT_TRUE(addressFile.contains(Cp932::encode(u"\"花子\",\"hanako@example.jp\"")));
    EXPECT_TRUE(boxes_.folder().get(QStringLiteral("user.ini")).contains("taro@example.jp"));
    EXPECT_EQ(TableChangedFlags[MailBoxes::kUsers], 0);

    // The same book again: unchanged row counts and an identical address.ini show that friends
    // already present are recognised.
    run();
    EXPECT_EQ(users_.rowCount(), 1);
    EXPECT_EQ(book_.rowCount(), 2);
    EXPECT_EQ(boxes_.folder().get(QStringLiteral("address.ini")), addressFile);
}

// Friends whose address is empty or a pattern are left out, and an entry
// whose address is a pattern does not stand for a friend; the complete
// records before a cut one are imported; an empty file imports nothing.
TEST_F(FriendBookImportTest, SkipsPatternsAndStopsAtTheCut) {
    // Two of the four closing bytes are cut off below, so this record is not read. Of the four
    // complete ones before it, three have an empty address or one with * or ?, which leaves hanako
    // alone.
    const QByteArray tail = FriendBookBytes({kFriendBookThree[2]});
    putBook(FriendBookBytes({{1, "a", "b", ""}, {2, "c", "d", "*@example.jp"}, {3, "e", "f", "x?y@example.jp"},
                             kFriendBookThree[1]}) +
            tail.left(tail.size() - 2));
    const int pattern = book_.addRow(QStringLiteral("every example.jp"));
    book_.setCell(pattern, AddressRow::kUserName, QStringLiteral("*@example.jp"));
    run();
    EXPECT_EQ(users_.rowCount(), 0);
    ASSERT_EQ(book_.rowCount(), 2);
    EXPECT_EQ(book_.cell(2, AddressRow::kUserName), QStringLiteral("hanako@example.jp"));

    putBook({});
    run();
    EXPECT_EQ(book_.rowCount(), 2);
}

// Ids go on from the highest one in the table.
TEST_F(FriendBookImportTest, NewUsersGetConsecutiveIds) {
    // The highest id is 41, so the two new users get 42 and 43; the second has to count on from
    // the first within the same import.
    const int old = users_.addRow(QStringLiteral("old"));
    users_.setCell(old, UserRow::kUserId, QStringLiteral("0041"));
    putBook(FriendBookBytes({kFriendBookThree[0], {9, "Pochi", "", "pochi@example.jp"}}));
    run();
    ASSERT_EQ(users_.rowCount(), 3);
    EXPECT_EQ(users_.cell(2, UserRow::kUserId), QStringLiteral("0042"));
    EXPECT_EQ(users_.cell(3, UserRow::kUserId), QStringLiteral("0043"));
    EXPECT_EQ(users_.cell(3, UserRow::kPetKind), QStringLiteral("DOGY"));
}

TEST_F(FriendBookImportTest, OtherFileNameIsRefused) {
    boxes_.folder().put(QStringLiteral("pp/friends.bin"), FriendBookBytes(kFriendBookThree));
    PetInportForm form({[this](const QString& m) { notices_.append(m); }});
    ASSERT_TRUE(form.Start());
    // The first path is a valid book under another name. The second has the right name but lies
    // outside the client's folder. Both get the same notice.
    const QString cases[] = {boxes_.folder().path() + QStringLiteral("pp/friends.bin"),
                             boxes_.folder().path() + QStringLiteral("other/") + kFriendBookFileName};
    for (const QString& path : cases) {
        // The comparison below is with the whole list, so a notice from the previous path would
        // make it fail. The same form can be used again because a refusal leaves it open.
        notices_.clear();
        form.holderText = path;
        form.Execute();
        EXPECT_FALSE(form.closed) << path.toStdString();
        EXPECT_EQ(notices_, QStringList{QStringLiteral("ファイル名が正しくありません")});
    }
    EXPECT_EQ(book_.rowCount(), 0);
}

}  // namespace
