// The address-book entry dialog: a change saved on the entry it was opened
// for (the users of that entry following), a new address asked about, an
// address another entry holds overwritten only when the user agrees, the
// update mode opened from a user, a postal address on several lines kept in
// one cell; and the list's 変更 and user commands.
#include "entities/addressbook/address_form.h"
#include "entities/addressbook/address_list_cmd.h"
#include "entities/users/user_form_port.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/tables/image_list.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/table_texts.h"
#include "platform/cp932.h"
#include "tests/entities/entity_tables.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

using kivotest::EntityTables;

// Each test starts with a two-entry address book and a matching user table, with rows counted from
// 1. The form reaches the outside through links_, whose callbacks record what was asked and answer
// from members, so a test sets its answer before saving and reads asked_ afterwards.
class AddressFormTest : public ::testing::Test {
protected:
    // User row n holds the address of entry row n. The tests about users following an entry rely
    // on this pairing. Only 太郎 has a folder key; 花子's stays empty.
    AddressFormTest() {
        addEntry("太郎", "taro@example.jp", "TH-1000");
        addEntry("花子", "hanako@example.jp", "");
        addUser("taro@example.jp");
        addUser("hanako@example.jp");
        // Question and captions are joined as "question:first|second|third", so one comparison
        // checks the text and the button order. The answer is the index of the pressed button.
        links_.askButtons = [this](const QString& q, const QStringList& buttons) {
            asked_ << q + QLatin1Char(':') + buttons.join(u'|');
            return buttonAnswer_;
        };
        links_.askYesNo = [this](const QString& q) {
            asked_ << q;
            return yesAnswer_;
        };
        // A path comes back only when the key's prefix belongs to area k: "TH-1000" gives one for
        // k = 0 and an empty string for 1 and 2. k must stay within 0 to 2, the bounds of the
        // array.
        links_.folderPath = [](int k, const QString& key) {
            const char* areas[] = {"TH-", "TS-", "TU-"};
            return key.startsWith(QLatin1String(areas[k])) ? QStringLiteral("path of ") + key : QString();
        };
        links_.refreshComposer = [this] { ++refreshes_; };
    }

    void addEntry(const char* nick, const char* address, const char* recv) {
        const int row = book_.addRow(QString::fromUtf8(nick));
        book_.setCell(row, AddressRow::kUserName, QString::fromUtf8(address));
        book_.setCell(row, AddressRow::kRecvTreeId, QString::fromUtf8(recv));
    }
    void addUser(const char* address) {
        const int row = users_.addRow(QStringLiteral("u"));
        users_.setCell(row, UserRow::kUserName, QString::fromUtf8(address));
    }
    // Opens the entry at row in mode, types with edit, and presses 登録.
    AddressForm save(int row, int mode, const std::function<void(AddressForm&)>& edit) {
        // The form is copied inside the callback, after Save, so that its closed and result fields
        // can still be examined once AddressFormOpen has returned.
        AddressForm kept;
        AddressFormOpen(book_, row, mode, links_, [&](AddressForm& form) {
            edit(form);
            form.Save();
            kept = form;
        });
        return kept;
    }
    // Raw bytes, so the tests check the CP932 encoding and the line ends too. Empty means that
    // nothing has been written.
    QByteArray addressFile() const { return boxes_.folder().get(QStringLiteral("address.ini")); }

    EntityTables tables_;
    // These references point into tables_, which must stay declared before them because members
    // are initialised in declaration order.
    kivotest::StationBoxes& boxes_ = tables_.boxes;
    Table& users_ = tables_.users;
    Table& book_ = tables_.book;
    AddressFormLinks links_;
    QStringList asked_;
    int buttonAnswer_ = -1;
    bool yesAnswer_ = false;
    int refreshes_ = 0;
};

// Change leaves everything editable, delete locks everything, and update locks the address and the
// holders but leaves the postal address open. A holder without a key shows the prompt to click
// instead.
TEST_F(AddressFormTest, ModesSetTheControls) {
    const struct {
        int mode;
        const char* caption;
        bool addressOn;
        bool phoneOn;
    } cases[] = {{1, "アドレス帳[変更]", true, true}, {2, "アドレス帳[削除]", false, false},
                 {3, "アドレス帳[更新]", false, true}};
    for (const auto& c : cases) {
        AddressFormOpen(book_, 1, c.mode, links_, [&](AddressForm& form) {
            EXPECT_EQ(form.caption, QString::fromUtf8(c.caption));
            EXPECT_EQ(form.address.enabled, c.addressOn) << c.mode;
            EXPECT_EQ(form.holders[0].enabled, c.addressOn) << c.mode;
            EXPECT_EQ(form.postal.enabled, c.phoneOn) << c.mode;
            EXPECT_EQ(form.holders[0].key, QStringLiteral("TH-1000"));
            EXPECT_EQ(form.holders[1].caption, QStringLiteral("←   クリックしてください！"));
        });
    }
}

// Typed on two lines, stored with one CR inside one cell, shown on two
// lines again.
TEST_F(AddressFormTest, PostalAddressOnTwoLines) {
    // The blanks around the telephone number are there to be trimmed: " 03-1111-2222 " is stored
    // as "03-1111-2222".
    const AddressForm form = save(1, AddressForm::kChange, [](AddressForm& f) {
        f.postal.text = QStringLiteral("東京都港区1-2\r\n青山ビル");
        f.telephone.text = QStringLiteral(" 03-1111-2222 ");
    });
    // result is the row that was written: 1 here for the entry itself, 3 for an appended one, 2
    // for another entry that was overwritten, and 0 when nothing was written.
    EXPECT_EQ(form.result, 1);
    EXPECT_EQ(book_.cell(1, AddressRow::kAddress), QStringLiteral("東京都港区1-2\r青山ビル"));
    // CR LF ends a record, so the line break inside the cell is a bare CR. Only the first record
    // is compared.
    EXPECT_TRUE(addressFile().startsWith(
        Cp932::encode(u"\"太郎\",\"taro@example.jp\",\"TH-1000\",\"\",\"\",\"03-1111-2222\",\"東京都港区1-2\r青山ビル\"\r\n")));
    AddressFormOpen(book_, 1, AddressForm::kChange, links_, [](AddressForm& f) {
        EXPECT_EQ(f.postal.text, QStringLiteral("東京都港区1-2\r\n青山ビル"));
    });
}

// A new address: the question with three buttons; 更新 moves the entry and
// its users, 新規登録 appends an entry and leaves the old one and its users,
// ｷｬﾝｾﾙ keeps the dialog open.
TEST_F(AddressFormTest, NewAddressAsksHowToRegister) {
    // The caption order fixes the answers used below: 0 registers a new entry, 1 updates, 2
    // cancels.
    const QString question = QStringLiteral("アドレス帳の登録モード選択:新規登録(N)|更新(R)|ｷｬﾝｾﾙ(C)");
    const auto typeNew = [](AddressForm& f) {
        f.address.text = QStringLiteral("taro@example.net");
        f.nickname.text = QStringLiteral("たろう");
    };
    buttonAnswer_ = 2;
    AddressForm form = save(1, AddressForm::kChange, typeNew);
    EXPECT_FALSE(form.closed);
    EXPECT_EQ(asked_, QStringList{question});
    EXPECT_EQ(book_.cell(1, AddressRow::kUserName), QStringLiteral("taro@example.jp"));
    EXPECT_TRUE(addressFile().isEmpty());

    // The file was still empty and an append writes just the new record, so the whole file is one
    // line. The folder key TH-1000 is carried over from the entry the dialog was opened for.
    buttonAnswer_ = 0;
    form = save(1, AddressForm::kChange, typeNew);
    EXPECT_EQ(form.result, 3);
    EXPECT_EQ(book_.rowCount(), 3);
    EXPECT_EQ(users_.cell(1, UserRow::kUserName), QStringLiteral("taro@example.jp"));
    EXPECT_EQ(addressFile(), Cp932::encode(u"\"たろう\",\"taro@example.net\",\"TH-1000\",\"\",\"\",\"\",\"\"\r\n"));

    book_.removeRow(3);
    buttonAnswer_ = 1;
    form = save(1, AddressForm::kChange, typeNew);
    EXPECT_EQ(form.result, 1);
    EXPECT_EQ(book_.rowCount(), 2);
    EXPECT_EQ(book_.cell(1, AddressRow::kUserName), QStringLiteral("taro@example.net"));
    // The user is found by the old address and takes the new address, the nickname and the folder
    // key. User 2 has a different address and stays as it was.
    EXPECT_EQ(users_.cell(1, UserRow::kUserName), QStringLiteral("taro@example.net"));
    EXPECT_EQ(users_.cell(1, UserRow::kNickName), QStringLiteral("たろう"));
    EXPECT_EQ(users_.cell(1, UserRow::kRecvTreeId), QStringLiteral("TH-1000"));
    EXPECT_EQ(users_.cell(2, UserRow::kUserName), QStringLiteral("hanako@example.jp"));
    // One refresh in total over the three saves of this test.
    EXPECT_EQ(refreshes_, 1);
    EXPECT_TRUE(boxes_.folder().get(QStringLiteral("user.ini")).contains("taro@example.net"));
}

// A function-local list lets the failure teller below work without capturing the fixture. It
// outlives a single test, so each case clears it first.
QStringList& toldFailures() {
    static QStringList lines;
    return lines;
}

// The address book's file cannot be written (a folder holds its name): a new
// entry's append and a change's whole save are each told with the cause,
// and the table stays marked to be saved.
TEST_F(AddressFormTest, AnEntryTheFileDoesNotTakeIsToldAndStaysToBeSaved) {
    const QString file = boxes_.folder().file(QStringLiteral("address.ini"));
    // A folder under the file's own name makes every attempt to write the file fail.
    ASSERT_TRUE(QDir().mkpath(file));
    InstallFileFailureTeller([](const QString& text) { toldFailures() << text; });
    const struct {
        const char* what;
        int button;  // 新規登録 or 更新
    } cases[] = {{"a new entry", 0}, {"a change of the entry", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        toldFailures().clear();
        // This call, the cleared list and the zeroed flag give both cases the same starting state,
        // so the message and the -1 checked below come from the case's own save.
        SaveSucceeded(file);
        TableChangedFlags[MailBoxes::kAddressBook] = 0;
        buttonAnswer_ = c.button;
        save(1, AddressForm::kChange, [&](AddressForm& f) {
            // The button number makes the addresses differ, taro0 and taro1, so the second case
            // cannot meet an address that the first put in the table.
            f.address.text = QStringLiteral("taro%1@example.net").arg(c.button);
            f.nickname.text = QStringLiteral("たろう");
        });
        EXPECT_EQ(toldFailures(), QStringList{QString::fromUtf16(TableTexts::kNotSaved) + file +
                                              QStringLiteral("（同じ名前のフォルダがあります）")});
        EXPECT_EQ(TableChangedFlags[MailBoxes::kAddressBook], -1);
    }
    // The teller is installed globally and has to be taken out again, or later tests would report
    // into this list.
    InstallFileFailureTeller(nullptr);
}

// Another entry's address, or a pattern that would match one: that entry is
// overwritten only after the user agreed; a pattern is an address of its own.
TEST_F(AddressFormTest, AnotherEntrysAddressIsOverwrittenOnlyWhenAgreed) {
    // Capitals on purpose: the address must be recognised as 花子's regardless of case.
    const auto typeHanako = [](AddressForm& f) { f.address.text = QStringLiteral("HANAKO@example.jp"); };
    AddressForm form = save(1, AddressForm::kChange, typeHanako);
    EXPECT_FALSE(form.closed);
    // A single yes/no question, without the three-button one. The size is asserted because
    // asked_[0] is read next.
    ASSERT_EQ(asked_.size(), 1);
    EXPECT_TRUE(asked_[0].contains(QStringLiteral("上書き")));
    EXPECT_EQ(book_.cell(2, AddressRow::kNickName), QStringLiteral("花子"));

    yesAnswer_ = true;
    form = save(1, AddressForm::kChange, typeHanako);
    // The typed data went to row 2, the holder of the address; row 1 and its user keep theirs.
    EXPECT_EQ(form.result, 2);
    EXPECT_EQ(book_.cell(2, AddressRow::kNickName), QStringLiteral("太郎"));
    EXPECT_EQ(book_.cell(1, AddressRow::kUserName), QStringLiteral("taro@example.jp"));
    EXPECT_EQ(users_.cell(1, UserRow::kUserName), QStringLiteral("taro@example.jp"));

    asked_.clear();
    buttonAnswer_ = 0;
    // Read as a wildcard this would match both entries. It is compared literally, matches none,
    // and so takes the path of a new address and is appended as row 3.
    form = save(1, AddressForm::kChange, [](AddressForm& f) { f.address.text = QStringLiteral("*@example.jp"); });
    EXPECT_EQ(asked_, QStringList{QStringLiteral("アドレス帳の登録モード選択:新規登録(N)|更新(R)|ｷｬﾝｾﾙ(C)")});
    EXPECT_EQ(form.result, 3);
    EXPECT_EQ(book_.cell(1, AddressRow::kNickName), QStringLiteral("太郎"));
}

// Opened from a user: only the telephone and the postal address are written;
// an address without an entry writes nothing.
TEST_F(AddressFormTest, UpdateModeWritesTelephoneAndAddressOnly) {
    AddressForm form = save(2, AddressForm::kUpdate, [](AddressForm& f) {
        f.nickname.text = QStringLiteral("ignored");
        f.telephone.text = QStringLiteral("090");
    });
    EXPECT_EQ(form.result, 2);
    EXPECT_EQ(book_.cell(2, AddressRow::kNickName), QStringLiteral("花子"));
    EXPECT_EQ(book_.cell(2, AddressRow::kPhone), QStringLiteral("090"));

    Table other;
    AllDEF::SetTableColumns(TableKinds::kAddress, other);
    other.addRow(QStringLiteral("x"));
    other.setCell(1, AddressRow::kUserName, QStringLiteral("nobody@example.jp"));
    // Starts at -1 so that the expected 0 can only come from the callback.
    int result = -1;
    AddressFormOpen(other, 1, AddressForm::kUpdate, links_, [&](AddressForm& f) {
        f.Save();
        result = f.result;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(book_.rowCount(), 2);
}

class RecordingUserForms : public UserFormPort {
public:
    int UserFormOpen(int mode, int row, const QString& address, const QString& nick) override {
        // Mode, row, address and nickname become one line. Empty texts leave their separating
        // blanks, as in "1 1  ".
        calls << QStringLiteral("%1 %2 %3 %4").arg(mode).arg(row).arg(address, nick);
        return 0;
    }
    QStringList calls;
};

TEST_F(AddressFormTest, ListCommands) {
    Table list;
    AllDEF::SetTableColumns(TableKinds::kAddress, list);
    ImageList images;
    images.add(QStringLiteral("TEXT"), {});
    images.add(QStringLiteral("POST"), {});
    list.setImageLists(&images, &images);
    LVModule::RowCopyAll(list, book_);
    // From here 花子 has no user while 太郎 still has one, which decides both the icon and the user
    // command below.
    users_.setCell(2, UserRow::kUserName, QString());

    AddressListLinks links;
    int answer = 2;
    // Stands in for the change dialog and returns the book row it saved. answer is captured by
    // reference, so the later assignment takes effect.
    links.openChange = [&](const Table&, int) { return answer; };
    // The dialog reports book row 2, so list row 1 is refilled from that entry and now shows 花子.
    // With no user for her address the icon is TEXT.
    AddressListCmd(list, 1, AddressListCommand::kChange, links);
    EXPECT_EQ(list.cell(1, AddressRow::kUserName), QStringLiteral("hanako@example.jp"));
    EXPECT_EQ(list.largeImage(1), images.indexOfKey(QStringLiteral("TEXT")));
    const int added = book_.addRow(QStringLiteral("new"));
    book_.setCell(added, AddressRow::kUserName, QStringLiteral("taro@example.jp"));
    // Book row 3 is beyond the two rows of the list, so the command appends a row instead of
    // refilling row 1. User 1 has this address, hence the POST icon.
    answer = added;
    AddressListCmd(list, 1, AddressListCommand::kChange, links);
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.largeImage(3), images.indexOfKey(QStringLiteral("POST")));

    RecordingUserForms forms;
    InstallUserForms(&forms);
    // List row 3 has a user, so the form opens with mode 1 and that user's row 1, without texts.
    // List row 1 has none, so it opens with mode 0, row 0 and the entry's address and nickname.
    AddressListCmd(list, 3, AddressListCommand::kUserEdit, links);
    AddressListCmd(list, 1, AddressListCommand::kUserEdit, links);
    // The installed pointer refers to a local object and must be cleared before that object goes
    // out of scope.
    InstallUserForms(nullptr);
    EXPECT_EQ(forms.calls, (QStringList{"1 1  ", "0 0 hanako@example.jp 花子"}));
}

}  // namespace
