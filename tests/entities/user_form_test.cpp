// The user dialog's rules: the search over wildcard and PostPet rows, the
// look-up's tick throttle, the register button's checks and questions, what
// it writes to "user.ini" and "address.ini", the delete, the openers and
// correspondent identification opening the dialog.
#include "entities/users/mail_user_chk.h"
#include "entities/users/user_form.h"
#include "entities/users/user_form_texts.h"
#include "entities/users/user_openers.h"
#include "foundation/channel/channel_words.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_store.h"
#include "maillib/companions/main_options.h"
#include "platform/cp932.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/maillib/regist/station_boxes.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>

namespace {

namespace UT = UserFormTexts;
using kivotest::MainSide;
using kivotest::StationBoxes;

// A file that cannot be opened gives the same empty result as an empty one, so callers that
// compare two readings make sure first that something was written.
QByteArray UserFormFileBytes(int box) {
    QFile file(TableFileName(box));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The rows a shared table's file holds, read back as the station loads them.
QList<QStringList> UserFormFileRows(int box, TableKind kind) {
    // A fresh table is filled from the disk, so the result shows what was saved and not what the
    // shared table holds.
    Table back;
    AllDEF::SetTableColumns(kind, back);
    LVBaseModule::LoadTableFile(back, TableFileName(box), 100, 0);
    QList<QStringList> rows;
    for (int r = 1; r <= back.rowCount(); ++r) {
        QStringList cells;
        // All columns are taken in order, so a returned row can be indexed with the row constants;
        // the list itself counts from 0, which makes table row 3 rows[2].
        for (int c = 0; c < back.columnCount(); ++c) cells << back.cell(r, c);
        rows << cells;
    }
    return rows;
}

// Runs UserForm without a window: the station's tables are registered from members, and the links
// answer the form's questions from a queue and record its notices, sounds and deletes. A test
// opens a form with openForm(), plays the user's actions as calls, presses ExeClick() and then
// looks at the controls, the tables and the files.
class UserFormTest : public ::testing::Test {
protected:
    UserFormTest() {
        for (auto [box, kind, table] : {std::tuple{MailBoxes::kUsers, TableKinds::kUser, &users_},
                                        std::tuple{MailBoxes::kAddressBook, TableKinds::kAddress, &book_},
                                        std::tuple{MailBoxes::kMailers, TableKinds::kMailer, &mailers_}}) {
            AllDEF::SetTableColumns(kind, *table);
            RegisterTable(box, table);
        }
        boxes_.addAccount(QStringLiteral("taro"), QStringLiteral("home.jp"), QStringLiteral("0001"));
        boxes_.accounts().setCell(1, AcountRow::kNickName, QStringLiteral("太郎"));
        MainOptions::Current().standardAccount = QStringLiteral("0001");
        // Row 1 is the ordinary client and so the one taken when nothing else decides. Row 2 is
        // the PostPet client, with the pet kind "MOMO" that the pet cases use.
        addMailer(QStringLiteral("Outlook"), QStringLiteral("0"), QStringLiteral("0001"), {});
        addMailer(QStringLiteral("PostPet（モモの部屋）"), QStringLiteral("1"), QStringLiteral("0002"),
                  QStringLiteral("MOMO"));
    }
    ~UserFormTest() override {
        // Clears the tables, the host and the group opener, which point into this object or into a
        // test's local variables. Standing in the destructor, it also runs when an ASSERT ended
        // the test early.
        for (int box : {MailBoxes::kUsers, MailBoxes::kAddressBook, MailBoxes::kMailers}) RegisterTable(box, nullptr);
        UserOpeners::SetHost(nullptr);
        UserOpeners::SetGroupFormOpener(nullptr);
    }

    void addMailer(const QString& nick, const QString& type, const QString& id, const QString& petKind) {
        const int row = mailers_.addRow(nick);
        mailers_.setCell(row, MailerRow::kMailerType, type);
        mailers_.setCell(row, MailerRow::kMailerId, id);
        mailers_.setCell(row, MailerRow::kPetKind, petKind);
    }
    // A user of the standard account's address, served by the first mail client.
    int addUser(const QString& nick, const QString& friendAddress, const QString& id, const QString& petKind = {},
                const QString& subPetKind = {}, const QString& mailerId = QStringLiteral("0001")) {
        const int row = users_.addRow(nick);
        // The own address goes into both the master and the original host column, which is why
        // UserRowFind() is called with it twice below.
        const QString own = QStringLiteral("taro@home.jp");
        // The friend's address is stored as given, so a test can pass a pattern such as
        // "*@example.jp" or, for a group, nothing at all. Neither address nor id is checked for
        // duplicates.
        const std::pair<int, QString> cells[] = {
            {UserRow::kUserName, friendAddress}, {UserRow::kMasterHost, own},   {UserRow::kOriginalHost, own},
            {UserRow::kAcountId, QStringLiteral("0001")}, {UserRow::kMailerId, mailerId}, {UserRow::kUserId, id},
            {UserRow::kPetKind, petKind},        {UserRow::kSubPetKind, subPetKind}};
        for (const auto& [c, text] : cells) users_.setCell(row, c, text);
        return row;
    }
    int addBookEntry(const QString& nick, const QString& address, const QString& recv = {}) {
        const int row = book_.addRow(nick);
        book_.setCell(row, AddressRow::kUserName, address);
        book_.setCell(row, AddressRow::kRecvTreeId, recv);
        return row;
    }

    // The lambdas capture the fixture and write to its members, so a form made with these links
    // belongs inside the test.
    UserFormLinks links() {
        UserFormLinks l;
        l.notice = [this](const QString& m) { notices_ << m; };
        l.askYesNo = [this](const QString& m) {
            questions_ << m;
            // Answers are used up from the front. With none left the answer is 7, No, so a
            // question the test did not expect stops the form from going on. Both kinds of
            // question share the queue and the list.
            const int a = answers_.empty() ? 7 : answers_.front();
            if (!answers_.empty()) answers_.pop_front();
            return a;
        };
        l.askYesNoDefaultNo = [this](const QString& m) {
            questions_ << m;
            const int a = answers_.empty() ? 7 : answers_.front();
            if (!answers_.empty()) answers_.pop_front();
            return a;
        };
        l.beep = [this] { ++beeps_; };
        l.eventSound = [this](int e) { sounds_ << e; };
        // Stands for an account dialog the user cancels: it is counted and makes no account.
        l.acountDialog = [this](AcountForm&) {
            ++acountDialogs_;
            return 0;
        };
        // Every key is a folder of its kind; the chooser accepts "F<k>".
        l.folderPath = [](int k, const QString& key) { return QStringLiteral("path%1:").arg(k) + key; };
        // The key shows which button was pressed: 0 gives "F0" for the receive folder, 1 "F1" for
        // the send folder and 2 "F2" for the user folder.
        l.chooseFolder = [](int k, QString& key) {
            key = QStringLiteral("F%1").arg(k);
            return true;
        };
        // Does the part the host does in the station: the form only names the id, and the row is
        // removed here.
        l.userDelete = [this](const QString& id) {
            deletedIds_ << id;
            users_.removeRow(LVBaseModule::FindRow(users_, UserRow::kUserId, id, 0));
        };
        return l;
    }
    // The dialog as the user list's "new" or a row's "change" opens it; adjust
    // changes the properties it is given.
    std::unique_ptr<UserForm> openForm(int mode, int row, const QString& address = {}, const QString& nick = {},
                                       const std::function<void(UserForm::Props&)>& adjust = {}) {
        auto f = std::make_unique<UserForm>(links());
        // The properties come from the real opener code, so these tests cover it too. adjust
        // changes them before Start(), because Start() fills the controls from them.
        UserForm::Props props = UserOpeners::UserFormPropsOf(mode, row, address, nick);
        // An empty std::function must not be called; the test leaves the properties as they are.
        if (adjust) adjust(props);
        f->Start(props);
        return f;
    }

    StationBoxes boxes_;
    Table users_, book_, mailers_;
    QStringList notices_, questions_, deletedIds_;
    // A deque, because the answers are taken from the front in the order they were set.
    std::deque<int> answers_;
    QList<int> sounds_;
    int beeps_ = 0;
    int acountDialogs_ = 0;
};

TEST_F(UserFormTest, UserRowFindPrefersExactRowsAndFindsPetPairsOnLaterPasses) {
    // The pattern row stands before Ken's on purpose: a search that took the first fitting row
    // would return 1 for his address instead of 2.
    const int wildcard = addUser(QStringLiteral("Example"), QStringLiteral("*@example.jp"), QStringLiteral("0001"));
    const int ken = addUser(QStringLiteral("Ken"), QStringLiteral("ken@example.jp"), QStringLiteral("0002"));
    // The row has both pet kinds, friend "MOMO" and own "KUMA", and the PostPet client "0002". The
    // form's own kind is left empty in the cases, so an exact comparison of the kinds cannot find
    // it.
    const int pet = addUser(QStringLiteral("Pet"), QStringLiteral("pet@pp.jp"), QStringLiteral("0003"),
                            QStringLiteral("MOMO"), QStringLiteral("KUMA"), QStringLiteral("0002"));
    auto plain = openForm(UserForm::kNew, 0, QStringLiteral("x@y.jp"));
    // The friend's pet kind is what turns the form into a PostPet one; the same searches through
    // the plain form skip pass 2.
    auto petForm = openForm(UserForm::kNew, 0, QStringLiteral("pet@pp.jp"), {},
                            [](UserForm::Props& p) { p.PetKind[0] = QStringLiteral("MOMO"); });
    ASSERT_TRUE(petForm->petMode());
    const QString own = QStringLiteral("taro@home.jp");
    struct Case {
        const char* what;
        UserForm* form;
        QString friendAddress, friendKind, ownKind, mailer;
        int expected;
    } cases[] = {
        {"the exact row wins over the pattern before it", plain.get(), QStringLiteral("ken@example.jp"), {}, {},
         QStringLiteral("0001"), ken},
        {"the pattern covers another address of its domain", plain.get(), QStringLiteral("aki@example.jp"), {}, {},
         QStringLiteral("0001"), wildcard},
        {"another domain", plain.get(), QStringLiteral("aki@else.jp"), {}, {}, QStringLiteral("0001"), 0},
        {"another mail client", plain.get(), QStringLiteral("ken@example.jp"), {}, {}, QStringLiteral("0002"), 0},
        {"a pet pair with an empty own kind: pass 2", petForm.get(), QStringLiteral("pet@pp.jp"),
         QStringLiteral("MOMO"), {}, QStringLiteral("0002"), pet},
        {"pass 2 only for a PostPet user: pass 3 wants both kinds", plain.get(), QStringLiteral("pet@pp.jp"),
         QStringLiteral("MOMO"), {}, QStringLiteral("0002"), pet},
        {"another friend pet kind", petForm.get(), QStringLiteral("pet@pp.jp"), QStringLiteral("NEKO"), {},
         QStringLiteral("0002"), pet},
        {"a mail's \"*@*\" is no pattern", plain.get(), QStringLiteral("*@*"), {}, {}, QStringLiteral("0002"), 0},
        {"nor is a typed \"*@example.jp\": it finds the stored pattern itself", plain.get(),
         QStringLiteral("*@example.jp"), {}, {}, QStringLiteral("0001"), wildcard},
        {"a typed \"k?n@example.jp\" is no pattern either", plain.get(), QStringLiteral("k?n@example.jp"), {}, {},
         QStringLiteral("0002"), 0},
    };
    // Pass 3 accepts any non-empty pair of kinds, so only the addresses and client decide there.
    for (const Case& c : cases)
        EXPECT_EQ(c.form->UserRowFind(c.friendAddress, own, own, c.friendKind, c.ownKind, c.mailer), c.expected)
            << c.what;
}

// A keystroke only asks for a look-up and the timer serves it. The first is served at the next
// tick, later ones after at least eleven ticks of 100 ms, so quick typing does not search the
// table at each letter.
TEST_F(UserFormTest, TypingTheOwnAddressLooksUpAtTheNextTickThenAtMostOnceASecond) {
    auto f = openForm(UserForm::kNew, 0, QStringLiteral("ken@example.jp"));
    const int first = f->lookupRuns();
    EXPECT_EQ(first, 1) << "the populate runs the first look-up";
    // Side 0 is the friend, whose typing leaves the timer off; side 1, the own address, starts it.
    f->AccCombChange(0, QStringLiteral("k"));
    EXPECT_FALSE(f->controls().inputTimerOn) << "typing the friend's address asks nothing";

    int runsAt[40] = {};
    for (int tick = 0; tick < 33; ++tick) {
        // The length runs from 1 to 10 and starts again, so the text differs at every tick and a
        // new request is always waiting. It never becomes the complete address.
        f->AccCombChange(1, QStringLiteral("taro@home.j").left(1 + tick % 10));
        f->InputTimerTick();
        // Counted from the state after opening. The look-ups come at ticks 0, 11 and 22; the next
        // would come at tick 33, just after the loop, so the count is still 3 at tick 32.
        runsAt[tick] = f->lookupRuns() - first;
    }
    EXPECT_EQ(runsAt[0], 1) << "served at the first tick (100 ms)";
    EXPECT_EQ(runsAt[10], 1) << "ten ticks of waiting";
    EXPECT_EQ(runsAt[11], 2);
    EXPECT_EQ(runsAt[22], 3);
    EXPECT_EQ(runsAt[32], 3);
    // The typing stops: one more look-up, within about a second.
    int ticks = 0;
    // The last request is still waiting, so the timer must serve it once more and then switch
    // itself off. The limit of 100 keeps a timer that never stops from hanging the test.
    while (f->controls().inputTimerOn && ticks < 100) {
        f->InputTimerTick();
        ++ticks;
    }
    EXPECT_EQ(f->lookupRuns() - first, 4);
    // Ten ticks had passed since the look-up at tick 22, so the wait can only be short; eleven is
    // the longest the throttle allows.
    EXPECT_LE(ticks, 11);
    EXPECT_FALSE(f->idleArmed()) << "a look-up request stops the idle cancel";
}

TEST_F(UserFormTest, AMailsDisplayNameBesideTheBookNicknameShowsTheAddressTwiceAndANicknameClickPicksIt) {
    // The book's nickname differs from the "Ken Sato" in the mail, so there are two nicknames for
    // one address, and the address list holds one entry for each of them.
    addBookEntry(QStringLiteral("けんちゃん"), QStringLiteral("ken@example.jp"));
    auto f = openForm(UserForm::kNew, 0, QStringLiteral("ken@example.jp"), {}, [](UserForm::Props& p) {
        p.AllUserName = QStringLiteral("\"Ken Sato\" <ken@example.jp>,taro@home.jp");
    });
    // Asserted, because the lines below index into the list.
    ASSERT_GE(f->controls().AccComb[0].items.size(), 2u);
    EXPECT_EQ(f->controls().AccComb[0].items[0].text, QStringLiteral("ken@example.jp"));
    EXPECT_EQ(f->controls().AccComb[0].items[1].text, QStringLiteral("ken@example.jp"));
    ASSERT_GE(f->controls().AliasComb[0].items.size(), 2u);
    EXPECT_EQ(f->controls().AliasComb[0].items[0].text, QStringLiteral("Ken Sato"));
    EXPECT_EQ(f->controls().AliasComb[0].items[1].text, QStringLiteral("けんちゃん"));
    EXPECT_EQ(f->controls().AliasComb[0].text, QStringLiteral("Ken Sato"));

    const int runs = f->lookupRuns();
    // Side 0, entry 1: the book's nickname. The address list has to follow to the entry with the
    // same number, although both entries show the same text.
    f->AliasCombClick(0, 1);
    // The tick would serve a look-up if the click had asked for one, so the unchanged count below
    // means something.
    f->InputTimerTick();
    EXPECT_EQ(f->controls().AccComb[0].index, 1) << "the nickname's own address entry";
    EXPECT_EQ(f->lookupRuns(), runs) << "a nickname click runs no search";
    EXPECT_EQ(f->controls().Image1[0].label, UT::kUndefined) << "nobody registered yet";
}

TEST_F(UserFormTest, RegisteringANewUserWritesOneLineAndTheBookEntry) {
    MainSide main;  // holds slot 0; no composer runs. It starts a fresh channel area first.
    // The ids have a gap: the new user must get "0011", one above the highest, and not "0004" from
    // the gap or "0003" from the row count.
    addUser(QStringLiteral("Old"), QStringLiteral("old@else.jp"), QStringLiteral("0003"));
    addUser(QStringLiteral("Older"), QStringLiteral("older@else.jp"), QStringLiteral("0010"));
    // The file gets the two old rows first, so that three rows afterwards show a line added behind
    // them.
    ASSERT_TRUE(LVBaseModule::SaveTableFile(users_, TableFileName(MailBoxes::kUsers), 1, -1));
    auto f = openForm(UserForm::kNew, 0, QStringLiteral("ken@example.jp"));
    EXPECT_EQ(f->controls().caption, QStringLiteral("ユーザー新規登録画面"));
    EXPECT_EQ(f->controls().MasterComb.text, QStringLiteral("taro@home.jp"));
    EXPECT_EQ(f->controls().MailerCombo.text, QStringLiteral("Outlook")) << "no name: the first client";
    // Chooses the receive folder only; its key "F0" must reach both the user row and the book
    // entry.
    f->HolderComClick(0);
    f->ExeClick();
    ASSERT_TRUE(f->closed()) << notices_.join(QLatin1Char('|')).toStdString();
    // The new row's number is the form's result and is also left in UserFormResult() for callers
    // that do not hold the form.
    EXPECT_EQ(f->result(), 3);
    EXPECT_EQ(UserFormResult().row, 3);

    const auto rows = UserFormFileRows(MailBoxes::kUsers, TableKinds::kUser);
    ASSERT_EQ(rows.size(), 3) << UserFormFileBytes(MailBoxes::kUsers).toStdString();
    const QStringList& ken = rows[2];
    EXPECT_EQ(ken[UserRow::kNickName], QStringLiteral("ken")) << "the local part stands in for an empty nickname";
    EXPECT_EQ(ken[UserRow::kUserName], QStringLiteral("ken@example.jp"));
    EXPECT_EQ(ken[UserRow::kMasterHost], QStringLiteral("taro@home.jp"));
    // Copied from the account's nickname, which the form was never given directly.
    EXPECT_EQ(ken[UserRow::kMasterNickName], QStringLiteral("太郎"));
    EXPECT_EQ(ken[UserRow::kAcountId], QStringLiteral("0001"));
    EXPECT_EQ(ken[UserRow::kMailerId], QStringLiteral("0001"));
    EXPECT_EQ(ken[UserRow::kUserId], QStringLiteral("0011"));
    EXPECT_EQ(ken[UserRow::kRecvTreeId], QStringLiteral("F0"));
    EXPECT_EQ(ken[UserRow::kOriginalHost], QStringLiteral("taro@home.jp"));
    EXPECT_EQ(ken[UserRow::kMailingList], QStringLiteral("0"));
    EXPECT_EQ(ken[UserRow::kHtmlInfo], UT::kDefaultHtmlInfo);
    // The line above compares with the constant and would follow a change to it; the fixed length
    // would not.
    EXPECT_EQ(ken[UserRow::kHtmlInfo].size(), 47);
    // Looks at the raw bytes: reading back through the same code would succeed in any encoding,
    // while this shows that the file is written in code page 932.
    EXPECT_TRUE(UserFormFileBytes(MailBoxes::kUsers).contains(Cp932::encode(u"太郎")));

    // The book was empty before, so registering a user also makes the friend's entry, with the
    // same nickname, address and folder.
    const auto book = UserFormFileRows(MailBoxes::kAddressBook, TableKinds::kAddress);
    ASSERT_EQ(book.size(), 1);
    EXPECT_EQ(book[0][AddressRow::kNickName], QStringLiteral("ken"));
    EXPECT_EQ(book[0][AddressRow::kUserName], QStringLiteral("ken@example.jp"));
    EXPECT_EQ(book[0][AddressRow::kRecvTreeId], QStringLiteral("F0"));
    EXPECT_EQ(sounds_, QList<int>{7});
    // No line may go to the composer when it is not running, and the slot state must show that
    // nothing tried to start it.
    EXPECT_TRUE(main.lines[SlotMailS].isEmpty());
    EXPECT_EQ(Companions::SlotStates[SlotMailS], SlotStateNone) << "the composer is not started to be told";
}

TEST_F(UserFormTest, TheComposerHearsReFleshWhileItRuns) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    // Unlike the test before, this one starts the composer first, so there is someone to tell
    // about the new user.
    ASSERT_TRUE(Companions::TaskActiveChkAndStart(SlotMailS));
    auto f = openForm(UserForm::kNew, 0, QStringLiteral("ken@example.jp"));
    f->ExeClick();
    ASSERT_TRUE(f->closed());
    // The composer takes the line in its own time, so the log is polled for up to 5 seconds.
    ASSERT_TRUE(EventWait::until([&] { return main.logged.contains(QStringLiteral("All\tReFlesh")); }, 5000));
    // Gives an unwanted answer time to arrive; counting at once would find none in any case.
    EventWait::pumpFor(300);
    EXPECT_NE(KivoMapActiveChk(SlotMailS), 0) << "the composer took the line and runs on";
    EXPECT_EQ(main.count(SlotMailS, ChannelWord::Ack), 0) << "the line is not answered";
}

// Every case starts with one user, Ken, in row 1 with id "0007". The form is opened, arrange plays
// the user's changes, and the button is pressed once.
TEST_F(UserFormTest, TheRegisterButtonsChecksAndQuestions) {
    struct Case {
        const char* what;
        // Runs after Start() and before ExeClick(), so it acts on controls that are already
        // filled.
        std::function<void(UserForm&)> arrange;  // the user's actions after the dialog started
        std::deque<int> answers;
        QString message;  // the notice or question shown first
        bool closes;
        int rowsAfter;
        int openRow = 0;  // the row a change opens on; 0 a new user
        bool postPet = false;  // the friend's side a PostPet ("MOMO")
    };
    // The counts tell the outcomes apart: Yes to "already registered" closes with one row, because
    // Ken's is updated, while the typed "*@example.jp" closes with two, because it is not taken
    // for Ken's address.
    const Case cases[] = {
        {"an empty friend address", [](UserForm& f) { f.AccCombChange(0, {}); }, {},
         UT::kNoAddress, false, 1},
        {"an empty own address", [](UserForm& f) { f.AccCombChange(1, QStringLiteral(" ")); }, {},
         UT::kNoAddress, false, 1},
        {"a PostPet user without a PostPet client",
         [](UserForm& f) { f.MailerComboClick(0); }, {}, UT::kNoPostPetMailer, false, 1, 0, true},
        {"already registered, No", [](UserForm& f) { f.AccCombChange(0, QStringLiteral("ken@example.jp")); },
         {7}, UT::kAlreadyRegistered, false, 1},
        {"already registered, Yes updates",
         [](UserForm& f) { f.AccCombChange(0, QStringLiteral("ken@example.jp")); }, {6},
         UT::kAlreadyRegistered, true, 1},
        {"a typed pattern offers no member's row: a new row, no question",
         [](UserForm& f) { f.AccCombChange(0, QStringLiteral("*@example.jp")); }, {}, QString(), true,
         2},
        {"no account for the master: the account dialog, cancelled",
         [this](UserForm& f) {
             // Chosen from the list while it had an account, which is gone by the click.
             boxes_.addAccount(QStringLiteral("jiro"), QStringLiteral("home.jp"), QStringLiteral("0002"));
             // Fills the lists again, so the account just added can be chosen as master.
             f.RestComClick();
             const auto& masters = f.controls().MasterComb.items;
             const auto jiro = std::find_if(masters.begin(), masters.end(), [](const UserForm::Entry& e) {
                 return e.text == QStringLiteral("jiro@home.jp");
             });
             // In a lambda the ASSERT leaves only the lambda; the form is then still tested, but
             // without the choice of jiro.
             ASSERT_NE(jiro, masters.end());
             // The click wants a position in the list, which the iterator's distance from the
             // start gives.
             f.MasterCombClick(int(jiro - masters.begin()));
             // Removes the last account, jiro. The form still shows him as chosen, so the missing
             // account is noticed only when the button is pressed.
             boxes_.accounts().removeRow(boxes_.accounts().rowCount());
         },
         {},
         UT::kRegisterAcount.arg(QStringLiteral("jiro@home.jp")), false, 1},
        {"a changed address no row has, but one of the mail's: new? No",
         [](UserForm& f) { f.AccCombChange(0, QStringLiteral("ken@example.j")); }, {7},
         UT::kNotRegisteredToNew, false, 1, 1},
        {"a PostPet user on the master address itself: the child account first",
         [](UserForm& f) { f.MailerComboClick(1); }, {}, UT::kPostPetChild, false, 1, 0, true},
    };
    for (const Case& c : cases) {
        // Users, notices, questions and answers start anew for each case. The address book and the
        // count of account dialogs run on, and the count is checked after the loop.
        users_.clearRows();
        addUser(QStringLiteral("Ken"), QStringLiteral("ken@example.jp"), QStringLiteral("0007"));
        notices_.clear();
        questions_.clear();
        // Set before the form is opened, so the answers are there for a question at any point.
        answers_ = c.answers;
        const auto pet = [&c](UserForm::Props& p) {
            if (c.postPet) p.PetKind[0] = QStringLiteral("MOMO");
        };
        auto f = c.openRow > 0 ? openForm(UserForm::kUpdate, c.openRow, {}, {}, pet)
                               : openForm(UserForm::kNew, 0, QStringLiteral("new@example.jp"), {}, pet);
        c.arrange(*f);
        f->ExeClick();
        // Notices come before questions here, whatever the order on screen. With neither, value(0)
        // is an empty string and fits the case that expects no message.
        const QStringList shown = notices_ + questions_;
        EXPECT_EQ(shown.value(0), c.message) << c.what;
        EXPECT_EQ(f->closed(), c.closes) << c.what;
        EXPECT_EQ(users_.rowCount(), c.rowsAfter) << c.what;
        // Holds for the update as for the refusals: a user keeps his id when his row is written
        // again.
        EXPECT_EQ(users_.cell(1, UserRow::kUserId), QStringLiteral("0007")) << c.what << ": the id stays";
    }
    EXPECT_EQ(acountDialogs_, 2) << "the missing account and the PostPet child";
}

// The switch is enabled by the mail's id in the properties. Without one, as from a list, there is
// no direction to exchange and it stays disabled.
TEST_F(UserFormTest, TheDirectionSwitchExchangesTheSidesOnlyForAMail) {
    UserForm f(links());
    UserForm::Props props =
        UserOpeners::UserFormPropsOf(UserForm::kNew, 0, QStringLiteral("ken@example.jp"), QStringLiteral("Ken"));
    // Set by hand, since UserFormPropsOf() is called here as for a list.
    props.MailID = QStringLiteral("MSID9");
    // A receive folder kept under 送信済 is no receive folder: the tree gives it no path.
    props.RecvTreeID = QStringLiteral("F0");
    props.SendTreeID = QStringLiteral("F1");
    f.Start(props);
    EXPECT_TRUE(f.controls().mailModeEnabled);
    EXPECT_EQ(f.controls().HolderINFO[0].tag, QStringLiteral("F0"));
    // Exchanges the two sides in the properties and in the controls alike: index 0 now holds the
    // own address and index 1 Ken's, and Kind becomes 1.
    f.MailModeOptClick(1);
    EXPECT_EQ(f.props().Kind, 1);
    EXPECT_EQ(f.props().AcountName[0], QStringLiteral("taro@home.jp"));
    EXPECT_EQ(f.props().AcountName[1], QStringLiteral("ken@example.jp"));
    EXPECT_EQ(f.controls().AccComb[1].text, QStringLiteral("ken@example.jp"));
    EXPECT_TRUE(f.controls().MailModeOpt[1]);

    UserFormLinks strict = links();
    // An empty path means that the key is no folder of this kind. "F1" is refused only as a
    // receive folder, k = 0; other keys come back unchanged.
    strict.folderPath = [](int k, const QString& key) { return k == 0 && key == QStringLiteral("F1") ? QString() : key; };
    UserForm listed(strict);
    props = UserOpeners::UserFormPropsOf(UserForm::kNew, 0, QStringLiteral("ken@example.jp"), {});
    props.RecvTreeID = QStringLiteral("F1");
    listed.Start(props);
    EXPECT_FALSE(listed.controls().mailModeEnabled) << "opened from a list";
    // The refused key must leave the control altogether; kept in the tag, it would be saved with
    // the user though the caption shows no folder.
    EXPECT_TRUE(listed.controls().HolderINFO[0].tag.isEmpty()) << "dropped at populate";
    EXPECT_EQ(listed.controls().HolderINFO[0].caption, UT::kNoFolder);
}

// The typed address fits the pattern of the row being changed. Overwriting that row would take the
// rest of the domain out of its reach, so after a Yes a second row is made.
TEST_F(UserFormTest, ChangingAWildcardUserToAnAddressItCoversAsksAndMakesASecondRow) {
    const int wildcard = addUser(QStringLiteral("Example"), QStringLiteral("*@example.jp"), QStringLiteral("0004"));
    auto f = openForm(UserForm::kUpdate, wildcard);
    EXPECT_EQ(f->controls().caption, QStringLiteral("ユーザー登録変更画面[*@example.jp]"));
    f->AccCombChange(0, QStringLiteral("ken@example.jp"));
    // The single Yes is for the button's question; a second question would be answered No and
    // leave the dialog without its new row.
    answers_ = {6};
    f->ExeClick();
    EXPECT_EQ(questions_, QStringList{UT::kWildcardToNew});
    ASSERT_EQ(users_.rowCount(), 2);
    EXPECT_EQ(users_.cell(wildcard, UserRow::kUserName), QStringLiteral("*@example.jp"));
    EXPECT_EQ(users_.cell(2, UserRow::kUserName), QStringLiteral("ken@example.jp"));
    // One above the pattern row's "0004", which itself stays with the first row.
    EXPECT_EQ(users_.cell(2, UserRow::kUserId), QStringLiteral("0005"));
}

TEST_F(UserFormTest, TheBookFollowsTheFoldersAndNeverByPattern) {
    // A pattern entry before the friend's own: the save must not take it for his.
    addBookEntry(QStringLiteral("みんな"), QStringLiteral("*@example.jp"), QStringLiteral("OLD"));
    // The capitals are deliberate: the entry must be found whatever the case of its letters, and
    // its address is then written as the form has it.
    addBookEntry(QStringLiteral("けん"), QStringLiteral("KEN@example.jp"), QStringLiteral("OLD"));
    // Saved first, so the file has both entries to compare with after the registration.
    ASSERT_TRUE(LVBaseModule::SaveTableFile(book_, TableFileName(MailBoxes::kAddressBook), 1, -1));
    auto f = openForm(UserForm::kNew, 0, QStringLiteral("ken@example.jp"), QStringLiteral("Ken"));
    f->HolderComClick(0);
    f->ExeClick();
    ASSERT_TRUE(f->closed());
    auto book = UserFormFileRows(MailBoxes::kAddressBook, TableKinds::kAddress);
    // Still two: Ken's entry was updated and none was added. The pattern entry before it keeps
    // "OLD", although its pattern covers his address.
    ASSERT_EQ(book.size(), 2);
    EXPECT_EQ(book[0][AddressRow::kNickName], QStringLiteral("みんな"));
    EXPECT_EQ(book[0][AddressRow::kRecvTreeId], QStringLiteral("OLD"));
    EXPECT_EQ(book[1][AddressRow::kNickName], QStringLiteral("けん")) << "the book's nickname was offered";
    EXPECT_EQ(book[1][AddressRow::kUserName], QStringLiteral("ken@example.jp"));
    EXPECT_EQ(book[1][AddressRow::kRecvTreeId], QStringLiteral("F0"));

    // The same folders again: the book's file stays as it was.
    const QByteArray before = UserFormFileBytes(MailBoxes::kAddressBook);
    // Row 1 is the user registered above, opened with the folder he already has, so the save has
    // nothing new for the book.
    auto again = openForm(UserForm::kUpdate, 1);
    again->ExeClick();
    ASSERT_TRUE(again->closed()) << notices_.join(QLatin1Char('|')).toStdString();
    // The bytes are compared, so a file written again in another form would be noticed even with
    // equal rows.
    EXPECT_EQ(UserFormFileBytes(MailBoxes::kAddressBook), before);

    // A pattern friend address never makes a book entry.
    auto wild = openForm(UserForm::kNew, 0, QStringLiteral("*@shop.jp"));
    // The user is registered with his pattern, but a pattern is no address to write to, so the
    // book keeps its two entries.
    wild->ExeClick();
    ASSERT_TRUE(wild->closed());
    EXPECT_EQ(book_.rowCount(), 2);
}

TEST_F(UserFormTest, AMailingListUserKeepsNoSendFolderAndNicknamesLoseDoubleQuotes) {
    auto f = openForm(UserForm::kNew, 0, QStringLiteral("list@ml.jp"));
    // Chooses all three folders, "F0" to "F2", so the send folder that is empty at the end was
    // really dropped.
    for (int k = 0; k < 3; ++k) f->HolderComClick(k);
    // Checked before the mailing-list box is ticked: the folder is set up to this point.
    EXPECT_EQ(f->controls().HolderINFO[1].tag, QStringLiteral("F1"));
    f->AliasCombChange(0, QStringLiteral("O'Neil \"ML\""));
    // Ticking the box also locks the friend's address, since the list's own address is meant.
    f->MLCheckClick(true);
    EXPECT_FALSE(f->controls().AccComb[0].enabled);
    f->ExeClick();
    ASSERT_TRUE(f->closed());
    EXPECT_EQ(users_.cell(1, UserRow::kMailingList), QStringLiteral("1"));
    // Only the send folder goes; the user folder in the next line stays.
    EXPECT_EQ(users_.cell(1, UserRow::kSendTreeId), QString());
    EXPECT_EQ(users_.cell(1, UserRow::kUserTreeId), QStringLiteral("F2"));
    // An apostrophe is a letter of a name.
    EXPECT_EQ(users_.cell(1, UserRow::kNickName), QStringLiteral("O'Neil ML"));
    // The book entry follows the user row and must not keep the send folder either.
    EXPECT_EQ(book_.cell(1, AddressRow::kSendTreeId), QString());
}

TEST_F(UserFormTest, ADeleteReownsTheMailsAndItsIdIsNeverGivenAgain) {
    addUser(QStringLiteral("Ken"), QStringLiteral("ken@example.jp"), QStringLiteral("0003"));
    // The highest id is on the row to be deleted. The remaining "0003" alone would lead to "0004",
    // so "0011" further down shows that the deleted id is remembered.
    const int aki = addUser(QStringLiteral("Aki"), QStringLiteral("aki@example.jp"), QStringLiteral("0010"));
    auto f = openForm(UserForm::kDelete, aki);
    EXPECT_EQ(f->controls().exeCaption, QStringLiteral("削除"));
    EXPECT_FALSE(f->controls().AccComb[0].enabled);
    // A value no delete would leave, so the 0 below proves that the form set it.
    UserFormResult().row = 99;
    f->ExeClick();
    ASSERT_TRUE(f->closed());
    // A finished delete gives 0 just as a cancelled dialog does, so the result alone does not tell
    // a caller which it was.
    EXPECT_EQ(f->result(), 0);
    EXPECT_EQ(UserFormResult().row, 0);
    // The id goes through the userDelete link exactly once; the link, not the form, takes the row
    // out of the table.
    EXPECT_EQ(deletedIds_, QStringList{QStringLiteral("0010")});
    // The test never saved the table, so the one row in the file was written by the delete.
    EXPECT_EQ(UserFormFileRows(MailBoxes::kUsers, TableKinds::kUser).size(), 1);

    auto next = openForm(UserForm::kNew, 0, QStringLiteral("new@example.jp"));
    next->ExeClick();
    EXPECT_EQ(users_.cell(2, UserRow::kUserId), QStringLiteral("0011"));

    // Without a row there is nothing to delete: Start() itself shows the notice and closes the
    // form, and the button is not pressed.
    auto none = openForm(UserForm::kDelete, 0);
    EXPECT_EQ(notices_.value(0), UT::kNoListRow);
    EXPECT_TRUE(none->closed());
}

// Each WaitTimerTick() stands for one second. Thirty ticks, a mouse move and thirty more leave the
// dialog open, as the move sets the count back; the 31st tick after it closes the dialog with
// result 0.
TEST_F(UserFormTest, AnUntouchedDialogCancelsAfterThirtyOneSeconds) {
    auto f = openForm(UserForm::kNew, 0, QStringLiteral("ken@example.jp"));
    for (int s = 0; s < 30; ++s) f->WaitTimerTick();
    f->MouseMove();
    for (int s = 0; s < 30; ++s) f->WaitTimerTick();
    EXPECT_FALSE(f->closed()) << "a mouse move starts the count again";
    f->WaitTimerTick();
    EXPECT_TRUE(f->closed());
    EXPECT_EQ(f->result(), 0);

    auto kept = openForm(UserForm::kNew, 0, QStringLiteral("ken@example.jp"));
    // A click does more than a mouse move: it stops the idle count for good, so even 100 ticks
    // change nothing.
    kept->DelCheckClick(true);
    for (int s = 0; s < 100; ++s) kept->WaitTimerTick();
    EXPECT_FALSE(kept->closed()) << "one click keeps it open";
}

TEST(UserOpenersTest, NextIdNumberAndTheMailClientChoice) {
    // The function takes the table as an argument, so this one needs neither registration nor
    // fixture.
    Table ids;
    AllDEF::SetTableColumns(TableKinds::kUser, ids);
    // An empty table starts at 1 and not at 0.
    EXPECT_EQ(UserOpeners::NextIdNumber(ids, UserRow::kUserId), 1);
    // The next number is one above the highest id read as a number: "0003" and "0010" give 11, not
    // 3 for two rows.
    for (const char* id : {"0003", "0010"}) ids.setCell(ids.addRow({}), UserRow::kUserId, QString::fromLatin1(id));
    EXPECT_EQ(UserOpeners::NextIdNumber(ids, UserRow::kUserId), 11);
}

TEST_F(UserFormTest, MailerComboSetAndMailerNickGet) {
    // The name comes first, then the pet kind. "postpet" finds the client in spite of its small
    // letters, while "Becky", which nobody registered, falls back on the first client.
    struct Case {
        QString name, petKind, selected;
    } cases[] = {
        {{}, {}, QStringLiteral("Outlook")},
        {{}, QStringLiteral("MOMO"), QStringLiteral("PostPet（モモの部屋）")},
        {QStringLiteral("postpet"), {}, QStringLiteral("PostPet（モモの部屋）")},
        {QStringLiteral("Becky"), {}, QStringLiteral("Outlook")},
    };
    for (const Case& c : cases) {
        UserForm::Combo combo;
        UserOpeners::MailerComboSet(combo, c.name, c.petKind);
        EXPECT_EQ(combo.text, c.selected) << c.name.toStdString() << c.petKind.toStdString();
        // The list holds both clients whatever is selected.
        EXPECT_EQ(combo.items.size(), 2u);
    }
    EXPECT_EQ(UserOpeners::MailerNickGet(QStringLiteral("Mine"), QStringLiteral("x")), QStringLiteral("Mine"));
    // ハナコ is not registered, but the text names a PostPet, so the registered PostPet client is
    // returned. An unknown name such as "Kuma（x）" is only cut before its full-width bracket, and
    // an empty one gives the first client.
    EXPECT_EQ(UserOpeners::MailerNickGet({}, QStringLiteral("PostPet（ハナコ）")), QStringLiteral("PostPet（モモの部屋）"));
    EXPECT_EQ(UserOpeners::MailerNickGet({}, QStringLiteral("Kuma（x）")), QStringLiteral("Kuma"));
    EXPECT_EQ(UserOpeners::MailerNickGet({}, {}), QStringLiteral("Outlook"));
}

// A host that shows nothing: it records the forms and lets the test act in them.
class ScriptedUserFormHost final : public UserFormHost {
public:
    explicit ScriptedUserFormHost(UserFormLinks l) : links_(std::move(l)) {}
    UserFormLinks links() override { return links_; }
    // A real host would keep the dialog open here. This one counts it, lets act play the user
    // while the opener is still waiting, and returns.
    void show(UserForm& form) override {
        ++shown;
        if (act) act(form);
    }
    void beep() override { ++beeps; }
    void settingCountSet(int kind) override { counts << kind; }
    // Empty means that the form is shown and left as it is.
    std::function<void(UserForm&)> act;
    int shown = 0, beeps = 0;
    QList<int> counts;

private:
    // Given back by value to each caller, so the forms share the fixture's records through the
    // captured pointer.
    UserFormLinks links_;
};

TEST_F(UserFormTest, TheOpenersGuardAgainstASecondDialogAndSendGroupsToTheGroupOpener) {
    ScriptedUserFormHost host(links());
    // The openers keep a pointer to this local host; the fixture's destructor takes it back after
    // the test.
    UserOpeners::SetHost(&host);
    QList<GroupFormProps> groups;
    UserOpeners::SetGroupFormOpener([&](const GroupFormProps& p) {
        groups << p;
        return 0;
    });
    int inner = -1;
    // Called from inside the first dialog, this second request has to be turned away: it returns
    // 0, beeps once and leaves the count of shown dialogs at 1.
    host.act = [&](UserForm&) { inner = UserOpeners::UserEditReq(1, 0); };
    EXPECT_EQ(UserOpeners::UserEditReq(1, 0), 0);
    EXPECT_EQ(host.shown, 1);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(host.beeps, 1) << "the second opener beeps and opens nothing";
    // The guard is released when the first opener returns; left set, it would turn away the
    // requests below.
    EXPECT_FALSE(UserOpeners::Guarded());
    host.act = nullptr;

    const int family = addUser(QStringLiteral("Family"), {}, QStringLiteral("0001"));
    // The member list makes the row a group. Having no address is not enough, as the row "Lone"
    // shows.
    users_.setCell(family, UserRow::kGroupInfo, QStringLiteral("a@b.jp"));
    const int lone = addUser(QStringLiteral("Lone"), {}, QStringLiteral("0002"));
    UserOpeners::UserEditReq(2, family);
    // Asks for a new group: mode 0, the kind "KING" and no name, while the request before it opens
    // an existing group in mode 1 with its nickname.
    UserOpeners::UserEditReq(0, 0);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].mode, 1);
    EXPECT_EQ(groups[0].UserNicName, QStringLiteral("Family"));
    EXPECT_EQ(groups[1].mode, 0);
    EXPECT_EQ(groups[1].PostKind, QStringLiteral("KING"));
    EXPECT_TRUE(groups[1].PostName.isEmpty());
    UserOpeners::UserEditReq(2, lone);
    EXPECT_EQ(host.shown, 2) << "a row without members opens the user dialog, even without an address";
}

TEST_F(UserFormTest, AMailsUnknownCorrespondentOpensTheDialogWithTheBookFoldersAndPetsProposed) {
    addBookEntry(QStringLiteral("けん"), QStringLiteral("ken@example.jp"), QStringLiteral("R1"));
    Table& box = boxes_.box(0);
    // The message id is read from the mail's row in the box, since info carries only the row
    // number.
    const int mail = box.addRow(QStringLiteral("hello"));
    box.setCell(mail, MailRow::kMessageId, QStringLiteral("MSID1"));
    MailUserInfo info;
    info.MailNo = mail;
    // Holds a display name as well as an address. The address must be taken out of it to find the
    // book's folder "R1", and the name becomes the proposed nickname, before the book's けん.
    info.FriendAddress = QStringLiteral("Ken <ken@example.jp>");
    info.MyAddress = QStringLiteral("taro@home.jp");
    info.AllUserName = info.FriendAddress;
    const UserForm::Props f = UserOpeners::MailUserFormPropsOf(info, box, 0);
    EXPECT_EQ(f.EditMode, UserForm::kNew);
    EXPECT_EQ(f.RecvTreeID, QStringLiteral("R1"));
    EXPECT_EQ(f.MailID, QStringLiteral("MSID1"));
    EXPECT_EQ(f.NicName[0], QStringLiteral("Ken"));

    struct Case {
        const char* what;
        int sent;
        QString kind, name;
    } cases[] = {{"received, no client for the user", 0, UT::kUnknownPet, UT::kUnknownPetName},
                 {"sent", 1, UT::kUnknownPet, UT::kUnknownPetName}};
    // Both directions expect the same: the pet the mail names goes to the friend's side, index 0,
    // and the own side gets the placeholder for an unknown pet.
    for (const Case& c : cases) {
        // A copy, so one case's pet and direction do not carry over into the next.
        MailUserInfo pet = info;
        pet.MailType = 1;
        pet.SentFlag = c.sent;
        pet.PetKind = QStringLiteral("MOMO");
        pet.PetName = QStringLiteral("モモ（けん）");
        const UserForm::Props p = UserOpeners::MailUserFormPropsOf(pet, box, 0);
        EXPECT_EQ(p.PetKind[1], c.kind) << c.what;
        EXPECT_EQ(p.PetName[1], c.name) << c.what;
        EXPECT_EQ(p.PetKind[0], QStringLiteral("MOMO")) << c.what;
    }
}

// One mail goes through identification three times: in mode 0, which opens no dialog, in mode 1
// with the dialog registering, and in mode 1 with the dialog cancelled.
TEST_F(UserFormTest, IdentificationInModeOneRegistersTheSenderThroughTheDialog) {
    ScriptedUserFormHost host(links());
    UserOpeners::SetHost(&host);
    host.act = [](UserForm& f) { f.ExeClick(); };
    Table& box = boxes_.box(0);
    const int mail = box.addRow(QStringLiteral("hello"));
    box.setCell(mail, MailRow::kFrom, QStringLiteral("Ken <ken@example.jp>"));
    box.setCell(mail, MailRow::kTo, QStringLiteral("taro@home.jp"));
    MailUserInfo info;
    // The first mode argument decides: with 0 the unknown sender is only reported as not found,
    // and the next line makes sure that no dialog appeared.
    EXPECT_EQ(MailModule::MailUserChk(info, 0, 0, mail, box), 0) << "mode 0 only looks";
    EXPECT_EQ(host.shown, 0);
    EXPECT_EQ(MailModule::MailUserChk(info, 1, 0, mail, box), 1);
    EXPECT_EQ(host.shown, 1);
    // The counter is refreshed once, for the one dialog that registered somebody.
    EXPECT_EQ(host.counts, QList<int>{1});
    EXPECT_EQ(users_.cell(1, UserRow::kUserName), QStringLiteral("ken@example.jp"));
    EXPECT_EQ(users_.cell(1, UserRow::kNickName), QStringLiteral("Ken"));
    EXPECT_EQ(info.Kind, 0);
    host.act = [](UserForm& f) { f.CancelClick(); };
    // Mode 1 opens the dialog although Ken is registered by now. The return value tells about the
    // dialog, while info keeps what the search had found, so a caller has to read both.
    EXPECT_EQ(MailModule::MailUserChk(info, 1, 0, mail, box), 0) << "a cancelled dialog reports 0";
    EXPECT_EQ(info.UserNo, 1) << "the user found before it opened";
}

// An address the mail's header gave is text: one holding a pattern mark is
// kept (as a pattern) only when the family overrules the question's default
// いいえ; a pattern typed in the dialog is kept as typed, unasked.
TEST_F(UserFormTest, AHeadersPatternMarksAreKeptOnlyWhenTheDefaultNoIsOverruled) {
    ScriptedUserFormHost host(links());
    UserOpeners::SetHost(&host);
    struct Case {
        const char* what;
        QString from, to;
        // Typing replaces the header's text, so even "*@example.jp" counts as the user's own wish
        // and is stored without a question.
        QString typed;  // typed over the friend's address; "" none
        std::deque<int> answers;
        QString question;  // "" none
        QString stored;    // the friend address kept; "" none kept
    };
    // Builds the expected question with the address in it, so the case also checks which of the
    // two addresses is asked about.
    const auto asked = [](const char* address) { return UT::kHeaderPattern.arg(QString::fromLatin1(address)); };
    const Case cases[] = {
        {"a header's *@*, the default answer", "*@*", "taro@home.jp", {}, {}, asked("*@*"), {}},
        {"a header's *@*, yes", "*@*", "taro@home.jp", {}, {6}, asked("*@*"), "*@*"},
        {"a header's ?", "ken?@example.jp", "taro@home.jp", {}, {}, asked("ken?@example.jp"), {}},
        {"a header's #", "ken#1@example.jp", "taro@home.jp", {}, {}, asked("ken#1@example.jp"), {}},
        {"the own address the header gave", "ken@example.jp", "*@home.jp", {}, {}, asked("*@home.jp"), {}},
        {"a plain header address", "Ken <ken@example.jp>", "taro@home.jp", {}, {}, {}, "ken@example.jp"},
        {"a pattern typed over the header's address", "Ken <ken@example.jp>", "taro@home.jp", "*@example.jp", {}, {},
         "*@example.jp"},
    };
    for (const Case& c : cases) {
        users_.clearRows();
        questions_.clear();
        // An empty queue answers 7, the question's default No; only the second case overrules it
        // with 6.
        answers_ = c.answers;
        Table& box = boxes_.box(0);
        // The box is emptied, so the new mail is its only row and no earlier header can be read by
        // mistake.
        box.clearRows();
        const int mail = box.addRow(QStringLiteral("hello"));
        box.setCell(mail, MailRow::kFrom, c.from);
        box.setCell(mail, MailRow::kTo, c.to);
        box.setCell(mail, MailRow::kMessageId, QStringLiteral("MSID1"));
        host.act = [&c](UserForm& f) {
            if (!c.typed.isEmpty()) f.AccCombChange(0, c.typed);
            f.ExeClick();
        };
        MailUserInfo info;
        // The return value is not looked at; the question and the stored row show what happened.
        MailModule::MailUserChk(info, 1, 0, mail, box);
        EXPECT_EQ(questions_.value(0), c.question) << c.what;
        EXPECT_EQ(users_.rowCount(), c.stored.isEmpty() ? 0 : 1) << c.what;
        // After a refusal there is no row 1. The table gives an empty text for it, which is what
        // these cases expect.
        EXPECT_EQ(users_.cell(1, UserRow::kUserName), c.stored) << c.what;
    }
}

}  // namespace
