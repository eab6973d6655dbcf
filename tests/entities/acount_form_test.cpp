// The account dialog's rules: filling by mode, the check boxes, the idle
// cancel, and what the action button writes to the account table and its file.
#include "entities/accounts/acount_form.h"
#include "entities/accounts/acount_form_open.h"
#include "entities/accounts/acount_form_texts.h"
#include "entities/accounts/acount_tree_link.h"
#include "entities/accounts/id_high_water.h"
#include "entities/accounts/standard_account.h"
#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_store.h"
#include "platform/data_protection.h"
#include "tests/maillib/regist/station_boxes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

namespace AT = AcountFormTexts;
using kivotest::StationBoxes;

// A file that is absent and one that is empty both give an empty array, so a test that must tell
// them apart has to look at the file itself.
QByteArray AcountFileBytes() {
    QFile file(TableFileName(MailBoxes::kAcounts));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the dialog hands the mailbox window.
class RecordingAcountTree final : public AcountTreeLink {
public:
    // Ids are kept in the order the form removes them, which lets a test check that a master goes
    // before its children.
    void AcountNodeRemove(const QString& acountId) override { removedNodes << acountId; }
    void AcountRowReflect(int row, const QStringList& cells) override { reflected.append({row, cells}); }
    QStringList removedNodes;
    QList<std::pair<int, QStringList>> reflected;
};

// Holds a station of its own with an account table, and stands in for everything the form talks
// to: notices, questions, sounds and the mailbox window are recorded in the members below. A test
// adds rows, saves them when the file matters, makes a form with form(), calls Start(), acts on it
// and then compares the table, the file and the records.
class AcountFormTest : public ::testing::Test {
protected:
    // The link is a global pointer to a member of this object. The destructor's body runs before
    // the members go, so clearing it there keeps AcountTree from pointing at a dead recorder in
    // the next test.
    AcountFormTest() { AcountTree::SetLink(&tree_); }
    ~AcountFormTest() override { AcountTree::SetLink(nullptr); }

    // A master account row, written to "acount.ini" as the table.
    int addMasterRow(const QString& id, const QString& user, const QString& domain, const QString& password,
                     const QString& bits = {}, const QString& minutes = QStringLiteral("20"),
                     const QString& days = QStringLiteral("5")) {
        Table& t = boxes_.accounts();
        const int row = t.addRow(user);
        // The values stand in column order from 0 up to kKeepDays, seventeen in all, and the loop
        // below copies them by index. A column added to the table in between needs its value at
        // the same place here, or the later ones shift. "0000" as master marks an account that is
        // its own master.
        const QString cells[] = {user, QStringLiteral("smtp.") + domain, QStringLiteral("pop.") + domain, domain,
                                 password, QStringLiteral("587"), QStringLiteral("995"), QStringLiteral("N"),
                                 QStringLiteral("0000"), id, user, {}, bits, QStringLiteral("0"), user, minutes,
                                 days};
        for (int c = 0; c <= AcountRow::kKeepDays; ++c) t.setCell(row, c, cells[c]);
        return row;
    }
    int addChildRow(const QString& id, const QString& masterId, const QString& user, const QString& domain) {
        Table& t = boxes_.accounts();
        // The master has to be in the table already, since its row is the pattern for the child.
        // All columns are copied first and four are then replaced, so servers, ports, password and
        // bits equal the master's until a test changes them.
        const int masterRow = LVBaseModule::FindRow(t, AcountRow::kAcountId, masterId, 0);
        const int row = t.addRow(user);
        for (int c = 0; c <= AcountRow::kKeepDays; ++c) t.setCell(row, c, t.cell(masterRow, c));
        t.setCell(row, AcountRow::kUserName, user);
        t.setCell(row, AcountRow::kDomain, domain);
        t.setCell(row, AcountRow::kMaster, masterId);
        t.setCell(row, AcountRow::kAcountId, id);
        return row;
    }
    void saveFile() {
        // The assertion leaves only this helper when it fails; the test itself runs on with the
        // failure noted.
        ASSERT_TRUE(LVBaseModule::SaveTableFile(boxes_.accounts(), TableFileName(MailBoxes::kAcounts), 1, -1));
    }

    // Mode and id are set, but Start() is left to the caller, because some tests must set more
    // properties or call AcountFormFill first. The links hold this fixture, so a form must not
    // outlive the test. answer_ is read when the question comes, which lets a test change its
    // reply between two clicks on the same form.
    std::unique_ptr<AcountForm> form(int mode, const QString& id = {}) {
        AcountFormLinks links;
        links.notice = [this](const QString& m) { notices_.append(m); };
        links.askYesNo = [this](const QString& m) {
            questions_.append(m);
            return answer_;
        };
        links.beep = [this] { ++beeps_; };
        links.eventSound = [this](int e) { sounds_.append(e); };
        auto f = std::make_unique<AcountForm>(links);
        f->EditMode = mode;
        f->AcountID = id;
        return f;
    }
    // What a new user types for a provider account.
    static void typeAccount(AcountForm& f, const QString& user, const QString& domain, const QString& password) {
        // Builds the server names in the same way as addMasterRow, so typing "home.jp" gives
        // smtp.home.jp and pop.home.jp and can match an existing row exactly. The ports are left
        // as the form shows them.
        f.InCombChange(AcountForm::kCombSmtp, QStringLiteral("smtp.") + domain);
        f.InCombChange(AcountForm::kCombPop3, QStringLiteral("pop.") + domain);
        f.InCombChange(AcountForm::kCombDomain, domain);
        f.InCombChange(AcountForm::kCombUser, user);
        f.InCombChange(AcountForm::kCombPassword, password);
    }
    // Rows count from 1, as do the results of the form, so a form's result can be passed in
    // directly.
    QString cell(int row, int column) { return boxes_.accounts().cell(row, column); }

    StationBoxes boxes_;
    RecordingAcountTree tree_;
    QStringList notices_, questions_;
    QList<int> sounds_;
    int beeps_ = 0;
    // 7 is No and 6 is Yes. With No as the default, a test that updates a master without setting 6
    // is stopped at the question and saves nothing.
    int answer_ = 7;
};

// Follows one account from the typed text to the table, the window and the file, and then reads
// the file back. The password holds a backslash, a quote and a trailing blank, the characters that
// the clean-up of names takes away.
TEST_F(AcountFormTest, FirstAccountOfAnEmptyTableIsOneProtectedLine) {
    auto f = form(AcountForm::kNew);
    f->Start();
    EXPECT_EQ(f->caption, QStringLiteral("アカウント新規登録画面"));
    EXPECT_EQ(f->exeCaption, QStringLiteral("登録"));
    EXPECT_EQ(f->PortText[0].text, QStringLiteral("25"));
    EXPECT_EQ(f->PortText[1].text, QStringLiteral("110"));
    EXPECT_TRUE(f->OptionBox[AcountForm::kBoxMaster].checked);
    // A password may hold any character; only the names are cleaned.
    const QString password = QStringLiteral("p\\w\"1 ");
    // The name comes in with blanks, a quote and a backslash around it and must be stored as plain
    // "taro".
    typeAccount(*f, QStringLiteral(" \"taro\\ "), QStringLiteral("home.jp"), password);
    f->OptionClick(AcountForm::kBoxApop, true);
    f->ExeClick();
    ASSERT_TRUE(f->closed()) << notices_.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(f->result(), 1);
    EXPECT_EQ(sounds_, QList<int>{7});
    EXPECT_EQ(cell(1, AcountRow::kUserName), QStringLiteral("taro"));
    EXPECT_EQ(cell(1, AcountRow::kAcountId), QStringLiteral("0001"));
    EXPECT_EQ(cell(1, AcountRow::kMaster), QStringLiteral("0000"));
    // Only the APOP box was clicked, and that alone makes the value "1".
    EXPECT_EQ(cell(1, AcountRow::kSettingInfo), QStringLiteral("1"));
    EXPECT_EQ(cell(1, AcountRow::kAcountName), QStringLiteral("taro"));
    // The lists get the row with the password masked.
    ASSERT_EQ(tree_.reflected.size(), 1);
    // The first part is the table row, which the window needs to find the line it should change.
    EXPECT_EQ(tree_.reflected[0].first, 1);
    EXPECT_EQ(tree_.reflected[0].second.value(AcountRow::kPassword), AT::kPasswordMask);
    EXPECT_EQ(tree_.reflected[0].second.value(AcountRow::kUserName), QStringLiteral("taro"));
    // Compares whole cells, so it proves that no column of the row handed over equals the
    // password.
    EXPECT_FALSE(tree_.reflected[0].second.contains(password));

    const QByteArray bytes = AcountFileBytes();
    // One account is one line, so the number of line ends is the number of accounts in the file.
    // Later tests count them in the same way.
    EXPECT_EQ(bytes.count("\r\n"), 1);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.contains("p\\w")) << bytes.toStdString();
    Table back;
    AllDEF::SetTableColumns(TableKinds::kAcount, back);
    LVBaseModule::LoadTableFile(back, TableFileName(MailBoxes::kAcounts), 100, 0);
    ASSERT_EQ(back.rowCount(), 1);
    // The password comes back complete, with its special characters and last blank, so neither
    // protecting it nor the file format may trim or escape it for good.
    EXPECT_EQ(back.cell(1, AcountRow::kPassword), password);
}

TEST_F(AcountFormTest, RefusedEntriesLeaveTheFileAsItWas) {
    addMasterRow(QStringLiteral("0001"), QStringLiteral("taro"), QStringLiteral("home.jp"), QStringLiteral("pw1"));
    saveFile();
    // Taken after the save and compared byte for byte after every case, which also catches a
    // rewrite that only changes the order or the protected text.
    const QByteArray before = AcountFileBytes();
    struct Case {
        const char* what;
        // Runs after a complete and valid entry has been typed, so each case spoils one thing and
        // the notice can have no other cause.
        std::function<void(AcountForm&)> enter;
        QString notice;
    } cases[] = {
        {"empty SMTP host",
         [](AcountForm& f) { f.InCombChange(AcountForm::kCombSmtp, QStringLiteral(" \" ")); },
         AT::kNotRegistered.arg(AT::kLabelSmtp)},
        {"empty password", [](AcountForm& f) { f.InCombChange(AcountForm::kCombPassword, {}); },
         AT::kNotRegistered.arg(AT::kLabelPassword)},
        {"POP3 port empty", [](AcountForm& f) { f.PortChange(1, QStringLiteral(" ")); }, AT::kBadPort},
        {"POP3 port 0", [](AcountForm& f) { f.PortChange(1, QStringLiteral("0")); }, AT::kBadPort},
        {"SMTP port not a number", [](AcountForm& f) { f.PortChange(0, QStringLiteral("smtp")); }, AT::kBadPort},
        {"a second master of the same address",
         [](AcountForm& f) { f.InCombChange(AcountForm::kCombUser, QStringLiteral("TARO")); },
         AT::kAlreadyRegistered},
        {"no master chosen for a new child",
         [](AcountForm& f) { f.OptionClick(AcountForm::kBoxMaster, false); }, AT::kNoMaster},
        {"own login name missing",
         [](AcountForm& f) {
             // The box alone is not the mistake; it makes the login name required, and the empty
             // text then breaks that rule.
             f.OptionClick(AcountForm::kBoxOwnLogin, true);
             f.AcountTextChange({});
         },
         AT::kNoLoginName},
    };
    // The typed base is jiro at home.jp, which would be accepted as it stands. " \" " is cleaned
    // down to nothing and counts as an empty host, and "TARO" meets the existing taro because case
    // is ignored. Exactly one notice may come, so the checks stop at the first fault.
    for (const Case& c : cases) {
        notices_.clear();
        auto f = form(AcountForm::kNew);
        f->Start();
        typeAccount(*f, QStringLiteral("jiro"), QStringLiteral("home.jp"), QStringLiteral("pw2"));
        c.enter(*f);
        f->ExeClick();
        EXPECT_FALSE(f->closed()) << c.what;
        EXPECT_EQ(notices_, QStringList{c.notice}) << c.what;
        EXPECT_EQ(AcountFileBytes(), before) << c.what;
        EXPECT_EQ(boxes_.accounts().rowCount(), 1) << c.what;
    }
}

// A child of the account list's 子供作成 is a mailbox of its own: left
// under its master's user name it is refused with a message, as is any
// second account of one user name and server.
TEST_F(AcountFormTest, OneUserNameAndServerIsOneAccount) {
    struct Case {
        const char* what;
        int mode;
        const char* id;
        const char* user;  // typed; "" leaves what the dialog shows
        bool saved;
    } cases[] = {
        {"a child left under its master's name", AcountForm::kChild, "0001", "", false},
        {"a child under its own name", AcountForm::kChild, "0001", "hanako", true},
        {"a child named as the master in other case", AcountForm::kChild, "0001", "TARO", false},
        {"a master updated under its own name", AcountForm::kUpdate, "0001", "taro", true},
    };
    // The table is built again for each case, as a saved case leaves it changed. It holds taro as
    // master and jiro as child, both at home.jp.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes_.accounts().clearRows();
        addMasterRow(QStringLiteral("0001"), QStringLiteral("taro"), QStringLiteral("home.jp"), QStringLiteral("pw1"));
        addChildRow(QStringLiteral("0002"), QStringLiteral("0001"), QStringLiteral("jiro"), QStringLiteral("home.jp"));
        saveFile();
        const QByteArray before = AcountFileBytes();
        notices_.clear();
        // An update of a master asks before it saves, and the last case needs a Yes to get
        // through.
        answer_ = 6;
        auto f = form(c.mode, QString::fromLatin1(c.id));
        // Fills the form from the account's row as the list does. For a child the user name shown
        // is then the master's, which is what the first case leaves standing.
        AcountFormFill(*f, c.mode, QString::fromLatin1(c.id));
        f->Start();
        // Looks at the first character: an empty string skips the typing. Typing an empty name
        // instead would test a different refusal.
        if (*c.user) f->InCombChange(AcountForm::kCombUser, QString::fromLatin1(c.user));
        f->ExeClick();
        EXPECT_EQ(f->closed(), c.saved) << notices_.join(u'|').toStdString();
        // A saved case has changed table and file as it should, so the checks for an untouched
        // station apply to the refused ones only. The master updated under its own name shows that
        // an account is not compared with itself.
        if (c.saved) continue;
        EXPECT_EQ(notices_, QStringList{AT::kSameMailbox});
        EXPECT_EQ(boxes_.accounts().rowCount(), 2);
        EXPECT_EQ(AcountFileBytes(), before);
    }
}

// A kept password its key did not open is never shown as the password; a
// password that cannot be kept protected is not saved, and a save that fails
// is no success.
class AcountPasswordKey : public AcountFormTest {
protected:
    // Protecting any text makes the key file, and the tests need one to change its mode. The path
    // is kept as encoded bytes because chmod takes a plain C string.
    void SetUp() override {
        ASSERT_TRUE(DataProtection::protect(QStringLiteral("make the key")));
        keyPath_ = QFile::encodeName(DataProtection::keyFilePath());
    }
    // Gives the key its private mode back, so that one test's open key does not reach the next.
    // The result is not looked at, since a test may have removed the file.
    void TearDown() override { ::chmod(keyPath_.constData(), 0600); }
    QByteArray keyPath_;
};

// What mends the key: a key others may read is made private (re-entering the
// password cannot work while it is refused); a key that is gone is made anew
// by a new password.
TEST_F(AcountPasswordKey, AnUnopenedPasswordIsNotShownAndTheDialogSaysWhatMendsIt) {
    // The cell carries the mark of a protected value, so the form must see it as a password that
    // was not opened. Showing the marked text in the field would let the next save keep it as if
    // the user had typed it.
    const QString marked = QString::fromLatin1(DataProtection::kMark) + QStringLiteral("c2VjcmV0");
    addMasterRow(QStringLiteral("0001"), QStringLiteral("taro"), QStringLiteral("home.jp"), marked);
    const QString chmod = QStringLiteral("chmod 600 ") + DataProtection::keyFilePath();
    const QString reenter = QStringLiteral("パスワードを入れ直してください");
    struct Case {
        const char* what;
        bool keyGone;
        // The notice must name the cause and the one remedy that works, and must not name the
        // other, which would send the user the wrong way.
        QString problem, mend, notMend;
    };
    // The order matters: the second case removes the key, and a chmod after that would find no
    // file.
    const Case cases[] = {
        {"a key others may read", false, AT::kKeyOpenToOthers.arg(DataProtection::keyFilePath()), chmod, reenter},
        {"a key that is gone", true, AT::kKeyMissing.arg(DataProtection::keyFilePath()), reenter, chmod},
    };
    for (const Case& c : cases) {
        if (c.keyGone) ASSERT_TRUE(QFile::remove(DataProtection::keyFilePath()));
        else ASSERT_EQ(::chmod(keyPath_.constData(), 0644), 0);
        // Both modes read the password of account "0001", one as its own and one as the master's
        // of a child to be made, and both must give the same notice.
        for (const int mode : {int(AcountForm::kUpdate), int(AcountForm::kChild)}) {
            SCOPED_TRACE(std::string(c.what) + ", mode " + std::to_string(mode));
            notices_.clear();
            auto f = form(mode, QStringLiteral("0001"));
            AcountFormFill(*f, mode, QStringLiteral("0001"));
            f->Start();
            EXPECT_TRUE(f->InComb[AcountForm::kCombPassword].text.isEmpty());
            // The notice comes from Start(), before the user has done anything, and comes once.
            ASSERT_EQ(notices_.size(), 1);
            EXPECT_TRUE(notices_[0].contains(c.problem)) << notices_[0].toStdString();
            EXPECT_TRUE(notices_[0].contains(c.mend)) << notices_[0].toStdString();
            EXPECT_FALSE(notices_[0].contains(c.notMend)) << notices_[0].toStdString();
        }
    }
}

// Saves that cannot succeed, for a new account and for an update, with either the key or the file
// in the way. After each the form is still open with result 0, the window has been told nothing,
// and the table is as it was before the click.
TEST_F(AcountPasswordKey, WhatCannotBeKeptIsNotReportedAsSaved) {
    const QString path = DataProtection::keyFilePath();
    // The whole expected message: the general refusal with the cause put into it, then on a new
    // line what the user can do. It is compared in full below.
    const QString keyRefused = AT::kCannotProtect.arg(AT::kKeyOpenToOthers.arg(path)) + QStringLiteral("\r\n") +
                               AT::kKeyMakePrivate.arg(path);
    struct Case {
        const char* what;
        bool keyRefused;
        bool fileBlocked;  // "acount.ini" is a folder: nothing can be written
        int mode;
        QString notice;
    };
    // The two file cases give only the start of the message, up to the opening bracket. The cause
    // inside comes from the system and may differ, so the loop checks the start and the closing
    // bracket.
    const Case cases[] = {
        {"a new account, key refused", true, false, AcountForm::kNew, keyRefused},
        {"an update, key refused", true, false, AcountForm::kUpdate, keyRefused},
        // The dialog's own message, with the cause after it.
        {"a new account, file not written", false, true, AcountForm::kNew, AT::kSaveFailed + u'（'},
        {"an update, file not written", false, true, AcountForm::kUpdate, AT::kSaveFailed + u'（'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes_.accounts().clearRows();
        // The case before may have left a file or a folder under this name. One call removes the
        // first kind and the other the second; the one that does not fit fails without effect.
        QFile::remove(TableFileName(MailBoxes::kAcounts));
        QDir().rmdir(TableFileName(MailBoxes::kAcounts));
        // The row is put into the table but not saved, so no file exists at this point and the
        // check at the end can ask for none.
        if (c.mode == AcountForm::kUpdate)
            addMasterRow(QStringLiteral("0001"), QStringLiteral("papa"), QStringLiteral("isp.jp"), QStringLiteral("pw"));
        // A folder that bears the file's name makes the write fail whatever rights the user
        // running the tests has.
        if (c.fileBlocked) {
            ASSERT_TRUE(QDir().mkpath(TableFileName(MailBoxes::kAcounts)));
        }
        // Set in both directions, because the key still has the mode of the case before.
        ASSERT_EQ(::chmod(keyPath_.constData(), c.keyRefused ? 0644 : 0600), 0);
        notices_.clear();
        // Without a Yes an update would stop at the question and never reach the failing save.
        answer_ = 6;
        tree_.reflected.clear();
        auto f = form(c.mode, c.mode == AcountForm::kUpdate ? QStringLiteral("0001") : QString());
        if (c.mode == AcountForm::kUpdate) AcountFormFill(*f, c.mode, QStringLiteral("0001"));
        f->Start();
        typeAccount(*f, QStringLiteral("taro"), QStringLiteral("home.jp"), QStringLiteral("pw1"));
        f->ExeClick();
        EXPECT_FALSE(f->closed());
        EXPECT_EQ(f->result(), 0);
        ASSERT_EQ(notices_.size(), 1);
        if (c.keyRefused) EXPECT_EQ(notices_[0], c.notice);
        else EXPECT_TRUE(notices_[0].startsWith(c.notice) && notices_[0].endsWith(u'）')) << notices_[0].toStdString();
        EXPECT_TRUE(tree_.reflected.isEmpty()) << "the lists show no account that is not kept";
        // A new account that was not kept must not remain in the table either, so the count goes
        // back to 0. An update keeps its one row, and the old name "papa" shows that the typed
        // "taro" was not left in it.
        EXPECT_EQ(boxes_.accounts().rowCount(), c.mode == AcountForm::kUpdate ? 1 : 0);
        if (c.mode == AcountForm::kUpdate) {
            EXPECT_EQ(cell(1, AcountRow::kUserName), QStringLiteral("papa"));
        }
        // False for a folder as well as for nothing at all, so it fits all four cases.
        EXPECT_FALSE(QFileInfo(TableFileName(MailBoxes::kAcounts)).isFile());
        QDir().rmdir(TableFileName(MailBoxes::kAcounts));
    }
}

// Three forms work one after the other on the same table: the first adds row 3, the second changes
// row 2, and the third is opened for row 2 but ends in row 1. Each part relies on the rows the
// earlier ones left.
TEST_F(AcountFormTest, SaveDecidesBetweenNewChildAndUpdate) {
    addMasterRow(QStringLiteral("0001"), QStringLiteral("taro"), QStringLiteral("home.jp"), QStringLiteral("pw1"),
                 QStringLiteral("11"), QStringLiteral("30"), QStringLiteral("7"));
    // The ids leave a gap at "0002". The child below gets "0004", so a new id follows the highest
    // one and gaps are not filled.
    addMasterRow(QStringLiteral("0003"), QStringLiteral("papa"), QStringLiteral("isp.jp"), QStringLiteral("pw3"));
    saveFile();

    // A new entry with the master box cleared becomes a child of the chosen
    // master and takes the master's bits, minutes and days.
    auto child = form(AcountForm::kNew);
    child->Start();
    typeAccount(*child, QStringLiteral("hanako"), QStringLiteral("home.jp"), QStringLiteral("x"));
    child->OptionClick(AcountForm::kBoxMaster, false);
    // Clears a box to show that it has no effect: the saved bits are the master's "11" and not
    // what the boxes say.
    child->OptionClick(AcountForm::kBoxKeep, false);
    child->MasterClick(0);
    // Choosing the master has replaced the typed "x" by the master's password at once, before the
    // save.
    EXPECT_EQ(child->InComb[AcountForm::kCombPassword].text, QStringLiteral("pw1"));
    child->ExeClick();
    ASSERT_TRUE(child->closed()) << notices_.join(QStringLiteral(" | ")).toStdString();
    // Opened as a new account, the form itself changes to the child mode when it saves.
    EXPECT_EQ(child->workingMode(), AcountForm::kChild);
    const int c = child->result();
    EXPECT_EQ(c, 3);
    EXPECT_EQ(cell(c, AcountRow::kAcountId), QStringLiteral("0004"));
    EXPECT_EQ(cell(c, AcountRow::kMaster), QStringLiteral("0001"));
    EXPECT_EQ(cell(c, AcountRow::kSettingInfo), QStringLiteral("11"));
    EXPECT_EQ(cell(c, AcountRow::kPbsTime), QStringLiteral("30"));
    EXPECT_EQ(cell(c, AcountRow::kKeepDays), QStringLiteral("7"));

    // Updating a master asks first; No leaves everything as it was.
    const QByteArray before = AcountFileBytes();
    auto update = form(AcountForm::kUpdate, QStringLiteral("0003"));
    // Only the id was given, without AcountFormFill; caption and port show that Start() reads the
    // row by itself.
    update->Start();
    EXPECT_EQ(update->caption, QStringLiteral("アカウント登録変更画面[papa]"));
    EXPECT_EQ(update->PortText[0].text, QStringLiteral("587"));
    update->InCombChange(AcountForm::kCombSmtp, QStringLiteral("smtp2.isp.jp"));
    update->ExeClick();
    EXPECT_EQ(questions_, QStringList{AT::kMasterChange});
    // After a No the form stays open with the changed server still in its field. That is why the
    // second click, now answered with Yes, can save it without typing again.
    EXPECT_FALSE(update->closed());
    EXPECT_EQ(AcountFileBytes(), before);
    answer_ = 6;
    update->ExeClick();
    ASSERT_TRUE(update->closed());
    EXPECT_EQ(update->result(), 2);
    EXPECT_EQ(cell(2, AcountRow::kSmtpServer), QStringLiteral("smtp2.isp.jp"));
    // Two masters and one child: the update has replaced its line and not added one.
    EXPECT_EQ(AcountFileBytes().count("\r\n"), 3);

    // An entry equal to another account's five master values updates that one.
    auto same = form(AcountForm::kUpdate, QStringLiteral("0003"));
    same->Start();
    // These are the five values that are compared: both servers, domain, user name and password.
    // They equal row 1, so that row is saved although the form was opened for "0003", and row 2
    // keeps its server from the step before.
    typeAccount(*same, QStringLiteral("taro"), QStringLiteral("home.jp"), QStringLiteral("pw1"));
    same->ExeClick();
    ASSERT_TRUE(same->closed());
    EXPECT_EQ(same->result(), 1);
    EXPECT_EQ(cell(2, AcountRow::kSmtpServer), QStringLiteral("smtp2.isp.jp"));
}

// How an update of master "0001" ends, by what the user changed.
TEST_F(AcountFormTest, UpdateOfAMasterByWhatChanged) {
    struct Case {
        const char* what;
        bool postPet;
        std::function<void(AcountForm&)> change;
        // The mode the form ends in and the row it saved to. Result 1 means the old row was
        // changed, 2 that a row was added.
        int mode, result;
        QString id, master;
    } cases[] = {
        {"a changed server updates the row", false,
         [](AcountForm& f) { f.InCombChange(AcountForm::kCombSmtp, QStringLiteral("smtp9.home.jp")); },
         AcountForm::kUpdate, 1, QStringLiteral("0001"), QStringLiteral("0000")},
        {"a PostPet account's changed server is a new account", true,
         [](AcountForm& f) { f.InCombChange(AcountForm::kCombSmtp, QStringLiteral("smtp9.home.jp")); },
         AcountForm::kNew, 2, QStringLiteral("0002"), QStringLiteral("0000")},
        {"unmarked as master, it becomes a new child of itself", false,
         [](AcountForm& f) {
             // The name has to change too. Under the same user name and server the child would be
             // the same mailbox as its master and be refused.
             f.OptionClick(AcountForm::kBoxMaster, false);
             f.InCombChange(AcountForm::kCombUser, QStringLiteral("jiro"));
         },
         AcountForm::kNew, 2, QStringLiteral("0002"), QStringLiteral("0001")},
    };
    answer_ = 6;
    for (const Case& c : cases) {
        // Each case starts from a table never used: no id handed out yet.
        QFile::remove(boxes_.folder().file(QStringLiteral("idmark.ini")));
        boxes_.accounts().clearRows();
        addMasterRow(QStringLiteral("0001"), QStringLiteral("taro"), QStringLiteral("home.jp"), QStringLiteral("pw1"));
        // The helper writes "N", and this puts in the mark that makes a changed server count as
        // another account.
        boxes_.accounts().setCell(1, AcountRow::kPostPet, c.postPet ? QStringLiteral("P") : QStringLiteral("N"));
        saveFile();
        auto f = form(AcountForm::kUpdate, QStringLiteral("0001"));
        // Set before Start(), as the box checked below takes its state from it there.
        f->MailType = c.postPet ? 1 : 0;
        f->Start();
        EXPECT_EQ(f->OptionBox[AcountForm::kBoxPostPet].checked, c.postPet) << c.what;
        c.change(*f);
        f->ExeClick();
        ASSERT_TRUE(f->closed()) << c.what << ": " << notices_.join(QStringLiteral(" | ")).toStdString();
        // The unmarked master ends in kNew and not in kChild, even though the row it adds names
        // "0001" as its master.
        EXPECT_EQ(f->workingMode(), c.mode) << c.what;
        EXPECT_EQ(f->result(), c.result) << c.what;
        EXPECT_EQ(cell(c.result, AcountRow::kAcountId), c.id) << c.what;
        EXPECT_EQ(cell(c.result, AcountRow::kMaster), c.master) << c.what;
        // Where a row was added, the account the form was opened for must keep its old server.
        if (c.result != 1) {
            EXPECT_EQ(cell(1, AcountRow::kSmtpServer), QStringLiteral("smtp.home.jp")) << c.what;
        }
    }
}

// Rows 1 and 2 are masters; "0003" and "0005" belong to "0001", and "0004" to "0002". The children
// are mixed, so removing a block of neighbouring rows would give a wrong result.
TEST_F(AcountFormTest, DeletingAMasterTakesItsChildrenAndSignatures) {
    addMasterRow(QStringLiteral("0001"), QStringLiteral("taro"), QStringLiteral("home.jp"), QStringLiteral("pw1"));
    addMasterRow(QStringLiteral("0002"), QStringLiteral("papa"), QStringLiteral("isp.jp"), QStringLiteral("pw2"));
    addChildRow(QStringLiteral("0003"), QStringLiteral("0001"), QStringLiteral("hanako"), QStringLiteral("home.jp"));
    addChildRow(QStringLiteral("0004"), QStringLiteral("0002"), QStringLiteral("mama"), QStringLiteral("isp.jp"));
    addChildRow(QStringLiteral("0005"), QStringLiteral("0001"), QStringLiteral("jiro"), QStringLiteral("home.jp"));
    saveFile();
    QDir().mkpath(SignFolder());
    // One empty signature file for each account. Their names carry the id, which is how the test
    // sees whose file went.
    for (const char* id : {"0001", "0002", "0003", "0004", "0005"}) {
        QFile sign(SignFolder() + QStringLiteral("Sign%1.txt").arg(QLatin1String(id)));
        ASSERT_TRUE(sign.open(QIODevice::WriteOnly));
    }

    struct Case {
        const char* what;
        QString id;
        int result;
        QStringList idsLeft, signsLeft, nodesRemoved;
    } cases[] = {
        {"a child alone", QStringLiteral("0005"), 5,
         {QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("0003"), QStringLiteral("0004")},
         {QStringLiteral("Sign0001.txt"), QStringLiteral("Sign0002.txt"), QStringLiteral("Sign0003.txt"),
          QStringLiteral("Sign0004.txt")},
         {QStringLiteral("0005")}},
        {"a master with its children", QStringLiteral("0001"), 1,
         {QStringLiteral("0002"), QStringLiteral("0004")},
         {QStringLiteral("Sign0002.txt"), QStringLiteral("Sign0004.txt")},
         {QStringLiteral("0001"), QStringLiteral("0003")}},
    };
    // The table is not built again between the cases. The first takes "0005" away, so the second
    // finds "0003" as the only child left and must remove rows 1 and 3 while "0002" and "0004"
    // stay.
    for (const Case& c : cases) {
        tree_.removedNodes.clear();
        auto f = form(AcountForm::kDelete, c.id);
        f->Start();
        // The fields only show what will go; nothing can be edited in this mode.
        EXPECT_FALSE(f->InComb[AcountForm::kCombUser].enabled) << c.what;
        EXPECT_FALSE(f->OptionBox[AcountForm::kBoxApop].enabled) << c.what;
        EXPECT_FALSE(f->PortText[1].enabled) << c.what;
        // answer_ is still No here, so the deletion does not depend on a Yes from the form's
        // question link.
        f->ExeClick();
        ASSERT_TRUE(f->closed()) << c.what;
        // The row the account had before it was removed, so it must not be used to read the table
        // afterwards.
        EXPECT_EQ(f->result(), c.result) << c.what;
        QStringList ids;
        for (int r = 1; r <= boxes_.accounts().rowCount(); ++r) ids << cell(r, AcountRow::kAcountId);
        EXPECT_EQ(ids, c.idsLeft) << c.what;
        EXPECT_EQ(QDir(SignFolder()).entryList(QDir::Files, QDir::Name), c.signsLeft) << c.what;
        EXPECT_EQ(AcountFileBytes().count("\r\n"), c.idsLeft.size()) << c.what;
        EXPECT_EQ(tree_.removedNodes, c.nodesRemoved) << c.what;
    }

    // The deleted ids are never given to a new account.
    auto f = form(AcountForm::kNew);
    f->Start();
    typeAccount(*f, QStringLiteral("saburo"), QStringLiteral("new.jp"), QStringLiteral("pw"));
    f->ExeClick();
    ASSERT_TRUE(f->closed());
    // The highest id left in the table is "0004", and one more would give "0005" again. The new
    // account gets "0006", so the highest id ever given is remembered apart from the table.
    EXPECT_EQ(cell(f->result(), AcountRow::kAcountId), QStringLiteral("0006"));
}

// The first account of an empty table must be the one the start-up looks
// for, whatever id it gets: the settings' old ids would name no account.
TEST_F(AcountFormTest, TheFirstAccountOfAnEmptyTableBecomesStandardAndPolled) {
    // Gives an empty string for a key that is not set, which no expected value equals.
    const auto setting = [](const QString& key) {
        return SettingsStore::GetSetting(SettingsNames::kAppOstrel, StandardAccount::kSection, key, QString());
    };
    struct Case {
        const char* what;
        // Recorded as the last id given, so 5 makes "0006" the next one even in an empty table.
        int highWater;      // ids handed out before; 0 for a table never used
        bool otherAccount;  // an account is left in the table
        QString newId, standard, polled;
    } cases[] = {
        {"a new station", 0, false, QStringLiteral("0001"), QStringLiteral("0001"), QStringLiteral("0001")},
        {"every account deleted before", 5, false, QStringLiteral("0006"), QStringLiteral("0006"),
         QStringLiteral("0006")},
        {"an account is left", 5, true, QStringLiteral("0006"), QStringLiteral("0002"), QStringLiteral("00020003")},
    };
    for (const Case& c : cases) {
        // Cleared first, so that the mark of one case does not set the id of the next.
        QFile::remove(boxes_.folder().file(QStringLiteral("idmark.ini")));
        if (c.highWater > 0) {
            ASSERT_TRUE(IdHighWater::Record(QStringLiteral("acount"), c.highWater));
        }
        boxes_.accounts().clearRows();
        if (c.otherAccount)
            addMasterRow(QStringLiteral("0002"), QStringLiteral("papa"), QStringLiteral("isp.jp"), QStringLiteral("pw2"));
        saveFile();
        // Both settings name old ids before each case. If the form left them alone in an empty
        // table, "0002" would still stand there and point to no account. With "0002" present they
        // must stay as they are, including the polled list, which joins four-digit ids without a
        // separator.
        ASSERT_TRUE(SettingsStore::SaveSetting(SettingsNames::kAppOstrel, StandardAccount::kSection,
                                               StandardAccount::kStandardKey, QStringLiteral("0002")));
        ASSERT_TRUE(SettingsStore::SaveSetting(SettingsNames::kAppOstrel, StandardAccount::kSection,
                                               StandardAccount::kPolledKey, QStringLiteral("00020003")));
        auto f = form(AcountForm::kNew);
        f->Start();
        typeAccount(*f, QStringLiteral("taro"), QStringLiteral("home.jp"), QStringLiteral("pw1"));
        f->ExeClick();
        ASSERT_TRUE(f->closed()) << c.what << ": " << notices_.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(cell(f->result(), AcountRow::kAcountId), c.newId) << c.what;
        EXPECT_EQ(setting(StandardAccount::kStandardKey), c.standard) << c.what;
        EXPECT_EQ(setting(StandardAccount::kPolledKey), c.polled) << c.what;
    }
}

// The form closes on the 31st tick in a row without a sign of the user. A mouse move sets the
// count back to zero, so 20 ticks, a move and 30 more leave it open. Typing or a click on a box
// ends the counting for good, and even 100 ticks do nothing.
TEST_F(AcountFormTest, IdleCancelCountsTicksWithoutInteraction) {
    struct Case {
        const char* what;
        int ticksBefore;
        std::function<void(AcountForm&)> act;
        int ticksAfter;
        bool closed;
    } cases[] = {
        {"31 ticks close", 0, [](AcountForm&) {}, 31, true},
        {"30 ticks do not", 0, [](AcountForm&) {}, 30, false},
        {"a mouse move restarts the count", 20, [](AcountForm& f) { f.MouseMove(); }, 30, false},
        {"a mouse move then 31 ticks", 20, [](AcountForm& f) { f.MouseMove(); }, 31, true},
        {"typing stops it", 5,
         [](AcountForm& f) { f.InCombChange(AcountForm::kCombUser, QStringLiteral("t")); }, 100, false},
        {"a box click stops it", 5, [](AcountForm& f) { f.OptionClick(AcountForm::kBoxUidl, true); }, 100, false},
    };
    for (const Case& c : cases) {
        auto f = form(AcountForm::kNew);
        f->Start();
        for (int i = 0; i < c.ticksBefore; ++i) f->TimerTick();
        c.act(*f);
        for (int i = 0; i < c.ticksAfter; ++i) f->TimerTick();
        EXPECT_EQ(f->closed(), c.closed) << c.what;
        // An idle close gives 0 like a cancel, and a form still open has 0 as well, so the result
        // alone does not tell them apart.
        EXPECT_EQ(f->result(), 0) << c.what;
    }
    EXPECT_TRUE(AcountFileBytes().isEmpty());
}

// The two ways in treat a bad value differently. What the user types is moved to the nearest
// limit, so 150 minutes become 99 and 0 becomes 1. What a property brings in is replaced by the
// default, so the same 150 becomes 15.
TEST_F(AcountFormTest, MinutesAndDaysStayInTheirRange) {
    struct Case {
        const char* what;
        QString typed, shown;
    } typedCases[] = {
        {"zero", QStringLiteral("0"), QStringLiteral("1")},
        {"empty", QString(), QStringLiteral("1")},
        {"too many", QStringLiteral("150"), QStringLiteral("99")},
        {"in range", QStringLiteral("45"), QStringLiteral("45")},
    };
    for (const Case& c : typedCases) {
        auto f = form(AcountForm::kNew);
        f->Start();
        // The text is corrected at once on the change, without waiting for a save.
        f->PBSTimeChange(c.typed);
        EXPECT_EQ(f->PBSTime.text, c.shown) << c.what;
    }
    // Minutes run from 1 to 99 and days from 1 to 30: 99 and 30 are still taken, while 31 days
    // fall back to 1.
    struct PropertyCase {
        QString minutes, days, shownMinutes, shownDays;
    } properties[] = {
        {QStringLiteral("150"), QStringLiteral("31"), QStringLiteral("15"), QStringLiteral("1")},
        {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("15"), QStringLiteral("1")},
        {QStringLiteral("99"), QStringLiteral("30"), QStringLiteral("99"), QStringLiteral("30")},
    };
    for (const PropertyCase& p : properties) {
        auto f = form(AcountForm::kNew);
        // The setters come before Start(), which carries the values over into the fields.
        f->setMyPOPbeforeSMTPtime(p.minutes);
        f->setMyMailKeepDays(p.days);
        f->Start();
        EXPECT_EQ(f->PBSTime.text, p.shownMinutes) << p.minutes.toStdString();
        EXPECT_EQ(f->MailKeepDays.text, p.shownDays) << p.days.toStdString();
    }
}

TEST_F(AcountFormTest, ChildOpenedForUpdateShowsItsMastersServers) {
    addMasterRow(QStringLiteral("0001"), QStringLiteral("taro"), QStringLiteral("home.jp"), QStringLiteral("pw1"));
    addMasterRow(QStringLiteral("0002"), QStringLiteral("papa"), QStringLiteral("isp.jp"), QStringLiteral("pw2"));
    addChildRow(QStringLiteral("0003"), QStringLiteral("0001"), QStringLiteral("hanako"), QStringLiteral("home.jp"));
    // Makes the child's own cell differ from its master's, so the check below shows which of the
    // two the form reads.
    boxes_.accounts().setCell(3, AcountRow::kPassword, QStringLiteral("stale"));
    auto f = form(AcountForm::kUpdate, QStringLiteral("0003"));
    f->Start();
    EXPECT_EQ(f->InComb[AcountForm::kCombPassword].text, QStringLiteral("pw1"));
    EXPECT_EQ(f->InComb[AcountForm::kCombSmtp].text, QStringLiteral("smtp.home.jp"));
    // The servers belong to the master and can't be edited on a child; the way to change them is
    // to choose another master.
    EXPECT_FALSE(f->InComb[AcountForm::kCombSmtp].enabled);
    EXPECT_FALSE(f->OptionBox[AcountForm::kBoxMaster].checked);
    EXPECT_FALSE(f->OptionBox[AcountForm::kBoxMaster].enabled);
    EXPECT_TRUE(f->masterEnabled);
    // The list offers the two masters and leaves out the child itself.
    ASSERT_EQ(f->masterItems.size(), 2u);
    EXPECT_EQ(f->masterItems[size_t(f->masterIndex)].data, QStringLiteral("0001"));
    // Moved to the other master, it takes that master's servers and password.
    f->MasterClick(1);
    EXPECT_EQ(f->InComb[AcountForm::kCombPassword].text, QStringLiteral("pw2"));
    f->ExeClick();
    ASSERT_TRUE(f->closed()) << notices_.join(QStringLiteral(" | ")).toStdString();
    // The child stays in its row and keeps its id; only its master changes. No question is in the
    // way, as answer_ is still No and the save goes through.
    EXPECT_EQ(f->result(), 3);
    EXPECT_EQ(cell(3, AcountRow::kMaster), QStringLiteral("0002"));
    EXPECT_EQ(cell(3, AcountRow::kAcountId), QStringLiteral("0003"));
}

TEST_F(AcountFormTest, TheListsOpenerFillsFromTheAccountOrItsMaster) {
    addMasterRow(QStringLiteral("0001"), QStringLiteral("taro"), QStringLiteral("home.jp"), QStringLiteral("pw1"),
                 QStringLiteral("9"));
    addChildRow(QStringLiteral("0002"), QStringLiteral("0001"), QStringLiteral("hanako"), QStringLiteral("home.jp"));
    // The child row gets values that differ from the master's "9", 587 and "N", so each expected
    // number below can come from one row only.
    Table& t = boxes_.accounts();
    // What only the child row says is not shown: the master's values are what its save copies.
    t.setCell(2, AcountRow::kSettingInfo, QStringLiteral("2"));
    t.setCell(2, AcountRow::kSmtpPortNo, QStringLiteral("2525"));
    t.setCell(2, AcountRow::kPostPet, QStringLiteral("P"));
    // For the child "0002" bits and port are the master's, but the mail type is 1 and so comes
    // from the child's own "P". For a new account the id "0000" names no row, and everything stays
    // at zero or empty.
    struct Case {
        int mode;
        const char* aid;
        int setUp;
        const char* smtpPort;
        int mailType;
    } cases[] = {{AcountForm::kUpdate, "0002", 9, "587", 1},
                 {AcountForm::kUpdate, "0001", 9, "587", 0},
                 {AcountForm::kChild, "0001", 9, "587", 0},
                 {AcountForm::kNew, "0000", 0, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aid);
        auto f = form(AcountForm::kNew);
        // Stands for a value from an earlier use of the form. AcountFormFill has to clear it in
        // every mode, or it would show up in the next account.
        f->MySMTPName = QStringLiteral("left over");
        AcountFormFill(*f, c.mode, QString::fromLatin1(c.aid));
        EXPECT_EQ(f->EditMode, c.mode);
        EXPECT_EQ(f->AcountID, QString::fromLatin1(c.aid));
        EXPECT_EQ(f->ASetUpMode, c.setUp);
        EXPECT_EQ(f->SMTPPortNo, QString::fromLatin1(c.smtpPort));
        EXPECT_EQ(f->MailType, c.mailType);
        EXPECT_TRUE(f->MySMTPName.isEmpty());
    }
}

}  // namespace
